// The fighter routines: which routine a fighter flies for its squad's order,
// the attack's state families against fighters and ships with the draws
// they take, and a squad told to dock after its carrier is gone.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/AI/FighterAttackRoutine.h"
#include "Game/AI/FighterRoutineSet.h"
#include "Game/AI/OrderAI.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace Kvar::Test
{
    namespace
    {
        // The capture is declared first, so it is built before the world and destroyed after it,
        // and reports made in either phase fall within its lifetime. The planet is a reference
        // into the world, so it has to stay below the world in the member order.
        struct FighterWorld
        {
            FighterWorld() : world(2), planet(world.Create(TestKind::Planet))
            {
                planet.radius = 500.0f;
            }

            // Gives a unit an owner, the shared planet as its parent and a place. The position
            // passed in is an offset from the planet, not a point in the galaxy.
            TestEntity& Make(unsigned kinds, const Vector3& at, int player = 0)
            {
                TestEntity& unit = world.Create(kinds);
                unit.SetPlayerIndex(player, 0);
                unit.SetParent(&planet);
                unit.basis.m_Position = planet.basis.m_Position + at;
                unit.radius = 10.0f;
                return unit;
            }

            ReportCapture capture;
            TestWorld world;
            TestEntity& planet;
        };
    }

    TEST(FighterRoutineSetTest, ADockedFighterLaunchesForEveryOrderButDocking)
    {
        FighterWorld w;
        TestEntity& fighter = w.Make(TestKind::Fighter, Vector3(100.0f, 0.0f, 0.0f));
        fighter.SetIsDocked(true);
        FighterRoutineSet& routines = fighter.GetRoutines();
        // The loop starts at NONE, so a docked fighter without an order is covered too, and it
        // runs to EnumSize, so an order type added to the enum before that is checked without a
        // change here.
        for (int order = Order::NONE; order < Order::EnumSize; ++order)
        {
            Routine* routine = routines.GetRoutineForOrder(order);
            ASSERT_NE(nullptr, routine) << Narrow(Order::ToName(order));
            const bool docking = order == Order::DOCK || order == Order::AUTODOCK;
            // typeid on the dereferenced pointer compares the exact dynamic class, so a class
            // derived from the launch routine would fail. It throws on a null pointer, which is
            // why the assert above comes first.
            EXPECT_EQ(docking ? typeid(FighterDockRoutine) : typeid(FighterLaunchRoutine), typeid(*routine))
                << Narrow(Order::ToName(order));
        }
        // The same routine set has by now been asked about every order, players' orders included.
        // None of them counted, because the fighter was docked throughout.
        EXPECT_TRUE(routines.HasHadNoOrderSinceLaunch());

        // Launched: a player's order ends the forming up, an automatic one does not.
        fighter.SetIsDocked(false);
        // The automatic order has to be tried before the manual one: once the flag is cleared, the
        // check after it could no longer show that an automatic order leaves it alone.
        const Routine* automatic = routines.GetRoutineForOrder(Order::MOVEARBITRARYAUTO);
        EXPECT_EQ(typeid(FighterMoveRoutine), typeid(*automatic));
        EXPECT_TRUE(routines.HasHadNoOrderSinceLaunch());
        const Routine* manual = routines.GetRoutineForOrder(Order::MOVEARBITRARY);
        EXPECT_EQ(typeid(FighterMoveRoutine), typeid(*manual));
        EXPECT_FALSE(routines.HasHadNoOrderSinceLaunch());
        // The fighter was never added to a squad. Once launched it can get null for NONE, while in
        // the loop above it got a routine for every order, so a caller has to allow for null.
        EXPECT_EQ(nullptr, routines.GetRoutineForOrder(Order::NONE)) << "no squad to form up with";
        w.capture.TakeAll();
    }

    TEST(FighterRoutineSetTest, ASquadToldToDockAfterItsCarrierWentIsLaunched)
    {
        FighterWorld w;
        TestEntity& squad = w.Make(TestKind::Squad | TestKind::Orders, Vector3(100.0f, 0.0f, 0.0f));
        squad.PushDockOrder(0);
        // Shows that the order is accepted although no carrier exists. The change to LAUNCH
        // therefore comes from the slow update below and not from the push.
        ASSERT_EQ(Order::DOCK, squad.GetCurrentOrderType());
        squad.GetOrderAI().SlowUpdate();
        EXPECT_EQ(Order::LAUNCH, squad.GetCurrentOrderType());
        w.capture.TakeAll();
    }

    // A unit that attacks like a fighter chases and breaks off against a
    // fighter and makes approaches and attack runs against anything else,
    // switching family as its target changes.
    TEST(FighterAttackRoutineTest, TheAttackStatesFollowTheTargetsKindBothWays)
    {
        ReportCapture capture;
        PointMeshFolder meshes;
        meshes.Add("HullA", {u"Weapon-0", u"Bomb"}, 40.0f);
        RecordDefinitions records;
        records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
        CapitalShipDef& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalStrike");
        def.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
        def.capitalShipDef.NameStringID = u"IDS_CAPITAL_A";
        def.weaponOwnerDef.m_weaponDefs.Add(Gun(40.0f, 1000.0f));
        def.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
        def.shipPhysicsDef.maxSpeedLinear = 500.0f;
        def.shipPhysicsDef.maxAccelerationLinear = 50.0f;
        // This flag gives a capital ship the fighter's attack routine. The unchecked static_cast
        // further down relies on it.
        def.attackerDef.usesFighterAttack = true;
        MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
        mesh.meshName = u"HullA";
        mesh.criteriaType = MeshLevelSourceType::None;
        records.Load();
        capture.TakeAll();
        {
            // The inner scope destroys the world and its ship before the records and meshes they
            // were built from, and lets the last TakeAll collect the reports of that teardown as
            // well.
            TestWorld world(2);
            world.Player(0).enemies = {1};
            world.Player(1).enemies = {0};
            TestEntity& planet = world.Create(TestKind::Planet);
            CapitalShip& ship = world.Create<CapitalShip>(u"CapitalStrike");
            ship.SetPlayerIndex(0, 0);
            ship.SetParent(&planet);
            // No world step runs in this test, so the mesh is chosen by hand.
            ship.GetIChangeMeshCapitalShipPtr()->UpdateMesh(ship);
            auto& attack = static_cast<FighterAttackRoutine&>(*ship.GetOrderAI().GetRoutineForOrder(Order::ATTACK));

            TestEntity& fighter = world.Create(TestKind::Fighter);
            TestEntity& frigate = world.Create(TestKind::Frigate);
            // Both targets share owner, place and radius, so only their kind can account for a
            // change of attack state.
            for (TestEntity* target : {&fighter, &frigate})
            {
                target->SetPlayerIndex(1, 0);
                target->SetParent(&planet);
                target->basis.m_Position = planet.basis.m_Position + Vector3(3000.0f, 0.0f, 0.0f);
                target->radius = 10.0f;
            }

            // Against a fighter: from the approach to the chase, one draw for its offset.
            ship.SetTauntTarget(&fighter);
            ASSERT_EQ(&fighter, ship.GetMainTarget());
            // A copy taken before Start: drawing from it leaves the game's own stream where it is.
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            attack.Start();
            EXPECT_EQ(FighterAttackRoutine::DogfightChase, attack.GetState());
            // Skips the one draw Start should have taken. If the stream would give a, b, c, both
            // sides now give b; with no draw the game's side would give a, with two it would give
            // c.
            expected.NextUnit();
            EXPECT_EQ(expected.NextUnit(), RandomStream(g_Core.GetDeterministicRandomStream()).NextUnit());
            const IMove::MoveSegment* chase = ship.IMove::GetFirstMoveSegment();
            ASSERT_NE(nullptr, chase);
            EXPECT_TRUE(chase->m_goToMovingPosition);
            EXPECT_EQ(&fighter, chase->m_target);

            // Against a ship: back to the approach, which takes no draw.
            ship.SetTauntTarget(&frigate);
            ASSERT_EQ(&frigate, ship.GetMainTarget());
            const RandomStream before = g_Core.GetDeterministicRandomStream();
            // A step of zero seconds, so the change of family comes from the new target and not
            // from time passing.
            attack.Run(0.0f);
            EXPECT_EQ(FighterAttackRoutine::Approach, attack.GetState());
            EXPECT_EQ(RandomStream(before).NextUnit(), RandomStream(g_Core.GetDeterministicRandomStream()).NextUnit());
            const IMove::MoveSegment* approach = ship.IMove::GetFirstMoveSegment();
            ASSERT_NE(nullptr, approach);
            EXPECT_TRUE(approach->m_goThruPosition);
            EXPECT_EQ(&frigate, approach->m_target);

            // And to a fighter again: the chase.
            ship.SetTauntTarget(&fighter);
            attack.Run(0.0f);
            EXPECT_EQ(FighterAttackRoutine::DogfightChase, attack.GetState());
            ship.ClearOrders(true);
        }
        capture.TakeAll();
    }

    // The routines' keys carry the dogfight across a save; which routine
    // flies is not saved and is chosen again on the next update.
    TEST(FighterRoutineSetTest, AFighterMidDogfightSavesLoadsAndSavesIdenticallyAndChoosesItsRoutineAgain)
    {
        CombatDefinitions definitions;
        definitions.Load();
        // Declared before the world because the fighter keeps a plain pointer to this mesh, which
        // therefore has to outlive it.
        PointsMesh points = PointsMesh::Front(1);
        FighterWorld w;
        w.world.Player(0).enemies = {1};
        w.world.Player(1).enemies = {0};
        constexpr unsigned FIGHTER = TestKind::Fighter | TestKind::Armed | TestKind::Move | TestKind::Damage |
                                     TestKind::Buffs | TestKind::Mesh;
        TestEntity& squad = w.Make(TestKind::Squad | TestKind::Parent | TestKind::Orders, Vector3(100.0f, 0.0f, 0.0f));
        TestEntity& fighter = w.Make(FIGHTER, Vector3(100.0f, 0.0f, 0.0f));
        squad.AddFighter(&fighter);
        TestEntity& enemy = w.Make(TestKind::Fighter | TestKind::Damage | TestKind::Buffs,
                                   Vector3(2000.0f, 0.0f, 0.0f), 1);
        for (TestEntity* unit : {&fighter, &enemy})
        {
            unit->baseMaxHullPoints = 100.0f;
            unit->SetCurrentHullPoints(100.0f);
        }
        fighter.weaponOwnerDefinition.m_weaponDefs.Add(Gun(40.0f, 1000.0f));
        fighter.weaponOwnerDefinition.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
        fighter.hasMesh = true;
        fighter.currentMesh = &points.mesh;
        // Comes after the weapon definitions, the target count and the mesh have been set, since
        // the weapons are built from them.
        fighter.CreateWeapons();
        squad.PushAttackOrder(&enemy, 0);
        ASSERT_EQ(Order::ATTACK, squad.GetCurrentOrderType());
        fighter.SetTauntTarget(&enemy);
        ASSERT_EQ(&enemy, fighter.GetMainTarget());
        // A docked fighter would be handed the launch routine for this order instead of the
        // attack.
        ASSERT_FALSE(fighter.IsDocked());
        FighterRoutineSet& routines = fighter.GetRoutines();
        routines.GetRoutineForOrder(Order::ATTACK)->Start();
        // Pins the state before saving, so that finding the same state after the load means
        // something.
        ASSERT_EQ(FighterAttackRoutine::DogfightChase, routines.GetAttackRoutine().GetState());

        ExpectSaveLoadSave(w.world);

        TestWorld loaded(2);
        ReadArchiveFile(WriteArchiveFile(w.world, u"world", ArchiveForm::Binary, true), loaded, u"world", true);
        // The loaded fighter is a different object, so it is found by its ID. The cast yields null
        // both for a missing entity and for one of another type, and one assert covers both.
        auto* again = dynamic_cast<TestEntity*>(loaded.Find(fighter.GetEntityID()));
        ASSERT_NE(nullptr, again);
        FighterRoutineSet& loadedRoutines = again->GetRoutines();
        EXPECT_EQ(nullptr, loadedRoutines.GetCurrentRoutine());
        // Nothing has started a routine in the loaded world, so this state can only have come from
        // the archive.
        EXPECT_EQ(FighterAttackRoutine::DogfightChase, loadedRoutines.GetAttackRoutine().GetState());
        loadedRoutines.Update();
        // Compares addresses: the update has to pick the set's own attack routine, the very object
        // that holds the restored state.
        EXPECT_EQ(&loadedRoutines.GetAttackRoutine(), loadedRoutines.GetCurrentRoutine());
        w.capture.TakeAll();
    }
}
