// The empire window's tree, rebuilt every tick: 50 planets of the local
// player, pinned, as top-level entries, with 2,000 listed frigates among
// them (40 a planet, of four definitions, so the stacks of at most ten form
// four groups a planet), stacking on, the game's own classes.
//  - BM_EmpireWindowRebuild: EmpireWindow::Rebuild (clear, roots, children,
//    stacks, sort and fix-up, rows with their group nodes, layout).
//    Target (Release): under 1 ms. The counter "allocations" is the heap
//    allocations of all the rebuilds after the first, which fills the node
//    pool: it must stay 0 (the lists take pooled nodes).

#include "Engine/Core/Settings.h"
#include "Game/Entity/Types/EmpireWindowNode.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/Entity/Types/RealUnitRecords.h"
#include "Support/AllocationCount.h"
#include "Support/ScopedSettings.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int PLANET_COUNT = 50;
        constexpr int SHIPS_PER_PLANET = 40;
        constexpr const char16_t* FRIGATES[] = {u"FrigateA", u"FrigateB", u"FrigateC", u"FrigateD"};

        void BM_EmpireWindowRebuild(benchmark::State& state)
        {
            Test::ScopedSettings settings({Settings::Index::IsEmpireWindowStacked});
            g_Settings.SetBool(Settings::Index::IsEmpireWindowStacked, true);
            Test::TestPlayerGame game;
            Test::RecordDefinitions& records = game.Records();
            records.Register<Frigate, FrigateDef>(EntityType::Frigate);
            records.Register<Planet, PlanetDef>(EntityType::Planet);
            records.Register<Star, StarDef>(EntityType::Star);
            records.Register<EmpireWindowNode, EmpireWindowNodeDef>(EntityType::EmpireWindowNode);
            records.Add<StarDef>(EntityType::Star, u"StarA");
            records.Add<PlanetDef>(EntityType::Planet, u"PlanetA").planetDef.meshInfos[0].nullMeshRadius = 5.0f;
            records.Add<EmpireWindowNodeDef>(EntityType::EmpireWindowNode, u"EmpireWindowNode");
            for (const char16_t* name : FRIGATES)
            {
                Test::AddPlainFrigate(records, name, FrigateRoleType::Scout);
            }
            game.Start(2);
            Test::TestWorld& world = game.World();
            world.localPlayerIndex = 0;
            world.isFullVisibilityEnabled = true;

            EmpireWindow window;
            EmpireWindowDef& def = window.GetDef();
            def.width = 220;
            def.maxRowIconCount = 6;
            def.rowHeight = 24;
            def.rowScrollBarUnitHeight = 10;
            def.scrollBarOffsetFromTop = 28;
            def.iconSize = Point(20, 20);
            window.SetArea(Rectangle(0, 0, 1024, 768));
            Star& star = world.Create<Star>(u"StarA");
            for (int p = 0; p < PLANET_COUNT; ++p)
            {
                Planet& planet = world.Create<Planet>(u"PlanetA");
                planet.SetParent(&star);
                planet.SetPlayerIndex(0, 0);
                window.SetEntityPinned(planet, true);
                for (int s = 0; s < SHIPS_PER_PLANET; ++s)
                {
                    Frigate& ship = world.Create<Frigate>(FRIGATES[s % 4]);
                    ship.SetPlayerIndex(0, 0);
                    ship.SetParent(&planet);
                }
            }
            window.Rebuild();
            const long long before = Bench::GetAllocationCount();
            for (auto _ : state)
            {
                window.Rebuild();
                benchmark::DoNotOptimize(window.GetRowCount());
            }
            state.counters["allocations"] = double(Bench::GetAllocationCount() - before);
            state.counters["rows"] = double(window.GetRowCount());
            state.counters["nodes"] = double(window.GetNodeCount());
            window.UnpinAll();
            window.ClearTree();
        }
        BENCHMARK(BM_EmpireWindowRebuild)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
