// The entity card of the hover card, which the detail window refills every
// frame while the cursor rests on a unit: a capital ship of the local player
// with a gun and twenty queued attack orders, measured and then drawn.
//  - BM_EntityCardBothPasses: both passes of the ship's card.
//    Target (Release): under 100 microseconds. The counter "allocations" is
//    the heap allocations of all the frames after the first: it must stay 0.

#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Support/AllocationCount.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Sets up a two-player world in which one capital ship has attack orders against a row of
        // enemies, then times how long its info card takes to fill. The definitions are
        // registered, filled in and loaded before the world creates ships from them. One lambda
        // builds the ships, and another produces a frame from two separate cards: one that only
        // measures and one that draws. An untimed frame runs before the allocation count is taken,
        // and the world goes before the string cache is cleared.
        constexpr int QUEUED_ORDER_COUNT = 20;

        void BM_EntityCardBothPasses(benchmark::State& state)
        {
            // Declared first, so it is destroyed last and is in place while everything below is
            // set up and taken down.
            Test::ReportCapture capture;
            Test::TestStringTable strings({
                {"IDS_INFOCARD_ENTITYLEVEL", "Level %d"},
                {"IDS_CLASSDESCRIPTOR", "class"},
                {"IDS_CAPITAL", "Bench Cruiser"},
                {"IDS_WEAPONCLASSTYPE_GAUSS", "Gauss"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPTYPE", "Type *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_HULL", "Hull *VALUE0* / *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_SHIELDS", "Shields *VALUE0* / *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_ARMOR", "Armor *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPEXPERIENCE", "Experience *VALUE0* / *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPCULTUREPROTECTRATE", "Culture *VALUE0"},
                {"IDS_INFOCARD_SQUADOWNER_COMMANDPOINTS", "Squads *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPABILITYPOINTDETAILSHEADER", "Abilities *VALUE0"},
                {"IDS_INFOCARD_WEAPONNAMEANDDPS", "*VALUE0*: *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_ORDERATTACK", "*VALUE0*Attack *VALUE1* *VALUE2"},
                {"IDS_INFOCARD_STRINGINFO_QUEUEDORDERATTACK", "then attack *VALUE0* *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_ORDERITEMOVERFLOW", "more"},
            });
            Test::TestTextMeasurer measurer(7, 14);
            Test::PointMeshFolder meshes;
            Test::RecordDefinitions records;
            records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
            records.Register<Weapon, WeaponDef>(EntityType::Weapon);
            records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
            // The definition below names this mesh in its mesh entry, so the two names must stay
            // the same.
            meshes.Add("HullA", {u"Weapon-0"}, 40.0f);
            CapitalShipDef& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
            def.weaponOwnerDef.m_weaponDefs.Add(Test::Gun(40.0f, 5000.0f));
            def.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
            def.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
            def.capitalShipDef.MaxShieldPoints.StartValue = 100.0f;
            def.capitalShipDef.NameStringID = u"IDS_CAPITAL";
            def.shipPhysicsDef.maxSpeedLinear = 500.0f;
            def.shipPhysicsDef.maxAccelerationLinear = 50.0f;
            MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
            mesh.meshName = u"HullA";
            mesh.criteriaType = MeshLevelSourceType::None;
            // Comes after the last change to the definitions and before the world creates a ship
            // from them.
            records.Load();
            // Held by pointer so that the world can be destroyed at a chosen point below, ahead of
            // the cache and the captured reports.
            auto world = std::make_unique<Test::TestWorld>(2);
            world->localPlayerIndex = 0;
            // Each player keeps its own list of enemies, so the hostility is entered on both
            // sides.
            world->Player(0).enemies = {1};
            world->Player(1).enemies = {0};
            Test::TestEntity& planet = world->Create(Test::TestKind::Planet);
            planet.radius = 500.0f;
            // Both sides use the same definition and the same planet. The owner and the parent are
            // set before FinishNewShip, which therefore sees a placed ship.
            const auto make = [&](int player) -> CapitalShip& {
                CapitalShip& ship = world->Create<CapitalShip>(u"CapitalA");
                ship.SetPlayerIndex(player, 0);
                ship.SetParent(&planet);
                ship.FinishNewShip();
                return ship;
            };
            CapitalShip& ship = make(0);
            // The bound is inclusive: with a count of 20 the loop runs 21 times. Pass 0 pushes the
            // first order with false and 0, and passes 1 to 20 push the queued ones with true and
            // 2.
            for (int i = 0; i <= QUEUED_ORDER_COUNT; ++i)
            {
                IOrder::OrderSegment segment;
                segment.m_owner = &ship;
                segment.m_order = Order::ATTACK;
                // Each order gets a newly made enemy, so no two orders share a target. The world
                // owns the ships, and the pointers hold as long as it lives.
                segment.m_target = &make(1);
                ship.GetIOrderPtr()->PushNewOrder(segment, i > 0, i > 0 ? 2 : 0);
            }

            InfoCardDef cardDef;
            cardDef.fontDefault = FontID::InfoCardStandard;
            cardDef.fontEntityName = FontID::EntityName;
            cardDef.categoryGapHeight = 6;
            // Far below the 21 orders pushed above, so the order list is longer than this limit.
            cardDef.maxIndividualOrderItems = 4;
            // Both cards are built anew for each frame and differ in position and in the flag that
            // turns drawing on. The drawing pass does not take the measured size; only its own
            // result is returned.
            const auto frame = [&] {
                Point measured;
                InfoCard measuring(cardDef, Point(), 1.0f, false, measured);
                EntityInfoCard(measuring, nullptr, ship, false, -1, -1).Fill();
                Point drawn;
                InfoCard drawing(cardDef, Point(600, 300), 1.0f, true, drawn);
                EntityInfoCard(drawing, nullptr, ship, false, -1, -1).Fill();
                // Flushing here counts the painter's work in the frame and keeps it from piling up
                // over the iterations.
                g_WindowPainter.Flush();
                return drawn;
            };
            frame();
            const long long before = Bench::GetAllocationCount();
            for (auto _ : state)
            {
                benchmark::DoNotOptimize(frame());
            }
            // This is a total, not a mean: one allocation a frame over 1,000 frames would show as
            // 1000. It is read before the teardown, whose work must not count.
            state.counters["allocations"] = double(Bench::GetAllocationCount() - before);
            world.reset();
            InfoCardStringInfo::ClearCache();
            // Taken last, so that reports made while the world was released are collected too.
            capture.TakeAll();
        }
        BENCHMARK(BM_EntityCardBothPasses)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
