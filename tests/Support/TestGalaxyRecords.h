#pragma once
// The records of the real-galaxy scenes (TestGalaxy), loaded as g_EntitySystem
// while the object lives, each over the game's own class: the race "RaceA"
// with its research subject "SubjectA" (two levels, one second each), the
// star "StarA", the planet "PlanetA" (one infrastructure stage: health up
// to 1000; a new planet has none), the frigate "FrigateA" (100 hull points,
// no supply), the frigates "FrigateB" and "FrigateC" (supply 3 and
// 1), the buffs "BuffA" (+50 maximum hull points) and "BuffSensorA" (a
// proxy sensor for the player that applies it) and the cannon shell
// "ShellA", the lane "PlanetConnection", the fleets and formations the
// missions form ("Fleet", "Formation") and the computer players'
// attack-planet and raid missions ("MissionAttackPlanet", "MissionRaid").
// Construct it before the galaxy, whose pool is sized for the classes
// registered.
//
// AddPlayers makes the normal players of RaceA in AI slots, each with its
// research subjects and researching SubjectA (and, when asked, players of
// index 10 and up); Place makes an entity at a
// position and PlaceFrigate a new ship of the player, as a factory finishes
// one (each registered at the next flush). AddExploredLane joins two orbit
// bodies with a phase lane, as the generator does, both ends explored by
// the players named (a route between planets needs no research):
//
//     TestGalaxyRecords::AddExploredLane(galaxy, home, neighbour, {0, 1});

#include "Support/RecordDefinitions.h"

#include <vector>

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class PlayerSystem;
}

namespace Kvar::Test
{
    class ReportCapture;
    class TestGalaxy;

    class TestGalaxyRecords
    {
    public:
        TestGalaxyRecords();

        // otherCount players of RaceA with indices 10 and up join as the
        // generator's other players do.
        static void AddPlayers(TestGalaxy& galaxy, int count, int otherCount = 0);
        // The first step of AddPlayers alone, for any galaxy's players: the
        // normal players 0 to count - 1 of RaceA in AI slots, not yet told
        // they are all made.
        static void CreateComputerPlayers(PlayerSystem& players, int count);
        static Entity& Place(TestGalaxy& galaxy, const char16_t* definitionName, const GalaxyPosition& position);
        static Entity& PlaceFrigate(TestGalaxy& galaxy, int playerIndex, const GalaxyPosition& position);
        // The small game the saved-game and record tests play: two players,
        // "StarA" at x 100, "PlanetA" at x 300 and four frigates at x 0, 10,
        // 20 and 30 of players 0, 1, 0 and 1, all registered.
        static void PlaceSmallGame(TestGalaxy& galaxy);
        static void AddExploredLane(TestGalaxy& galaxy, Entity& a, Entity& b, const std::vector<int>& explorers);
        // The records' entities have no meshes and say so as they register;
        // takes the reports and fails the test on any other.
        static void TakeMeshReports(ReportCapture& capture);

    private:
        RecordDefinitions m_Records;
    };
}
