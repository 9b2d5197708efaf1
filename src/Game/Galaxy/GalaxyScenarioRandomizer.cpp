/*
 * Builds an explicit map from generator parameters. Generate checks its input, adds players and
 * stars, shares the home planets out among the stars, fills each star with ring, home and extra
 * planets, joins them with lanes and wormholes, and last moves everything into positive
 * coordinates. Nearly every placement goes through ComputePosition, which draws a point inside a
 * sector of a circle. All steps draw from one shared stream, so adding, removing or reordering a
 * draw changes everything drawn after it.
 */
#include "Game/Galaxy/GalaxyScenarioRandomizer.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioRandomizerPlanetConnectionMap.h"
#include "Game/Galaxy/GalaxyScenarioRandomizerWormholeConnectionMap.h"
#include "Game/Galaxy/GalaxyScenarioShuffle.h"

namespace Kvar
{
    namespace
    {
        // Pi / 180: sectors are handled in degrees up to the sine and cosine in ComputePosition.
        constexpr float RANDOMIZER_DEGREES_TO_RADIANS = 0.017453293f;
    }

    // Only the addresses are kept, so the stream and the parameters must outlive this object.
    GalaxyScenarioRandomizer::GalaxyScenarioRandomizer(RandomStream& stream, const Params& params)
        : m_pStream(&stream), m_pParams(&params)
    {
    }

    bool GalaxyScenarioRandomizer::Generate(GalaxyScenario& scenario, int playerCount)
    {
        // 0. Nothing is drawn from parameters that could place a point
        // outside its integer or grow the map without bound.
        if (!m_pParams->CheckParams())
        {
            return false;
        }
        if (playerCount < 0 || playerCount > MAX_PLAYERS)
        {
            ReportError(u"Random map parameters refused: %d players.\n", playerCount);
            return false;
        }
        // 1-2. The militia players of the scenario.
        VerifyText(m_pMilitiaPlayers == nullptr, u"militiaPlayers == NULL");
        // Both counters restart with each run, so design names do not depend on maps this object
        // made before.
        m_StarNameCounter = 0;
        m_PlanetNameCounter = 0;
        // These are copies taken before the normal players are added, so growth of
        // scenario.players cannot affect them.
        GalaxyScenarioPlayerVector militiaPlayers;
        for (const GalaxyScenarioPlayer& player : scenario.players)
        {
            if (player.IsMilitia())
            {
                militiaPlayers.Add(player);
            }
        }
        // Points at a local of this call, so it has to be cleared before the return below;
        // PickMilitiaName reads it while rings are filled.
        m_pMilitiaPlayers = &militiaPlayers;

        // 3. The normal players.
        const PlayerParams& playerParams = m_pParams->playerParams;
        NameList playerNames;
        playerNames.SetMaxSize(playerCount, false);
        for (int c = 0; c < playerCount; ++c)
        {
            GalaxyScenarioPlayer& player = scenario.players.AddNew();
            // The design name also serves as the owner name of the player's planets, which is why
            // it is collected in playerNames at the same index.
            String::Format(player.nameInfo.designName, u"Player-%d", c);
            player.isNormalPlayer = true;
            player.startingCredits = int(playerParams.startingCredits);
            player.startingMetal = int(playerParams.startingMetal);
            player.startingCrystal = int(playerParams.startingCrystal);
            playerNames.Add(player.nameInfo.designName.Get());
        }

        // 4-5. The centre star, then the others around it, one per sector.
        VerifyText(scenario.stars.Size() == 0, u"scenario->stars.Size() == 0");
        const DynamicVector<StarParams, 1>& starParams = m_pParams->stars;
        const int starCount = starParams.Size();
        const int firstNewStar = scenario.stars.Size();
        if (starCount > 0)
        {
            AddStar(scenario, starParams[0], Point(0, 0));
            if (starCount >= 2)
            {
                // The outer stars share the full circle: with 5 stars, 4 are outer and each sector
                // is 90 degrees. Star 2 gets 90 to 180 and, using the first half only, lands
                // between 90 and 135, so neighbours stay at least half a sector apart.
                const float sector = 360.0f / float(starCount - 1);
                for (int i = 1; i < starCount; ++i)
                {
                    // The sum of both radii is the distance at which the two systems just touch;
                    // the offset range scales it.
                    const float distance = starParams[0].radius + starParams[i].radius;
                    const Point position = ComputePosition(m_pParams->starPosOffsetRange, distance,
                                                           float(i - 1) * sector, float(i) * sector, true, Point(0, 0));
                    AddStar(scenario, starParams[i], position);
                }
            }
        }

        // 6-8. Home planets per star, the extra planet types every player
        // shares, then each star's planets and lanes.
        const DynamicVector<int, 1> starPlayerCounts = DistributePlayers(playerCount);
        // Drawn once, before any star is filled, so every home planet gets the same types in the
        // same order.
        const NameList extraTypes = BuildPlanetTypeList(playerParams.extraPlanetGroups);
        // Index into playerNames of the current star's first player. Counts of 2 and 1 give
        // players 0 and 1 to the first star and player 2 to the second.
        int firstPlayer = 0;
        for (int i = 0; i < starCount; ++i)
        {
            CreateStarPlanets(scenario.stars[firstNewStar + i], starParams[i], extraTypes, playerNames, firstPlayer,
                              starPlayerCounts[i]);
            firstPlayer += starPlayerCounts[i];
        }

        // 9-11. Wormhole pairs, the map's bounds.
        GalaxyScenarioRandomizerWormholeConnectionMap wormholes(scenario);
        // Wormholes are joined across the whole map, so every star must have its planets by now.
        wormholes.Connect(*m_pStream);
        // Comes after all placement, because the points so far are relative to a centre star at
        // (0, 0).
        FitGalaxyBounds(scenario);
        m_pMilitiaPlayers = nullptr;
        return true;
    }

