#pragma once
// A small galaxy for the generator's tests: the game's classes over records
// filled in code (three races "RaceA", "RaceB", "RaceC"; a star type; planet
// types "PlanetTerran" and "PlanetIce" that may be colonised, "PlanetGas"
// that may not; lanes; bonuses, artifacts, a frigate and a module), the
// scenario definitions that name them, and an explicit scenario of two stars
// with three planets each: "StarWest" holds "West0" (home of "PlayerOne"),
// "West1" and "West2"; "StarEast" holds "East0" (home of "PlayerTwo"),
// "East1" (the militia's) and "East2". The definitions add one militia
// player, "Militia" of "RaceC". Slots 0 (Human, "RaceA", team 0) and 1 (AI,
// "RaceB", team 1) play; the others are closed.
//
// A test edits the records, the definitions, the scenario or the setup, then
// starts: the records load, the scenario is saved as "Mini" among the user's
// scenarios (a temporary user folder) and a TestWorld without test players
// is built from the setup.
//
//     MiniGalaxy mini;
//     mini.scenario.stars[1].spawnProbability = 0.0f;
//     ASSERT_TRUE(mini.Start());
//     mini.World().GetStarEntities()->Size();   // 1

#include "Game/Entity/Types/PlanetBonusDef.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioDef.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <memory>
#include <vector>

namespace Kvar::Test
{
    class MiniGalaxy
    {
    public:
        static constexpr const char16_t* SCENARIO_NAME = u"Mini";

        MiniGalaxy();
        ~MiniGalaxy();
        MiniGalaxy(const MiniGalaxy&) = delete;
        MiniGalaxy& operator=(const MiniGalaxy&) = delete;

        // A planet type (its orbit body type of the same name, one null-mesh
        // variant, four stages per upgrade path, three of the artifact level)
        // and a record of it.
        PlanetDef& AddPlanetType(const char16_t* name, bool isColonizable);
        // A planet item type of the design name standing for the definition.
        void AddItemType(const char16_t* designName, const char16_t* entityDefName);

        // The explicit scenario from its file (setup) or, with a random
        // setup, the definitions' random map; false when the generator built
        // nothing. The world, once made, stays until the galaxy goes.
        bool Start() { return Start(setup); }
        bool Start(const GalaxySetup& galaxySetup);
        // What Start does before it makes the world: the records loaded (the
        // first time) and the scenario saved, for a galaxy of another kind.
        void Prepare(const GalaxySetup& galaxySetup);
        // A random map of two stars with up to four players each (a home
        // planet of "Terran" each, rings of "Ice" and "Gas").
        GalaxySetup RandomSetup() const;
        TestWorld& World() { return *m_pWorld; }
        RecordDefinitions& Records() { return m_Records; }

        // The world's players and planets by index and name.
        IPlayer& Player(int index);
        Entity& Planet(const char16_t* name);

        // Made first, gone last (the mesh system lets go after the entities).
        PointMeshFolder meshes;
        GalaxyScenarioDef def;
        GalaxyScenario scenario{&def};
        GalaxySetup setup;
        PlayerSetup players;
        // String-table indices of the names a name-less star or planet takes.
        std::vector<int> starNames{2, 3, 4};
        std::vector<int> planetNames{5, 6, 7, 8, 9, 10, 11, 12};
        PlayerDef* races[3] = {};
        // "PlanetTerran", "PlanetIce", "PlanetGas".
        PlanetDef* planetTypes[3] = {};

    private:
        TempFolder m_UserFolder;
        ScopedEnvironmentVariable m_UserRoot;
        std::unique_ptr<TestStringTable> m_pStrings;
        RecordDefinitions m_Records;
        std::unique_ptr<TestWorld> m_pWorld;
        bool m_IsLoaded = false;
    };
}
