// Random maps: one seed and one set of parameters give one map; players
// spread over the stars, planet groups, wormhole pairs, militia planets,
// bounds, and parameters refused before any draw.

#include "Game/Galaxy/GalaxyScenarioRandomizer.h"

#include "Engine/Math/RandomStream.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Player/PlayerSetupScenario.h"

#include "GalaxyScenarioTestSupport.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace Kvar::Test
{
    namespace
    {
        using Randomizer = GalaxyScenarioRandomizer;

        // Leaves isNormalPlayer at its default, unlike the players that MakeScenario builds for
        // the file tests. These are the players Generate may hand ring planets to.
        GalaxyScenarioPlayer MilitiaPlayer(const char16_t* name)
        {
            GalaxyScenarioPlayer player;
            player.nameInfo.designName = name;
            return player;
        }

        // Reads a whole scenario file and keeps just its parameters. The check is EXPECT because a
        // fatal ASSERT cannot be used in a function that returns a value.
        Randomizer::Params FixtureParams()
        {
            GalaxyScenario random;
            const WholeFileRead read = ReadWholeFile(ScenarioFixture("Random.galaxy"), random);
            EXPECT_FALSE(read.failed);
            return random.randomizerParams;
        }

        // The counts are unsigned, as in the parameters themselves, so a test can pass 4294967295
        // unaltered. The names are the choices each pick draws from.
        Randomizer::PlanetGroup PlanetGroupOf(unsigned minCount, unsigned maxCount,
                                              std::initializer_list<const char16_t*> names)
        {
            Randomizer::PlanetGroup group;
            group.minCount = minCount;
            group.maxCount = maxCount;
            for (const char16_t* name : names)
            {
                group.planetTypeNames.Add(name);
            }
            return group;
        }

        // A star without rings, so whatever planets it gets come from players unless a test adds
        // more.
        Randomizer::StarParams OneStar(unsigned maxPlayers)
        {
            Randomizer::StarParams star;
            star.type = u"StarYellow";
            star.radius = 1000.0f;
            star.connectionStarRadiusRange = 0.5f;
            star.connectionChance = 0.5f;
            star.maxPlayerCount = maxPlayers;
            return star;
        }

        // The plain base that the tests alter: two equal stars with four places each, no rings and
        // no extra planets. Ranges are factors, so 0.5 is a half. Home planets use 0.5 to 0.6,
        // which leaves 0.7 to 0.9 free for the rings some tests add.
        Randomizer::Params TwoStarsOfFour()
        {
            Randomizer::Params params;
            params.starPosOffsetRange.minPercentage = 1.0f;
            params.starPosOffsetRange.maxPercentage = 1.2f;
            params.playerParams.homePlanetType = u"PlanetTerran";
            params.playerParams.homePlanetStarRadiusRange.minPercentage = 0.5f;
            params.playerParams.homePlanetStarRadiusRange.maxPercentage = 0.6f;
            params.stars.Add(OneStar(4));
            params.stars.Add(OneStar(4));
            return params;
        }
    }

    TEST(GalaxyScenarioRandomizer, OneSeedAndOneSetOfParametersGiveOneMap)
    {
        ReportCapture capture;
        const Randomizer::Params params = FixtureParams();
        EXPECT_EQ(4, params.GetMaxPlayerCount());
        // Comes to 20. The sum is written out by its parts and follows the fixture's parameters,
        // so it must change along with them.
        EXPECT_EQ(4 + 4 * 2 + 5 + 3, params.GetMaxPlanetCount());
        GalaxyScenario scenario;
        // The militia players go in before Generate, which adds the normal players to those it
        // finds.
        scenario.players.Add(MilitiaPlayer(u"MilitiaA"));
        scenario.players.Add(MilitiaPlayer(u"MilitiaB"));
        RandomStream stream;
        stream.Seed(2026);
        ASSERT_TRUE(Randomizer(stream, params).Generate(scenario, 3));
        const std::string text = WriteWholeFile(scenario, ArchiveForm::Text);
        // Compares the complete text. One draw more, fewer or in another order shifts every number
        // after it, so a harmless looking reorder in the generator shows up here.
        EXPECT_EQ(ScenarioFixture("Random.generated.galaxy"), text);

        // What the file shows, stated once more: no point left of or above
        // the margin, wormholes joined in pairs, every planet on its lanes.
        const int half = int(scenario.galaxyWidth / 1.1f * 0.1f * 0.5f);
        std::map<std::pair<int, int>, int> wormholeUses;
        for (int s = 0; s < scenario.stars.Size(); ++s)
        {
            const GalaxyScenarioStar& star = scenario.stars[s];
            // For a star the outer edge must clear the margin, not just the centre; planets are
            // checked by their position alone.
            EXPECT_GE(star.pos.x - int(star.radius), half);
            EXPECT_GE(star.pos.y - int(star.radius), half);
            for (int p = 0; p < star.planets.Size(); ++p)
            {
                EXPECT_GE(star.planets[p].pos.x, half);
                EXPECT_GE(star.planets[p].pos.y, half);
                if (star.planets[p].type == u"Wormhole")
                {
                    // Entered with zero so that a wormhole no connection mentions stays in the map
                    // and fails the check below, where it would otherwise go unnoticed.
                    wormholeUses.emplace(std::pair{s, p}, 0);
                }
            }
        }
        for (const GalaxyScenarioInterStarConnection& wormhole : scenario.interStarConnections)
        {
            // Both ends are counted. A wormhole left without a partner ends at 0, one used by two
            // connections at 2.
            ++wormholeUses[{wormhole.starIndexA, wormhole.planetIndexA}];
            ++wormholeUses[{wormhole.starIndexB, wormhole.planetIndexB}];
        }
        for (const auto& [planet, uses] : wormholeUses)
        {
            EXPECT_EQ(1, uses) << planet.first << ":" << planet.second;
        }

        const PlayerSetupScenario setup = scenario.GetPlayerSetupScenario(5);
        // The scenario now holds five players, two militia and three generated, and only the
        // latter count.
        EXPECT_EQ(3, setup.playerCount) << "the generated normal players";
        EXPECT_TRUE(setup.isScenarioFile);
        EXPECT_EQ(-1, setup.teamIndexes[0]) << "generated players belong to no team";

        // A new scenario, stream and randomizer with the same seed. Equal text means nothing from
        // the first run carries over into the second.
        GalaxyScenario again;
        again.players.Add(MilitiaPlayer(u"MilitiaA"));
        again.players.Add(MilitiaPlayer(u"MilitiaB"));
        RandomStream same;
        same.Seed(2026);
        // The result needs no check of its own: a refused run would leave no stars, and the text
        // could not match.
        Randomizer(same, params).Generate(again, 3);
        EXPECT_EQ(text, WriteWholeFile(again, ArchiveForm::Text));
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioRandomizer, PlayersFillTheStarsFromTheFirstAndWrap)
    {
        ReportCapture capture;
        const Randomizer::Params params = TwoStarsOfFour();
        RandomStream stream;
        stream.Seed(1);
        Randomizer randomizer(stream, params);
        // Three players over two stars split into 1 and 2, with the odd one going to the second
        // star.
        const DynamicVector<int, 1> counts = randomizer.DistributePlayers(3);
        ASSERT_EQ(2, counts.Size());
        EXPECT_EQ(1, counts[0]);
        EXPECT_EQ(2, counts[1]);
        // There are 4 + 4 = 8 places, so the ninth player gets none. The counts stop at what the
        // stars allow and do not add up to the number asked for.
        const DynamicVector<int, 1> crowded = randomizer.DistributePlayers(9);
        EXPECT_EQ(4, crowded[0]) << "more players than places: every place is taken";
        EXPECT_EQ(4, crowded[1]);

        GalaxyScenario scenario;
        // Generate has to show the same split of 1 and 2 that DistributePlayers gave above.
        ASSERT_TRUE(randomizer.Generate(scenario, 3));
        ASSERT_EQ(2, scenario.stars.Size());
        // With no rings or extra planets the star holds home planets alone, so this size is the
        // number of players placed there. ASSERT also guards the indexing that follows.
        ASSERT_EQ(1, scenario.stars[0].planets.Size());
        EXPECT_EQ(u"Player-0", std::u16string(scenario.stars[0].planets[0].owner.Get()));
        EXPECT_TRUE(scenario.stars[0].planets[0].isHomePlanet);
        ASSERT_EQ(2, scenario.stars[1].planets.Size());
        // Player numbers run on across the stars: the second star starts with Player-1, not again
        // with Player-0.
        EXPECT_EQ(u"Player-1", std::u16string(scenario.stars[1].planets[0].owner.Get()));
        EXPECT_EQ(u"Player-2", std::u16string(scenario.stars[1].planets[1].owner.Get()));
        // A star's name is its type and its index among the stars.
        EXPECT_EQ(u"StarYellow-1", std::u16string(scenario.stars[1].nameInfo.designName.Get()));
        // Planets are numbered over the whole map. This is the second planet of its star but the
        // third overall, hence 2.
        EXPECT_EQ(u"PlanetTerran-2", std::u16string(scenario.stars[1].planets[1].nameInfo.designName.Get()));
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioRandomizer, PlanetGroupsDrawTheirCountsAndPairTheirWormholes)
    {
        ReportCapture capture;
        Randomizer::Params params = TwoStarsOfFour();
        RandomStream stream;
        stream.Seed(17);
        Randomizer randomizer(stream, params);

        // minCount equal to maxCount: still one draw for the count, then
        // one per name and one per place of the shuffle.
        DynamicVector<Randomizer::PlanetGroup, 1> fixed;
        // One name leaves nothing to choose, yet each pick still takes its draw, as the total of
        // five shows. Skipping it would change every map whose groups have a single name.
        fixed.Add(PlanetGroupOf(2, 2, {u"PlanetIce"}));
        const RandomStream before = stream;
        EXPECT_EQ(2, randomizer.BuildPlanetTypeList(fixed).Size());
        EXPECT_EQ(1 + 2 + 2, DrawsBetween(before, stream));

        DynamicVector<Randomizer::PlanetGroup, 1> wormholes;
        wormholes.Add(PlanetGroupOf(3, 3, {u"Wormhole"}));
        const DynamicVector<FixedString<256>, 1> names = randomizer.BuildPlanetTypeList(wormholes);
        // A wormhole needs two ends, so three picks give six names. A group's count is therefore a
        // number of picks, not of planets.
        ASSERT_EQ(6, names.Size()) << "each pick adds a pair";
        for (const FixedString<256>& name : names)
        {
            EXPECT_EQ(u"Wormhole", std::u16string(name.Get()));
        }

        Randomizer::StarRingParams ring;
        ring.starRadiusRange.minPercentage = 0.7f;
        ring.starRadiusRange.maxPercentage = 0.9f;
        ring.planetGroups = wormholes;
        // Only the second star gets the ring, so all wormholes lie there and have to be paired
        // within that one star.
        params.stars[1].rings.Add(ring);
        GalaxyScenario scenario;
        // Built anew after params changed, so the result does not hang on how the earlier
        // randomizer keeps its parameters.
        ASSERT_TRUE(Randomizer(stream, params).Generate(scenario, 2));
        // The one taken off is the home planet: two players over two stars leave one at each.
        ASSERT_EQ(6, scenario.stars[1].planets.Size() - 1);
        // Six wormhole planets used two at a time.
        EXPECT_EQ(3, scenario.interStarConnections.Size());
        for (const GalaxyScenarioInterStarConnection& pair : scenario.interStarConnections)
        {
            EXPECT_EQ(PlanetConnectionType::Wormhole, pair.type);
            const GalaxyScenarioPlanet& end = scenario.stars[pair.starIndexB].planets[pair.planetIndexB];
            EXPECT_EQ(u"Wormhole", std::u16string(end.type.Get()));
        }
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioRandomizer, AFullMilitiaShareStillDrawsForEveryPlanet)
    {
        ReportCapture capture;
        Randomizer::Params params = TwoStarsOfFour();
        Randomizer::StarRingParams ring;
        ring.starRadiusRange.minPercentage = 0.7f;
        ring.starRadiusRange.maxPercentage = 0.9f;
        // Equal limits fix the ring's count at four picks, so runs with the same seed differ only
        // in what the militia share does.
        ring.planetGroups.Add(PlanetGroupOf(4, 4, {u"PlanetIce"}));
        params.stars[0].rings.Add(ring);
        // No lanes drawn: the ring's draws alone are counted.
        params.stars[0].connectionChance = 0.0f;
        params.stars[1].connectionChance = 0.0f;
        // Each run starts from the same seed and changes nothing but the share and whether a
        // militia player exists, so a difference in draws can only come from those two.
        const auto generate = [&](float share, bool withMilitia) {
            params.stars[0].rings[0].militiaColonizationPerc = share;
            GalaxyScenario scenario;
            if (withMilitia)
            {
                scenario.players.Add(MilitiaPlayer(u"MilitiaA"));
            }
            RandomStream stream;
            stream.Seed(33);
            const RandomStream before = stream;
            // Zero players means no home planets, so everything at the first star belongs to the
            // ring and the owner checks may cover all of it.
            Randomizer(stream, params).Generate(scenario, 0);
            return std::pair{scenario, DrawsBetween(before, stream)};
        };
        const auto [full, fullDraws] = generate(1.0f, true);
        const auto [none, noneDraws] = generate(0.0f, true);
        const auto [alone, aloneDraws] = generate(1.0f, false);
        const int ringPlanets = full.stars[0].planets.Size();
        // Without this an empty star would pass the loops below with nothing checked.
        ASSERT_GT(ringPlanets, 0);
        for (const GalaxyScenarioPlanet& planet : full.stars[0].planets)
        {
            EXPECT_EQ(u"MilitiaA", std::u16string(planet.owner.Get()));
        }
        for (const GalaxyScenarioPlanet& planet : alone.stars[0].planets)
        {
            EXPECT_TRUE(planet.owner.IsEmpty()) << "no militia player, no owner";
        }
        // With all four ring planets placed, a full share takes four draws more than a share of
        // zero, even though every planet is bound to be colonized.
        EXPECT_EQ(noneDraws + ringPlanets, fullDraws) << "one draw per planet";
        // Choosing the militia player costs one draw here, not one per planet: four extra draws
        // with a militia player become three without one.
        EXPECT_EQ(fullDraws - 1, aloneDraws) << "no militia player to pick";
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioRandomizer, ParametersThatWouldBreakAMapAreRefusedBeforeAnyDraw)
    {
        ReportCapture capture;
        // Each row breaks a single value. The lambdas capture nothing, which is what lets them
        // convert to the plain function pointer in the table.
        const struct
        {
            const char* what;
            void (*spoil)(Randomizer::Params&);
        } cases[] = {
            {"a radius that is not a number",
             [](Randomizer::Params& p) { p.stars[0].radius = std::numeric_limits<float>::quiet_NaN(); }},
            {"a distance factor of 1e30", [](Randomizer::Params& p) { p.starPosOffsetRange.maxPercentage = 1e30f; }},
            {"an extra planet radius of 1e30",
             [](Randomizer::Params& p) { p.playerParams.extraPlanetsMaxRadius = 1e30f; }},
            {"a ring factor that is infinite",
             [](Randomizer::Params& p) {
                 p.stars[1].rings.AddNew().starRadiusRange.maxPercentage = std::numeric_limits<float>::infinity();
             }},
            {"4294967295 places", [](Randomizer::Params& p) { p.stars[1].maxPlayerCount = 4294967295u; }},
            {"4294967295 planets in a group",
             [](Randomizer::Params& p) {
                 // The largest 32-bit unsigned value. Turned into an int it would be -1, so a
                 // limit tested after the conversion would let it pass.
                 p.playerParams.extraPlanetGroups.Add(PlanetGroupOf(0, 4294967295u, {u"PlanetIce"}));
             }},
            {"201 stars",
             [](Randomizer::Params& p) {
                 // The added stars are copies of a valid one, so the number of stars is the only
                 // reason to refuse.
                 while (p.stars.Size() < 201)
                 {
                     p.stars.Add(p.stars[0]);
                 }
             }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Made anew for each row, so that one row's bad value cannot cause the next row's
            // refusal.
            Randomizer::Params params = TwoStarsOfFour();
            c.spoil(params);
            GalaxyScenario scenario;
            scenario.players.Add(MilitiaPlayer(u"MilitiaA"));
            RandomStream stream;
            stream.Seed(3);
            const RandomStream before = stream;
            EXPECT_FALSE(Randomizer(stream, params).Generate(scenario, 2));
            // A refusal must leave the stream where it was, so whoever shares it goes on to get
            // the same numbers as if Generate had not been called.
            EXPECT_EQ(0, DrawsBetween(before, stream));
            EXPECT_EQ(0, scenario.stars.Size());
            // The militia player added above is still there, and no normal players have joined it.
            EXPECT_EQ(1, scenario.players.Size());
            const std::vector<std::u16string> reports = capture.TakeTexts();
            // Exactly one report per refusal. Taking the texts empties the capture, so the rows do
            // not add up.
            ASSERT_EQ(1u, reports.size());
            EXPECT_EQ(0u, reports[0].find(u"Random map parameters refused: "));
        }
        Randomizer::Params params = TwoStarsOfFour();
        params.stars[0].maxPlayerCount = 4294967295u;
        params.stars[1].maxPlayerCount = 4294967295u;
        // The true sum is 8589934590. In 32 bits it would wrap to 4294967294, or -2 as an int; the
        // totals stop at the largest int instead, and merely asking for them reports nothing.
        EXPECT_EQ(std::numeric_limits<int>::max(), params.GetMaxPlayerCount());
        EXPECT_EQ(std::numeric_limits<int>::max(), params.GetMaxPlanetCount());
        capture.ExpectNone();
    }
}