    Point GalaxyScenarioRandomizer::ComputePosition(const RadiusRange& range, float distance, float fromAngle,
                                                    float toAngle, bool firstHalfOnly, const Point& base)
    {
        // The distance is drawn before the angle; the order is part of what makes a seed
        // repeatable. A range of 0.5 to 1 with distance 1000 gives a radius from 500 to 1000.
        const float r = m_pStream->RandomFloat(range.minPercentage, range.maxPercentage) * distance;
        float upper = firstHalfOnly ? toAngle - (toAngle - fromAngle) * 0.5f : toAngle;
        // A sector given backwards shrinks to its start angle instead of passing a reversed range
        // to the draw.
        if (upper < fromAngle)
        {
            upper = fromAngle;
        }
        const float theta = m_pStream->RandomFloat(fromAngle, upper) * RANDOMIZER_DEGREES_TO_RADIANS;
        // The casts cut toward zero, so each offset can end up to one unit closer to the base.
        return Point(base.x + int(r * Math::Cos(theta)), base.y + int(r * Math::Sin(theta)));
    }

    // Starts from every star's full capacity and takes places away in turn until no more than
    // playerCount remain. Capacities 3, 1, 2 with 3 players go from a sum of 6 to the counts 2, 0,
    // 1. No random draw is used.
    DynamicVector<int, 1> GalaxyScenarioRandomizer::DistributePlayers(int playerCount) const
    {
        const DynamicVector<StarParams, 1>& stars = m_pParams->stars;
        DynamicVector<int, 1> counts;
        counts.SetMaxSize(stars.Size(), false);
        int64_t sum = 0;
        for (const StarParams& star : stars)
        {
            // At most 2000 planets, checked before: every count fits.
            counts.Add(int(star.maxPlayerCount));
            sum += star.maxPlayerCount;
        }
        // Each visit takes one place from a star that has one; the sum only
        // falls while a star has places, so the walk ends.
        for (int i = 0; playerCount < sum; i = (i + 1) % counts.Size())
        {
            // A star already at zero is passed over, so no count goes negative. The loop runs only
            // while the sum is above a player count of at least 0, so the list is not empty when
            // its size is used as divisor.
            if (counts[i] > 0)
            {
                --counts[i];
                --sum;
            }
        }
        return counts;
    }

