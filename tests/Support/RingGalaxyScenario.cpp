/*
 * Fills a MiniGalaxy's scenario and its player slots with a generated map that depends only on the
 * fields of this class, so equal settings give equal galaxies. Players are written first, because
 * the planets take their owner's name from them. Each star then gets its chains, their lanes and
 * one loose planet, and the lanes between stars come last. Lanes refer to stars and planets by
 * index, so the order of the AddNew calls matters.
 */
#include "Support/RingGalaxyScenario.h"

#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Support/MiniGalaxy.h"

#include <cmath>

namespace Kvar::Test
{
    std::u16string RingGalaxyScenario::Name(const char* prefix, int a, int b)
    {
        std::string text = prefix;
        text += std::to_string(a);
        // A negative b leaves out the second number: Name("Star", 3) gives "Star3", Name("Planet",
        // 3, 0) gives "Planet3_0".
        if (b >= 0)
        {
            text += '_';
            text += std::to_string(b);
        }
        // Widens char by char, which is right for ASCII prefixes only.
        return std::u16string(text.begin(), text.end());
    }

    void RingGalaxyScenario::Write(MiniGalaxy& mini) const
    {
        GalaxyScenario& scenario = mini.scenario;
        scenario.galaxyWidth = 4000.0f;
        scenario.galaxyHeight = 4000.0f;
        // What the scenario held in these three lists is dropped, so writing twice does not add
        // up.
        scenario.stars.Clear();
        scenario.interStarConnections.Clear();
        scenario.players.Clear();
        const char16_t* races[] = {u"RaceA", u"RaceB"};
        for (int p = 0; p < PLAYER_COUNT; ++p)
        {
            GalaxyScenarioPlayer& player = scenario.players.AddNew();
            const std::u16string name = Name("Player", p);
            player.nameInfo.designName = name.c_str();
            player.nameInfo.inGameName = name.c_str();
            player.overrideRaceName = races[p % 2];
            player.teamIndex = p;
            player.isNormalPlayer = true;
            player.startingCredits = STARTING_CREDITS;
            PlayerSetupSlot& slot = mini.players.GetSlot(p);
            slot.status = p == 0 && firstIsHuman ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI;
            slot.name = name.c_str();
            slot.teamIndex = p;
            // The slot and the scenario player must name the same race, so both use p % 2.
            slot.actualRace = EntityDefName(races[p % 2]);
        }
        // Needs a multiple of PLAYER_COUNT. With 20 stars each player gets 2; fewer than 10 would
        // give 0 and a division by zero below, and 25 would give star 24 to a player 12 that does
        // not exist.
        const int starsEach = starCount / PLAYER_COUNT;
        const char16_t* types[] = {u"Terran", u"Ice", u"Gas"};
        for (int s = 0; s < starCount; ++s)
        {
            // Even steps around a circle of radius 1500 about (2000, 2000): of 20 stars, star 0
            // stands at (3500, 2000) and star 5 at (2000, 3500).
            const double angle = 6.283185307179586 * double(s) / double(starCount);
            const int x = 2000 + int(std::lround(1500.0 * std::cos(angle)));
            const int y = 2000 + int(std::lround(1500.0 * std::sin(angle)));
            GalaxyScenarioStar& star = scenario.stars.AddNew();
            const std::u16string starName = Name("Star", s);
            star.nameInfo.designName = starName.c_str();
            star.nameInfo.inGameName = starName.c_str();
            star.type = u"Star";
            star.pos = Point(x, y);
            const char16_t* owner = scenario.players[s / starsEach].nameInfo.designName.Get();
            const bool holdsHome = s % starsEach == 0;
            // Counts on through all chains of the star while k restarts with each: lengths 5, 5, 4
            // give indices 0-4, 5-9 and 10-13.
            int index = 0;
            for (size_t c = 0; c < chainLengths.size(); ++c)
            {
                for (int k = 0; k < chainLengths[c]; ++k, ++index)
                {
                    GalaxyScenarioPlanet& planet = star.planets.AddNew();
                    const std::u16string planetName = Name("Planet", s, index);
                    planet.nameInfo.designName = planetName.c_str();
                    planet.nameInfo.inGameName = planetName.c_str();
                    planet.type = types[index % 3];
                    // Chains run side by side to the right of the star: chains 0, 1 and 2 lie at y
                    // - 60, y and y + 60, their first planets at x + 30.
                    planet.pos = Point(x + PLANET_SPACING * (k + 1), y + 2 * PLANET_SPACING * (int(c) - 1));
                    planet.useDefaultTemplate = false;
                    planet.owner = owner;
                    GalaxyScenarioConnection& lane = star.connections.AddNew();
                    // -1 stands for the star itself, so the first planet of a chain hangs on the
                    // star and the others on the planet before them.
                    lane.planetIndexA = k == 0 ? -1 : index - 1;
                    lane.planetIndexB = index;
                    lane.type = PlanetConnectionType::PhaseLane;
                }
            }
            // Takes the index after the last chain planet, 14 by default, and stands left of the
            // star, away from the chains.
            GalaxyScenarioPlanet& loose = star.planets.AddNew();
            const std::u16string looseName = Name("Planet", s, index);
            loose.nameInfo.designName = looseName.c_str();
            loose.nameInfo.inGameName = looseName.c_str();
            loose.type = u"Gas";
            loose.pos = Point(x - 2 * PLANET_SPACING, y);
            loose.useDefaultTemplate = false;
            loose.owner = owner;
            if (holdsHome)
            {
                // With no chain planets, planets[0] is the loose one, and its gas type is replaced
                // here.
                GalaxyScenarioPlanet& home = star.planets[0];
                home.type = u"Terran";
                home.isHomePlanet = true;
            }
        }
        for (int s = 0; s < starCount; ++s)
        {
            for (int other : {s + 1, s + 7})
            {
                // The lane to the next star is made for every s, the one to s + 7 for even s only:
                // 20 stars give 20 + 10 lanes.
                if (other != s + 1 && s % 2 != 0)
                {
                    continue;
                }
                GalaxyScenarioInterStarConnection& lane = scenario.interStarConnections.AddNew();
                lane.starIndexA = s;
                lane.planetIndexA = -1;
                // Closes the ring: of 20 stars, star 19 joins star 0 and star 18 also joins star
                // 5.
                lane.starIndexB = other % starCount;
                lane.planetIndexB = -1;
                lane.type = PlanetConnectionType::PhaseLane;
            }
        }
    }
}
