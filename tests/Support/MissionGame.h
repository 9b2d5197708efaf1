#pragma once
// A game of three real players for the mission tests: the eight mission
// classes under their fixed definition names (or, for the tests of the
// mission list and the recruitment rule alone, the attack-planet stand-in
// TestAttackPlanetMission in place of the real attack mission), the real
// fleets and formations, real planets and a star, frigates of the roles
// the missions recruit, a cargo frigate ("FrigateCargo") and a frigate
// factory module. Player 2 is the pirate raider; the normal players
// are enemies of each other. Each player has its missions
// (MissionManagement), which the fixture releases before the game goes.
//
//     MissionGame m;
//     Entity& planet = m.Planet();
//     Entity& ship = m.Ship(u"FrigateColony", 0, &planet);
//     Entity* mission = m.Missions(0).StartBuildMinesMission(&planet);
//
// A test that needs records of its own adds them before the game starts:
//     MissionGame m(MissionGame::AttackClass::Real,
//                   [](RecordDefinitions& records) { records.Add<FrigateDef>(...); });

#include "Game/Player/MissionManagement.h"
#include "Support/MissionRecords.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

namespace Kvar
{
    class Mission_AttackPlanet;
    class PlanetDef;
}

namespace Kvar::Test
{
    class TestAttackPlanetMission;

    class MissionGame
    {
    public:
        static constexpr int PIRATE = 2;

        using AttackClass = MissionAttackClass;

        explicit MissionGame(AttackClass attackClass = AttackClass::Real,
                             const std::function<void(RecordDefinitions&)>& addRecords = nullptr);
        ~MissionGame();

        TestWorld& World() { return game.World(); }
        MissionManagement& Missions(int playerIndex) { return *missions[size_t(playerIndex)]; }

        // A planet ("PlanetA", or a planet record the test added) known to
        // every player, owned by the player (-1: nobody), at x along the
        // galaxy's x axis, under the star when one is given.
        Entity& Planet(int ownerIndex = -1, float x = 0.0f, Entity* star = nullptr,
                       const char16_t* definition = u"PlanetA");
        // A star ("StarA") known to every player.
        Entity& Star();
        // A finished frigate factory ("ModuleFactory") of the planet, built
        // free of cost and slots.
        Entity& FactoryModule(Entity& planet);
        // A frigate of the definition for the player in the well of the body,
        // offset along x from its centre; without a body, in no well (so that
        // joining a roster asks for no route).
        Entity& Ship(const char16_t* definition, int playerIndex, Entity* body = nullptr, float offset = 0.0f);
        // A started attack mission of the player, of the type, at the
        // target, with the priority: the real one, or the stand-in of a game
        // made with it.
        Mission_AttackPlanet& Attack(int playerIndex, Entity* target, AIAttackType::Enum type, float priority);
        TestAttackPlanetMission& StandInAttack(int playerIndex, Entity* target, AIAttackType::Enum type,
                                               float priority);
        // Records for a game that needs capital ships: the capital ship
        // class and its record "CapitalA".
        //     MissionGame m(MissionGame::AttackClass::Real, MissionGame::AddCapitalShipRecords);
        static void AddCapitalShipRecords(RecordDefinitions& records);
        // The planet record "PlanetDefended": one star base and ten mines per
        // player, may be colonised.
        static constexpr const char16_t* DEFENDED_PLANET = u"PlanetDefended";
        static PlanetDef& AddDefendedPlanetRecord(RecordDefinitions& records);
        // The senders, under computer control and knowing the local player,
        // taunt it: their race's lines are the string table's under the
        // word "RACEA" (IDS_TAUNT_RACEA_<type>, read when this is called)
        // and reach World().chatPlayerMessages.
        void HearTaunts(int localPlayerIndex, std::initializer_list<int> senders);

        ReportCapture capture;
        TestPlayerGame game;
        std::array<std::unique_ptr<MissionManagement>, 3> missions;
    };
}