    DynamicVector<FixedString<256>, 1> GalaxyScenarioRandomizer::BuildPlanetTypeList(
        const DynamicVector<PlanetGroup, 1>& planetGroups)
    {
        NameList names;
        for (const PlanetGroup& group : planetGroups)
        {
            // Drawn before the check for an empty group, so such a group still uses up one draw.
            const int count = m_pStream->RandomInt(int(group.minCount), int(group.maxCount));
            const int typeCount = group.planetTypeNames.Size();
            if (!VerifyText(typeCount > 0, u"planetGroup.planetTypeNames.Size() > 0"))
            {
                continue;
            }
            for (int k = 0; k < count; ++k)
            {
                // Picks are independent, so one type can come up several times in a group.
                const FixedString<256>& name = group.planetTypeNames[m_pStream->RandomIndex(typeCount)];
                names.Add(name);
                // Wormholes come in pairs.
                if (name == WORMHOLE_TYPE)
                {
                    names.Add(name);
                }
            }
        }
        // A name's place in the list decides its sector on the circle. Without the shuffle, types
        // of one group would sit side by side and wormhole pairs would be neighbours.
        const DynamicVector<int, 1> order = GalaxyScenarioShuffle::MakeOrder(names.Size(), *m_pStream);
        NameList shuffled;
        shuffled.SetMaxSize(names.Size(), false);
        for (const int position : order)
        {
            shuffled.Add(names[position]);
        }
        return shuffled;
    }

    void GalaxyScenarioRandomizer::AddStar(GalaxyScenario& scenario, const StarParams& starParams,
                                           const Point& position)
    {
        GalaxyScenarioStar& star = scenario.stars.AddNew();
        star.type = starParams.type;
        star.radius = starParams.radius;
        star.pos = position;
        FixedString<256> designName;
        // One counter runs over all stars, not one per type: types A, B, A give A-0, B-1, A-2. The
        // text is built at full length, then cut to fit the shorter design name.
        String::Format(designName, u"%s-%d", starParams.type.Get(), m_StarNameCounter++);
        star.nameInfo.designName.SetTruncated(designName.Get());
    }

    void GalaxyScenarioRandomizer::AddPlanet(GalaxyScenarioStar& star, const Point& position, const char16_t* typeName,
                                             bool isHomePlanet, const char16_t* ownerName)
    {
        GalaxyScenarioPlanet& planet = star.planets.AddNew();
        planet.pos = position;
        planet.type = typeName;
        planet.useDefaultTemplate = true;
        planet.isHomePlanet = isHomePlanet;
        FixedString<256> designName;
        // This counter runs across the whole map rather than per star, so the number keeps rising
        // from one star to the next.
        String::Format(designName, u"%s-%d", typeName, m_PlanetNameCounter++);
        planet.nameInfo.designName.SetTruncated(designName.Get());
        planet.owner = ownerName;
    }

    // Rings come first, then the homes, and the lanes last, since Connect works on the planets the
    // star holds at that moment. The caller's counts never sum to more than the number of players,
    // which keeps firstPlayer + k inside playerNames.
    void GalaxyScenarioRandomizer::CreateStarPlanets(GalaxyScenarioStar& star, const StarParams& starParams,
                                                     const NameList& extraTypes, const NameList& playerNames,
                                                     int firstPlayer, int starPlayerCount)
    {
        for (const StarRingParams& ring : starParams.rings)
        {
            AddRingPlanets(ring, star);
        }
        for (int k = 0; k < starPlayerCount; ++k)
        {
            AddHomePlanet(star, extraTypes, playerNames[firstPlayer + k].Get(), k, starPlayerCount);
        }
        GalaxyScenarioRandomizerPlanetConnectionMap lanes;
        lanes.Connect(star, star.radius * starParams.connectionStarRadiusRange, starParams.connectionChance,
                      *m_pStream);
    }

    // Uses one draw if there are militia players and none otherwise, so adding the first militia
    // player to a scenario also changes the draws that follow.
    FixedString<64> GalaxyScenarioRandomizer::PickMilitiaName()
    {
        if (m_pMilitiaPlayers == nullptr || m_pMilitiaPlayers->IsEmpty())
        {
            return FixedString<64>();
        }
        return (*m_pMilitiaPlayers)[m_pStream->RandomIndex(m_pMilitiaPlayers->Size())].nameInfo.designName;
    }

