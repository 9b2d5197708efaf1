/*
 * Checks how a planet's culture record works out its leading culture rate, the player's share of
 * culture on its lanes, the pushback and the build penalty, and how a timed culture step moves
 * those rates along the lanes. The Culture fixture builds a small world round one home planet; a
 * test adds lanes and modules, sets research, friendships or lane leaders directly, and then reads
 * the record. The dominant rate and the enemy penalty are stored results, so the tests call the
 * matching update after changing an input and before reading. Player culture and repel are read
 * straight after a change. Tests end by asking the report capture for no leftover reports.
 */
#include "Game/Entity/Support/OrbitBodyCultureInfo.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Side = IPlanetConnection::Side;
        // Neighbours stand at multiples of this, so the first lane is one reference length long
        // and the second is two. The culture step fills the second at half the speed for that
        // reason.
        constexpr float LANE_LENGTH = 50.0f;

        void PlaceAt(TestEntity& entity, float x)
        {
            entity.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f));
        }

        // A home planet with neighbours on a line, LANE_LENGTH apart, which
        // is also the lanes' reference length; two players at war.
        struct Culture
        {
            explicit Culture(unsigned homeKinds = TestKind::Planet)
                : home(world.Create(homeKinds))
            {
                // The distances and the reference length must stay equal, or the points expected
                // after a culture step no longer follow from the rate alone.
                world.constants.cultureConnectionReferenceLength = LANE_LENGTH;
                PlaceAt(home, 0.0f);
            }
            // The counter goes up before it is used: the first neighbour stands at 50, the second
            // at 100, and none shares home's place at 0. The planet is not connected to anything
            // yet.
            TestEntity& Neighbour()
            {
                TestEntity& planet = world.Create(TestKind::Planet);
                PlaceAt(planet, LANE_LENGTH * float(++neighbours));
                return planet;
            }
            // A lane from home to a new neighbour.
            TestEntity& Lane() { return AddPlanetConnection(world, home, Neighbour()); }
            // Puts the module into home's list without linking it back to the planet and without
            // any recount, so a test must call UpdateDominantCulture before it reads a rate.
            TestEntity& Module(int owner, float cultureSpreadRate,
                               PlanetModuleRoleType::Enum role = PlanetModuleRoleType::CULTURE)
            {
                TestEntity& module = world.Create(TestKind::PlanetModule);
                module.planetModuleDefinition.planetModuleRoleType = role;
                module.planetModuleDefinition.cultureSpreadRate = cultureSpreadRate;
                module.SetPlayerIndex(owner, 0);
                home.planetModules.PushBack(&module);
                return module;
            }
            OrbitBodyCultureInfo& Info() { return home.GetCultureInfo(); }
            // Writes a leader and its points straight into one side of a lane, with no culture
            // step. Points already held there by another player stay as they are.
            static void Lead(TestEntity& lane, Side side, int player, float points)
            {
                lane.GetPlayerCultureInfo(side).leaderIndex = player;
                lane.GetPlayerCultureInfo(side).At(player).culturePoints = points;
            }

            // Must be declared before home: members are initialised in declaration order, and home
            // is bound to an entity this world creates.
            TestWorld world{2};
            TestEntity& home;
            int neighbours = 0;
        };
    }

    // The rate is multiplied by the buff, research and planet factors, then divided by the number
    // of phase lanes. A positive modifier m multiplies by 1 + m, a negative one divides by 1 +
    // |m|: with a bonus of -1, 2 / (1 + 1) over two lanes is 0.5.
    TEST(OrbitBodyCulture, AnOwnersModulesSpreadTheirAdjustedRateOverThePhaseLanes)
    {
        struct Case
        {
            const char* name;
            bool hasBuffs;
            int lanes;
            float bonus;
            float research;
            // The rate per lane, not the planet's total. Research joins the buffs inside one sum:
            // 2 x (1 + 1 + 1) over two lanes is 3, where separate factors would give 4.
            float expected;
        };
        // A culture module of rate 2 of player 0.
        const Case cases[] = {
            {"2 x (1 + 1) over two lanes", true, 2, 0.0f, 0.0f, 2.0f},
            {"over one lane", true, 1, 0.0f, 0.0f, 4.0f},
            {"no lanes: undivided", true, 0, 0.0f, 0.0f, 4.0f},
            {"without buffs only the research factor", false, 2, 0.0f, 0.0f, 1.0f},
            {"research adds to the buffs' factor", true, 2, 0.0f, 1.0f, 3.0f},
            {"a negative research modifier divides", false, 1, 0.0f, -1.0f, 1.0f},
            {"a planet bonus multiplies", false, 2, 0.5f, 0.0f, 1.5f},
            {"a negative planet bonus divides", false, 2, -1.0f, 0.0f, 0.5f},
        };
        for (const Case& c : cases)
        {
            ReportCapture capture;
            Culture culture(TestKind::Planet | (c.hasBuffs ? TestKind::Buffs : 0u));
            for (int i = 0; i < c.lanes; ++i)
            {
                culture.Lane();
            }
            culture.home.planetFloatBonuses[PlanetBonusType::AdditiveCultureSpreadPerc] = c.bonus;
            culture.world.Player(0).research[ResearchFloatModifierType::CultureSpreadRateAdjustment] = c.research;
            culture.Module(0, 2.0f);
            // Comes after the lanes, bonuses, research and module are in place, because the
            // getters below read what this call stored.
            culture.Info().UpdateDominantCulture();

            // Starts at -1 so that the check for player 0 passes only if the call writes the
            // index.
            int player = -1;
            float rate = 0.0f;
            culture.Info().GetHighestCultureRate(player, rate);
            EXPECT_EQ(0, player) << c.name;
            EXPECT_FLOAT_EQ(c.expected, rate) << c.name;
            EXPECT_FLOAT_EQ(c.expected * 10.0f, culture.Info().GetHighestCultureRateTimes10()) << c.name;
            capture.ExpectNone();
        }
    }

    // The four rates differ so that a wrong sum tells which module slipped in: 2.5 would mean the
    // dead one counts, 5.5 the trade port. With one lane the right answer is the living module's
    // 0.5 undivided.
    TEST(OrbitBodyCulture, OnlyLivingOwnedCultureModulesCount)
    {
        ReportCapture capture;
        Culture culture;
        culture.Lane();
        culture.Module(1, 2.0f).isDead = true;
        culture.Module(1, 5.0f, PlanetModuleRoleType::TRADEPORT);
        culture.Module(-1, 7.0f);
        culture.Module(1, 0.5f);
        culture.Info().UpdateDominantCulture();
        EXPECT_EQ(0.5f, culture.Info().GetCultureRatePerConnection(1));
        EXPECT_EQ(0.0f, culture.Info().GetCultureRatePerConnection(0));
        capture.ExpectNone();
    }

    // The leader's rate is reduced by that of a rival at war, 3 - 1 = 2, and left whole under a
    // cease-fire. Equal rates cancel to 0, yet an index is still named, the lower one.
    TEST(OrbitBodyCulture, TheStrongestRateIsLessenedByRivalsAtWarOnly)
    {
        struct Case
        {
            const char* name;
            float rate0;
            float rate1;
            bool atPeace;
            int leader;
            float leaderRate;
        };
        const Case cases[] = {
            {"rivals 3 and 1 at war", 3.0f, 1.0f, false, 0, 2.0f},
            {"rivals 3 and 1 at peace", 3.0f, 1.0f, true, 0, 3.0f},
            {"the second player leading", 1.0f, 3.0f, false, 1, 2.0f},
            {"equal rates: the lower index leads", 2.0f, 2.0f, false, 0, 0.0f},
            {"no culture at all", 0.0f, 0.0f, false, 0, 0.0f},
        };
        for (const Case& c : cases)
        {
            ReportCapture capture;
            Culture culture;
            culture.Lane();
            culture.Module(0, c.rate0);
            culture.Module(1, c.rate1);
            if (c.atPeace)
            {
                // The cease-fire is entered for both players, so the case does not depend on whose
                // list is asked.
                culture.world.Player(0).ceaseFire.insert(1);
                culture.world.Player(1).ceaseFire.insert(0);
            }
            culture.Info().UpdateDominantCulture();
            int player = -1;
            float rate = 0.0f;
            culture.Info().GetHighestCultureRate(player, rate);
            EXPECT_EQ(c.leader, player) << c.name;
            EXPECT_FLOAT_EQ(c.leaderRate, rate) << c.name;
            // With two players, 1 - leader is the other one. Its rate reads 0 even at peace, where
            // it took nothing from the leader: a planet spreads the culture of its leader alone.
            EXPECT_EQ(0.0f, culture.Info().GetCultureRatePerConnection(1 - c.leader)) << c.name;
            capture.ExpectNone();
        }
    }

    // Points count as a share of 100, positive for the player and its friends and negative for
    // others. The shares of both sides are summed and divided by the number of phase lanes.
    TEST(OrbitBodyCulture, APlayersCultureIsTheMeanOfItsLanesSides)
    {
        ReportCapture capture;
        Culture culture;
        // Without lanes there is nothing to divide by, and the answer is 0.
        EXPECT_EQ(0.0f, culture.Info().GetPlayerCulture(0));

        TestEntity& held = culture.Lane();
        Culture::Lead(held, Side::B, 1, 100.0f);
        EXPECT_FLOAT_EQ(-1.0f, culture.Info().GetPlayerCulture(0));
        EXPECT_FLOAT_EQ(1.0f, culture.Info().GetPlayerCulture(1));

        culture.Lane();
        // The new lane is empty but still counts in the divisor: -1 over two lanes is -0.5.
        EXPECT_FLOAT_EQ(-0.5f, culture.Info().GetPlayerCulture(0));
        // A friend's culture counts for the player.
        culture.world.Player(0).friends.insert(1);
        EXPECT_FLOAT_EQ(0.5f, culture.Info().GetPlayerCulture(0));
        // Both sides full of friendly culture on one of two lanes: 2 / 2.
        Culture::Lead(held, Side::A, 0, 100.0f);
        EXPECT_FLOAT_EQ(1.0f, culture.Info().GetPlayerCulture(0));
        // Wormholes carry no culture and do not dilute it.
        AddPlanetConnection(culture.world, culture.home, culture.Neighbour(), PlanetConnectionType::Wormhole);
        EXPECT_FLOAT_EQ(1.0f, culture.Info().GetPlayerCulture(0));

        // Player 0 stands at 1 on these same lanes, so a 0 here comes from the index being turned
        // away and not from missing culture.
        for (int outside : {-1, 10, 11})
        {
            EXPECT_EQ(0.0f, culture.Info().GetPlayerCulture(outside)) << outside;
        }
        capture.ExpectNone();
    }

    // Two parts add up: the owner's resistance, a share of the incoming rate, and the fixed rate
    // of repelling ships in the gravity well. Neither acts against the player it belongs to.
    TEST(OrbitBodyCulture, TheOwnersResistanceAndTheRepellersInTheWellPushCultureBack)
    {
        ReportCapture capture;
        Culture culture;
        TestEntity& flagship = culture.world.Create(TestKind::CapitalShip | TestKind::CultureRepel);
        flagship.baseCultureRepelRate = 1.5f;
        flagship.SetPlayerIndex(0, 0);
        flagship.SetParent(&culture.home);
        // Set while the planet is still unowned, so the first checks also show that resistance
        // does nothing without ownership.
        culture.world.Player(0).research[ResearchFloatModifierType::CultureResistPercent] = 0.5f;

        // Unowned: the ship alone, against anyone it does not befriend.
        EXPECT_FLOAT_EQ(1.5f, culture.Info().GetCultureRepel(1, 4.0f));
        EXPECT_EQ(0.0f, culture.Info().GetCultureRepel(0, 4.0f));

        culture.home.SetPlayerIndex(0, 0);
        // 0.5 x 4 from the owner's research plus 1.5 from the ship.
        EXPECT_FLOAT_EQ(2.0f + 1.5f, culture.Info().GetCultureRepel(1, 4.0f));
        EXPECT_EQ(0.0f, culture.Info().GetCultureRepel(0, 4.0f));
        capture.ExpectNone();
    }

    // The penalty of an enemy is its points as a share of 100, times its own research, averaged
    // over the phase lanes. It is worked out for the planet's owner.
    TEST(OrbitBodyCulture, EnemyLeadersOnTheLanesSlowBuildingForTheOwner)
    {
        ReportCapture capture;
        Culture culture;
        TestEntity& enemyLane = culture.Lane();
        TestEntity& ownLane = culture.Lane();
        Culture::Lead(enemyLane, Side::B, 1, 50.0f);
        Culture::Lead(ownLane, Side::A, 0, 100.0f);
        // The owner has this research too, and a full lane: if its own culture were counted, 100 /
        // 100 x 0.3 over two lanes would show up as 0.15.
        culture.world.Player(0).research[ResearchFloatModifierType::CultureEnemyBuildRateAdjustment] = 0.3f;
        culture.world.Player(1).research[ResearchFloatModifierType::CultureEnemyBuildRateAdjustment] = 0.4f;

        // Unowned: no penalties at all.
        culture.Info().UpdateEnemyCultureBuildRatePenalty();
        EXPECT_EQ(0.0f, culture.Info().GetCachedEnemyCultureBuildRatePenalty());

        culture.home.SetPlayerIndex(0, 0);
        culture.Info().UpdateEnemyCultureBuildRatePenalty();
        // 50 / 100 x 0.4 over two lanes.
        EXPECT_FLOAT_EQ(0.1f, culture.Info().GetEnemyCultureBuildRatePenalty(1));
        EXPECT_EQ(0.0f, culture.Info().GetEnemyCultureBuildRatePenalty(0));
        // The cached value is the total over the enemies; with a single one it equals that
        // player's penalty.
        EXPECT_FLOAT_EQ(0.1f, culture.Info().GetCachedEnemyCultureBuildRatePenalty());

        // A friend's culture costs nothing; an owner change clears the penalty.
        culture.world.Player(0).friends.insert(1);
        culture.Info().UpdateEnemyCultureBuildRatePenalty();
        EXPECT_EQ(0.0f, culture.Info().GetCachedEnemyCultureBuildRatePenalty());
        // The friendship is removed first, so that the zero below comes from the loss of the owner
        // and not from player 1 being a friend.
        culture.world.Player(0).friends.clear();
        culture.home.SetPlayerIndex(-1, 0);
        culture.Info().UpdateEnemyCultureBuildRatePenalty();
        EXPECT_EQ(0.0f, culture.Info().GetEnemyCultureBuildRatePenalty(1));
        capture.ExpectNone();
    }

    // A module built or lost is the planet's culture news only when its
    // definition spreads culture: an unlinked module or one without a rate
    // leaves the leading culture as it was worked out last.
    TEST(OrbitBodyCulture, OnlyACultureSpreadingModuleMakesItsPlanetRecount)
    {
        ReportCapture capture;
        Culture culture;
        culture.Lane();
        // The module enters the planet's list whether linked or not. The link decides whether its
        // news reaches the planet, while the list decides what a recount adds up.
        const auto module = [&](float rate, bool linked) -> TestEntity& {
            TestEntity& entity = culture.world.Create(TestKind::PlanetModule | TestKind::Damage);
            entity.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::CULTURE;
            entity.planetModuleDefinition.cultureSpreadRate = rate;
            entity.SetPlayerIndex(0, 0);
            culture.home.planetModules.PushBack(&entity);
            if (linked)
            {
                entity.SetPlanet(&culture.home);
            }
            return entity;
        };
        const auto rate = [&] { return culture.Info().GetCultureRatePerConnection(0); };
        TestEntity& centre = module(2.0f, true);
        TestEntity& idle = module(0.0f, true);
        TestEntity& stray = module(3.0f, false);
        // The recount sums the whole list over one lane: 2 + 0 + 3 = 5.
        OrbitBodyCultureInfo::OnCultureModuleChanged(centre);
        EXPECT_FLOAT_EQ(5.0f, rate()) << "the unlinked module stands in the planet's list";

        // Marked dead before the other two modules report, so a recount wrongly set off by either
        // would show at once as 3 instead of 5.
        centre.isDead = true;
        OrbitBodyCultureInfo::OnCultureModuleChanged(idle);
        OrbitBodyCultureInfo::OnCultureModuleChanged(stray);
        EXPECT_FLOAT_EQ(5.0f, rate());
        // A dead module still brings its news to the planet: the recount drops its 2 and leaves
        // the stray module's 3.
        OrbitBodyCultureInfo::OnCultureModuleChanged(centre);
        EXPECT_FLOAT_EQ(3.0f, rate());
        capture.ExpectNone();
    }

    // The planet's own answers come from its record: the cached penalty
    // that modules' build times divide by, and the leaders of every
    // connection, a wormhole's too, which decide whose culture flipped it.
    TEST(OrbitBodyCulture, APlanetReadsItsPenaltyAndItsLeadersFromTheRecord)
    {
        ReportCapture capture;
        Culture culture;
        TestEntity& lane = culture.Lane();
        TestEntity& wormhole = AddPlanetConnection(culture.world, culture.home, culture.Neighbour(),
                                                   PlanetConnectionType::Wormhole);
        Culture::Lead(lane, Side::B, 1, 50.0f);
        // Player 2 leads on the wormhole and nowhere else, so its true answer below proves that
        // wormholes are looked at. The penalty ignores them: a second lane in the divisor would
        // make it 0.1.
        Culture::Lead(wormhole, Side::A, 2, 10.0f);
        culture.world.Player(1).research[ResearchFloatModifierType::CultureEnemyBuildRateAdjustment] = 0.4f;
        culture.home.SetPlayerIndex(0, 0);
        culture.Info().UpdateEnemyCultureBuildRatePenalty();
        // 50 / 100 x 0.4 over the one phase lane.
        EXPECT_FLOAT_EQ(0.2f, culture.home.IPlanet::GetEnemyCultureBuildRatePenalty());

        // Naming IPlanet in the calls picks that class's own version, so an override in the test
        // entity could not answer in its place.
        const IPlanet& planet = culture.home;
        const struct
        {
            int player;
            bool leads;
        } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}, {10, false}};
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.leads, planet.IPlanet::IsPlayerLeadingCultureOnAConnection(c.player)) << c.player;
        }
        capture.ExpectNone();
    }

    // Home (player 0, one culture module) spreads into two lanes; the far end
    // of one belongs to player 1, whose resistance pushes part of it back.
    TEST(OrbitBodyCulture, TheCultureStepFillsTheLanesFromHomeAndSavesAlike)
    {
        // Home's rate is 2 x (1 + 1) over two lanes, 2 each. The enemy end takes back 0.25 x 2,
        // which leaves 1.5.
        ReportCapture capture;
        Culture culture(TestKind::Planet | TestKind::Buffs);
        TestEntity& toEnemy = culture.Lane();
        TestEntity& toFree = culture.Lane();
        TestEntity& enemy = static_cast<TestEntity&>(*toEnemy.GetEndPointB());
        culture.home.SetPlayerIndex(0, 0);
        enemy.SetPlayerIndex(1, 0);
        culture.world.Player(1).research[ResearchFloatModifierType::CultureResistPercent] = 0.25f;
        culture.world.Player(0).research[ResearchFloatModifierType::CultureEnemyBuildRateAdjustment] = 0.2f;
        culture.Module(0, 2.0f);
        culture.Info().UpdateDominantCulture();

        // One entry per lane, holding the dominating player or -1 while no one dominates it.
        std::vector<int> dominant;
        for (int second = 0; second < 10; ++second)
        {
            dominant = CultureStep(culture.world, 1.0f);
        }
        // Rate 2 per lane, 1.5 after the enemy's resistance; the free
        // neighbour lies twice the reference length away.
        EXPECT_FLOAT_EQ(15.0f, toEnemy.GetCulturePoints(0, true));
        EXPECT_FLOAT_EQ(10.0f, toFree.GetCulturePoints(0, true));
        EXPECT_EQ((std::vector<int>{-1, -1}), dominant);
        EXPECT_FLOAT_EQ(-0.15f, enemy.GetCultureInfo().GetPlayerCulture(1));
        // No update is called for the enemy planet here: the culture step itself has to leave the
        // penalty current.
        EXPECT_FLOAT_EQ(0.15f * 0.2f, enemy.GetCultureInfo().GetEnemyCultureBuildRatePenalty(0));

        // After 100 seconds in all, the free lane gains 1 a second and just reaches 100. The
        // enemy's lane would stand at 150, which shows that points stop at 100.
        for (int second = 0; second < 90; ++second)
        {
            dominant = CultureStep(culture.world, 1.0f);
        }
        EXPECT_EQ(100.0f, toFree.GetCulturePoints(0, true));
        EXPECT_EQ(100.0f, toEnemy.GetCulturePoints(0, true));
        EXPECT_EQ((std::vector<int>{0, 0}), dominant);
        EXPECT_FLOAT_EQ(-1.0f, enemy.GetCultureInfo().GetPlayerCulture(1));

        ExpectSaveLoadSave(culture.world);
        capture.ExpectNone();
    }

    // Home's rate 2 goes on past the lanes player 0 already dominates: half
    // of it (the propagation share) split over the far end's other lanes,
    // while above 0.3. The walk records its flow into every lane of a body
    // it reaches, the way back too, but never enters a body twice on one
    // path. Decay research raises the share.
    //
    //     home -A- n1 -B- n2 -C- n3        A and B dominated by player 0
    //               \-E- n4
    TEST(OrbitBodyCulture, CultureSpreadsOnPastTheLanesItDominates)
    {
        ReportCapture capture;
        Culture culture;
        culture.world.constants.culturePropagationPerc = 0.5f;
        culture.world.constants.minPropagatedCultureRate = 0.3f;
        TestEntity& n1 = culture.Neighbour();
        TestEntity& n2 = culture.Neighbour();
        TestEntity& n3 = culture.Neighbour();
        TestEntity& n4 = culture.Neighbour();
        // The first body passed is the lane's end A, so side A faces home on A, B and C, and a
        // rate on side B is flow coming back.
        TestEntity& a = AddPlanetConnection(culture.world, culture.home, n1);
        TestEntity& b = AddPlanetConnection(culture.world, n1, n2);
        TestEntity& e = AddPlanetConnection(culture.world, n1, n4);
        TestEntity& c = AddPlanetConnection(culture.world, n2, n3);
        Culture::Lead(a, Side::A, 0, 100.0f);
        Culture::Lead(b, Side::A, 0, 100.0f);
        culture.Module(0, 2.0f);
        culture.Info().UpdateDominantCulture();
        const auto rate = [](TestEntity& lane, Side side) { return lane.GetPlayerCultureInfo(side).At(0).cultureRate; };

        // No time passes: only the flows move.
        EXPECT_EQ((std::vector<int>{0, 0, -1, -1}), CultureStep(culture.world, 0.0f));
        EXPECT_FLOAT_EQ(2.0f, rate(a, Side::A));
        // 0.5 x 2 over n1's two other lanes, into all three of its lanes.
        EXPECT_FLOAT_EQ(0.5f, rate(a, Side::B));
        EXPECT_FLOAT_EQ(0.5f, rate(b, Side::A));
        EXPECT_FLOAT_EQ(0.5f, rate(e, Side::A));
        // 0.5 x 0.5 past B is not above the minimum.
        EXPECT_EQ(0.0f, rate(b, Side::B));
        EXPECT_EQ(0.0f, rate(c, Side::A));
        const auto full = [](TestEntity& body, int player) {
            return body.GetCultureInfo().GetDoesPlayerHaveFullCultureConnectionArray()[player];
        };
        // The flag needs one lane dominated by the player, not all of them: n2 has it through B
        // although C is still empty. n3 touches C alone and lacks it.
        EXPECT_TRUE(full(culture.home, 0));
        EXPECT_TRUE(full(n2, 0));
        EXPECT_FALSE(full(n3, 0));
        EXPECT_FALSE(full(n1, 1));

        // Decay research 1: everything is passed on.
        culture.world.Player(0).research[ResearchFloatModifierType::CultureSpreadDecayAdjustment] = 1.0f;
        // The share rises from 0.5 to 1. Then 1 x 2 over n1's two other lanes gives 1, and 1 x 1
        // over n2's single other lane gives 1 again, now above the minimum, so C is reached.
        CultureStep(culture.world, 0.0f);
        EXPECT_FLOAT_EQ(1.0f, rate(b, Side::A));
        EXPECT_FLOAT_EQ(1.0f, rate(b, Side::B)) << "n2 back into B";
        EXPECT_FLOAT_EQ(1.0f, rate(c, Side::A));
        EXPECT_FLOAT_EQ(1.0f, rate(a, Side::B)) << "n1 back into A, home not entered again";
        EXPECT_FLOAT_EQ(2.0f, rate(a, Side::A));
        capture.ExpectNone();
    }

    TEST(OrbitBodyCulture, ALeadingIndexOutsideTheNormalPlayersIsReportedOnRead)
    {
        ReportCapture capture;
        Culture culture;
        culture.Lane();
        culture.Module(0, 3.0f);
        culture.Info().UpdateDominantCulture();
        // The text form is used so that the stored index can be found and replaced by hand.
        std::string text = WriteArchiveFile(culture.Info(), u"cultureInfo", ArchiveForm::Text, false);
        const std::string key = "highestCultureRatePlayerIndex 0";
        // Stops the test if the key is not there, since replacing at npos would throw.
        ASSERT_NE(std::string::npos, text.find(key));
        text.replace(text.find(key), key.size(), "highestCultureRatePlayerIndex 12");

        OrbitBodyCultureInfo read(nullptr);
        ReadArchiveFile(text, read, u"cultureInfo", false);
        // Takes the expected report out of the capture, so the final check covers what comes after
        // the read.
        capture.Expect({u"highestCultureRatePlayerIndex < MaxNormalPlayers"});
        int player = -1;
        float rate = 0.0f;
        read.GetHighestCultureRate(player, rate);
        // The bad index 12 is not kept, while the rate saved beside it, 3 over one lane, is still
        // read.
        EXPECT_EQ(0, player);
        EXPECT_FLOAT_EQ(3.0f, rate);
        // Without a body every rule answers neutrally.
        read.UpdateDominantCulture();
        read.UpdateEnemyCultureBuildRatePenalty();
        EXPECT_EQ(0.0f, read.GetPlayerCulture(0));
        EXPECT_EQ(0.0f, read.GetCultureRepel(0, 1.0f));
        capture.ExpectNone();
    }
}
