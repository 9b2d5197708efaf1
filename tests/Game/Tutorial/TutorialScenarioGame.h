#pragma once
// A tutorial game as the front end starts one: the tutorial's own setup
// (GalaxyTutorial::GetTutorialSetup) names its built-in scenario, which the
// galaxy generator reads from the hand-written files under
// tests/Game/Tutorial/Fixtures ("galaxy.manifest" and "Galaxy/Tutorial-*.galaxy")
// into a real galaxy of the game's classes. The definitions the scripts name
// are records filled here: the planet types "PlanetTerranHome",
// "PlanetTerran", "PlanetAsteroid", "PlanetVolcanic", "PlanetDesert" and
// "PlanetIce"; the frigates "FrigateTechLight", "FrigateTechHeavy",
// "FrigateTechScout", "FrigateTechSiege" and "FrigateTechModuleConstructor";
// the capital ship "CAPITALSHIP_TECHCOLONY" with its ability
// "AbilityTechCapitalShipColonize" and a squad type; the modules the scripts
// look for (a frigate factory, a metal extractor, a gauss defence and the
// roles the scripts count: combat lab, trade port, refinery, culture); the
// research subject "RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH".
//
// Every scenario has three normal players: the human "PlayerHuman" (player
// 0, the local player), "PlayerRed" (1) at "Volcanic-0" and "PlayerBlue" (2)
// at "Ice-0"; the scripts' own planets and the units they start with are in
// each file.
//
//     TutorialScenarioGame game(GalaxyTutorialType::BasicGameplay);
//     game.Tutorial().GetStateCount();   // 94
//     game.Tick();                        // the tutorial, then the world

#include "Game/Tutorial/GalaxyTutorialType.h"
#include "Support/FakeClock.h"
#include "Support/MiniGalaxy.h"
#include "TutorialViewRecorder.h"

namespace Kvar
{
    class Entity;
    class GalaxyTutorial;
}

namespace Kvar::Test
{
    class TutorialScenarioGame
    {
    public:
        static constexpr int LOCAL_PLAYER = 0;

        // Builds the galaxy of the type's scenario and starts its tutorial
        // (which shows its first step).
        explicit TutorialScenarioGame(GalaxyTutorialType::Enum type);
        ~TutorialScenarioGame();
        TutorialScenarioGame(const TutorialScenarioGame&) = delete;
        TutorialScenarioGame& operator=(const TutorialScenarioGame&) = delete;

        // False when the scenario could not be had.
        bool IsBuilt() const { return m_IsBuilt; }
        TestWorld& World() { return mini.World(); }
        GalaxyTutorial& Tutorial();

        // One simulation tick in the game's order: the tutorial step, then
        // the galaxy's tick; real time runs along with game time.
        void Tick();
        int GetTickCount() const { return m_TickCount; }
        // The planet of the scenario's design name (NULL without one), and
        // the first entity of the definition that the player owns (NULL).
        Entity* Planet(const char16_t* designName);
        Entity* Owned(const char16_t* definition, int playerIndex = LOCAL_PLAYER);
        // The definition of the scenario's module of the role (NULL for none).
        static const char16_t* ModuleOfRole(int role);

        FakeClock clock;
        MiniGalaxy mini;
        TutorialViewRecorder view;

    private:
        void AddRecords();

        bool m_IsBuilt = false;
        int m_TickCount = 0;
    };
}