    void GalaxyScenarioRandomizer::AddRingPlanets(const StarRingParams& ring, GalaxyScenarioStar& star)
    {
        // One militia player per ring, drawn before anything else of it.
        const FixedString<64> militiaName = PickMilitiaName();
        const NameList types = BuildPlanetTypeList(ring.planetGroups);
        const int m = types.Size();
        if (m == 0)
        {
            return;
        }
        const float sector = 360.0f / float(m);
        for (int k = 0; k < m; ++k)
        {
            // The empty name was counted in the sector size, so its sector stays as a gap: four
            // names with one empty leave three planets in 90-degree sectors. No draw is spent on
            // it.
            if (types[k].IsEmpty())
            {
                continue;
            }
            // The chance is a fraction from 0 to 1, not a percentage. At 0 the test stops before
            // the draw, so such a ring uses fewer draws per planet.
            const bool isMilitia = ring.militiaColonizationPerc > 0.0f &&
                                   m_pStream->RandomFloat(0.0f, 1.0f) <= ring.militiaColonizationPerc;
            const Point position =
                ComputePosition(ring.starRadiusRange, star.radius, float(k) * sector, float(k + 1) * sector, true,
                                star.pos);
            // Without militia players the name is empty too, and the planet is left without an
            // owner either way.
            AddPlanet(star, position, types[k].Get(), false, isMilitia ? militiaName.Get() : u"");
        }
    }

    // Places one player's home in sector k of the star, then a full circle of extra planets around
    // that home. With two players the homes fall between 0 and 90 and between 180 and 270 degrees.
    void GalaxyScenarioRandomizer::AddHomePlanet(GalaxyScenarioStar& star, const NameList& extraTypes,
                                                 const char16_t* playerName, int k, int starPlayerCount)
    {
        // Guards the division that sizes the sector below.
        if (!VerifyText(starPlayerCount > 0, u"starPlayerCount > 0"))
        {
            return;
        }
        const PlayerParams& playerParams = m_pParams->playerParams;
        const float sector = 360.0f / float(starPlayerCount);
        const Point home = ComputePosition(playerParams.homePlanetStarRadiusRange, star.radius, float(k) * sector,
                                           float(k + 1) * sector, true, star.pos);
        AddPlanet(star, home, playerParams.homePlanetType.Get(), true, playerName);
        const int m = extraTypes.Size();
        if (m == 0)
        {
            return;
        }
        const float extraSector = 360.0f / float(m);
        for (int e = 0; e < m; ++e)
        {
            // The base is the home planet, not the star, so the extra planets follow wherever the
            // home was drawn.
            const Point position =
                ComputePosition(playerParams.extraPlanetsRadiusRange, playerParams.extraPlanetsMaxRadius,
                                float(e) * extraSector, float(e + 1) * extraSector, true, home);
            AddPlanet(star, position, extraTypes[e].Get(), false,
                      playerParams.areExtraPlanetsColonized ? playerName : u"");
        }
    }

    // Finds the box around all stars and planets, then shifts everything into it with a margin.
    // For x from -400 to 600 and y from -300 to 500, the box is 1000 by 800, the margin 100, the
    // map 1100 by 900 and the shift (450, 350), so x then runs from 50 to 1050.
    void GalaxyScenarioRandomizer::FitGalaxyBounds(GalaxyScenario& scenario)
    {
        // Starting at 0 keeps the origin inside the box, so the minimums are never positive and
        // the offsets never negative.
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        const auto include = [&](int lowX, int highX, int lowY, int highY) {
            minX = lowX < minX ? lowX : minX;
            maxX = highX > maxX ? highX : maxX;
            minY = lowY < minY ? lowY : minY;
            maxY = highY > maxY ? highY : maxY;
        };
        for (const GalaxyScenarioStar& star : scenario.stars)
        {
            // A star counts with its whole radius, a planet only as a point.
            const int radius = int(star.radius);
            include(star.pos.x - radius, star.pos.x + radius, star.pos.y - radius, star.pos.y + radius);
            for (const GalaxyScenarioPlanet& planet : star.planets)
            {
                include(planet.pos.x, planet.pos.x, planet.pos.y, planet.pos.y);
            }
        }
        const int offX = -minX;
        const int offY = -minY;
        const int width = maxX + offX;
        const int height = maxY + offY;
        // One margin, a tenth of the width, serves both axes; half of it goes on each side.
        const float margin = float(width) * 0.1f;
        scenario.galaxyWidth = float(width) + margin;
        scenario.galaxyHeight = float(height) + margin;
        const int half = int(margin * 0.5f);
        const Point shift(half + offX, half + offY);
        // Stars and planets move by the same amount, so the distances between them stay as they
        // were drawn.
        for (GalaxyScenarioStar& star : scenario.stars)
        {
            star.pos = Point(star.pos.x + shift.x, star.pos.y + shift.y);
            for (GalaxyScenarioPlanet& planet : star.planets)
            {
                planet.pos = Point(planet.pos.x + shift.x, planet.pos.y + shift.y);
            }
        }
    }
}
