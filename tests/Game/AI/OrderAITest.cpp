// The unit routines and the order AI on real capital ships: the routine
// life cycle, which routine carries out which order, popping a finished
// order, clearing, the attack and bombing geometry, the leash, the use of an
// ability the unit does not hold, and the saved keys.

#include "Game/AI/FighterAttackRoutine.h"
#include "Game/AI/OrderAI.h"
#include "Game/AI/Routine.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"

#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The fixture's gun gets this range and the attack test derives its figures from it: half
        // is 2500 and nine tenths is 4500. Targets placed at 8000 are therefore out of range for a
        // ship at the planet's centre.
        constexpr float GUN_RANGE = 5000.0f;

        // A routine that counts its steps, for the base's life cycle.
        class CountingRoutine final : public Routine
        {
        public:
            // There is no owner, so the life cycle has to work without one. An override added here
            // must not use GetOwner().
            CountingRoutine() : Routine(nullptr) {}
            void Update(float) override { ++updates; }
            void OnStart() override { ++starts; }
            void OnFinish() override { ++finishes; }

            int updates = 0;
            int starts = 0;
            int finishes = 0;
        };

        // The order AI's keys as a record of their own, for the saved form.
        class OrderAIRecord final : public Archivable
        {
        public:
            // Keeps only a reference, so the ship that holds the order AI must outlive the record.
            explicit OrderAIRecord(OrderAI& ai) : m_ai(ai) {}
            // Load and Save are wrapped because the text writer and the round-trip helper work on
            // an Archivable. The record adds no keys of its own.
            void Read(Archive& archive) override { m_ai.Load(archive); }
            void Write(Archive& archive) override { m_ai.Save(archive); }

        private:
            OrderAI& m_ai;
        };

        // Capital ships of player 0 with a gun of range 5000 and bombs
        // ("CapitalA", and "CapitalStrike" whose attacks fly like a
        // fighter's) at a planet of player 1, in a world of two players.
        class OrderAITest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The entity type must be tied to its entity and definition classes before
                // definitions of that type are added below.
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                // The definitions below refer to this mesh by name, so the name here and their
                // meshName must stay the same.
                meshes.Add("HullA", {u"Weapon-0", u"Bomb"}, 40.0f);
                for (const char16_t* name : {u"CapitalA", u"CapitalStrike"})
                {
                    CapitalShipDef& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, name);
                    def.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                    def.capitalShipDef.NameStringID = u"IDS_CAPITAL_A";
                    def.weaponOwnerDef.m_weaponDefs.Add(Gun(40.0f, GUN_RANGE));
                    def.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
                    def.shipPhysicsDef.maxSpeedLinear = 500.0f;
                    def.shipPhysicsDef.maxAccelerationLinear = 50.0f;
                    def.shipPhysicsDef.maxDecelerationLinear = 50.0f;
                    def.shipPhysicsDef.maxAccelerationAngular = 2.0f;
                    def.shipPhysicsDef.maxDecelerationAngular = 2.0f;
                    def.bombPlanetDef.canBomb = true;
                    def.bombPlanetDef.baseRange = 2000.0f;
                    def.bombPlanetDef.bombingFreqTime = 1.0f;
                    // Index 7 is the first letter after "Capital": 'A' leaves the flag off, 'S' of
                    // "CapitalStrike" turns it on. Renaming either ship changes which attack
                    // routine it gets.
                    def.attackerDef.usesFighterAttack = name[7] == u'S';
                    MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
                    mesh.meshName = u"HullA";
                    mesh.criteriaType = MeshLevelSourceType::None;
                }
                // Two abilities to learn, the second the ultimate one or not.
                records.Register<Ability, AbilityDef>(EntityType::Ability);
                // The weapons an escort fires with.
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                for (const char16_t* name : {u"AbilityPlain", u"AbilityOther", u"AbilityUltimate"})
                {
                    IAbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, name).abilityDef;
                    ability.m_levelSourceType = LevelSourceType::Intrinsic;
                    ability.m_maxNumLevels = 3;
                    // Index 7 is the first letter after "Ability", so only "AbilityUltimate" is
                    // marked. "AbilityPlain" gives 'P' and "AbilityOther" gives 'O'.
                    ability.m_isUltimateAbility = name[7] == u'U';
                }
                for (const char16_t* name : {u"CapitalLearner", u"CapitalLearnerUltimate"})
                {
                    CapitalShipDef& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, name);
                    def.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                    def.shipPhysicsDef.maxAccelerationLinear = 10.0f;
                    def.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                    def.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityPlain");
                    // "CapitalLearner" has 14 letters, so index 14 is its terminating null, which
                    // may still be read, and the plain ability is taken. In
                    // "CapitalLearnerUltimate" the same index is 'U'. A shorter ship name in this
                    // loop would read past its end.
                    def.abilityContainerDef.abilities[1] =
                        EntityDefName(name[14] == u'U' ? u"AbilityUltimate" : u"AbilityOther");
                    MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
                    mesh.meshName = u"HullA";
                    mesh.criteriaType = MeshLevelSourceType::None;
                }
                // Loading comes after every definition has been filled in and before the world
                // creates entities from them. What loading reports is dropped on the next line, so
                // that a test sees only its own reports.
                records.Load();
                capture.TakeAll();
                world = std::make_unique<TestWorld>(2);
                // The world owns the planet. This pointer is good only until TearDown resets the
                // world.
                planet = &world->Create(TestKind::Planet);
                planet->radius = 500.0f;
                planet->SetPlayerIndex(1, 0);
                // Player 0 sees the planet, and so knows whose it is; the two are enemies.
                world->Player(0).scriptsDetection = true;
                // Enmity is set on both sides, each player listing the other's index. Bombing
                // needs player 0 to be hostile to the planet's owner, which is why tests that want
                // no bombing hand the planet to player 0.
                world->Player(0).enemies = {1};
                world->Player(1).enemies = {0};
            }

            void TearDown() override
            {
                // The world goes first, while the definitions and meshes its ships use still
                // exist. Reports raised by its destruction are then dropped by the call below.
                world.reset();
                capture.TakeAll();
            }

            // The position is an offset from the planet's centre, not from its surface: with a
            // radius of 500, an offset of 1000 stands 500 above the ground. The ship belongs to
            // player 0 and starts without orders.
            CapitalShip& MakeShip(const Vector3& at, const char16_t* name = u"CapitalA")
            {
                CapitalShip& ship = world->Create<CapitalShip>(name);
                ship.SetPlayerIndex(0, 0);
                ship.SetParent(planet);
                ship.GetModifiableBasis().m_Position = planet->basis.m_Position + at;
                // The capital ship step binds the mesh, which gives the ship its size.
                ship.GetIChangeMeshCapitalShipPtr()->UpdateMesh(ship);
                return ship;
            }

            // A unit of player 1 in the well; with a move queue or without.
            TestEntity& MakeTarget(const Vector3& at, unsigned kinds)
            {
                // The kinds are added to the frigate flag. Passing 0 gives a target without a move
                // queue, and TestKind::Move gives one that the attack routine treats as able to
                // move.
                TestEntity& target = world->Create(TestKind::Frigate | kinds);
                target.SetPlayerIndex(1, 0);
                target.SetParent(planet);
                target.basis.m_Position = planet->basis.m_Position + at;
                target.radius = 20.0f;
                return target;
            }

            // Returns the ship's own front segment, so read it before anything changes the move
            // queue. On an empty queue the test is marked as failed and a default segment is
            // returned, which lets the caller go on without dereferencing null.
            static const IMove::MoveSegment& FrontMove(CapitalShip& ship)
            {
                const IMove::MoveSegment* front = ship.IMove::GetFirstMoveSegment();
                EXPECT_NE(nullptr, front);
                static const IMove::MoveSegment none;
                return front != nullptr ? *front : none;
            }

            ReportCapture capture;
            PointMeshFolder meshes;
            RecordDefinitions records;
            // Declared after the records and meshes so that it is destroyed before them, even if
            // TearDown has not reset it.
            std::unique_ptr<TestWorld> world;
            TestEntity* planet = nullptr;
        };
    }

    TEST(RoutineTest, AStartedRoutineRunsUntilItFinishesAndFinishesOnce)
    {
        ReportCapture capture;
        CountingRoutine routine;
        // A routine counts as done before its first start. The checksum follows that flag: 1 while
        // done, 0 while running.
        EXPECT_TRUE(routine.IsDone());
        EXPECT_EQ(1u, routine.GetCheckSum());

        // Starting a running routine starts it again.
        routine.Start();
        // No Finish comes between the two starts, so OnStart runs twice while OnFinish has not run
        // at all. A routine's OnStart must therefore cope with state left by an earlier start.
        routine.Start();
        EXPECT_EQ(2, routine.starts);
        EXPECT_FALSE(routine.IsDone());
        routine.Run(0.0f);
        EXPECT_EQ(1, routine.updates);
        EXPECT_EQ(0u, routine.GetCheckSum());

        routine.Finish();
        // The second call finds the routine done already and must not run OnFinish again, so the
        // count stays at 1.
        routine.Finish();
        EXPECT_EQ(1, routine.finishes);

        // A done routine is not stepped.
        routine.Run(0.0f);
        EXPECT_EQ(1, routine.updates);
        // One report is expected from the whole sequence. Its condition fails only on a done
        // routine, so the second Start, made while the routine was running, cannot be its source.
        capture.Expect({u"!isDone"});
    }

    TEST_F(OrderAITest, EachOrderIsCarriedOutByItsRoutine)
    {
        CapitalShip& ship = MakeShip(Vector3(1000.0f, 0.0f, 0.0f));
        CapitalShip& strike = MakeShip(Vector3(1200.0f, 0.0f, 0.0f), u"CapitalStrike");
        OrderAI& ai = ship.GetOrderAI();
        struct Case
        {
            // A null routine means that the order is expected to have none. Type infos cannot be
            // copied, so the table holds pointers to them.
            Order::Enum order;
            const std::type_info* routine;
        };
        const std::vector<Case> cases = {
            {Order::NONE, nullptr},
            {Order::DOCK, nullptr},
            {Order::AUTODOCK, nullptr},
            {Order::LAUNCH, nullptr},
            {Order::ATTACK, &typeid(Routine_CapitalShip_AttackTarget)},
            {Order::ATTACKAUTO, &typeid(Routine_CapitalShip_AttackTarget)},
            {Order::BOMB, &typeid(Routine_CapitalShip_BombPlanet)},
            {Order::BOMBAUTO, &typeid(Routine_CapitalShip_BombPlanet)},
            {Order::EXPLORE, &typeid(Routine_CapitalShip_Explore)},
            {Order::MOVETOLERANCE, &typeid(Routine_MoveToTarget)},
            {Order::MOVEARBITRARY, &typeid(Routine_MoveToTarget)},
            {Order::MOVEARBITRARYAUTO, &typeid(Routine_MoveToTarget)},
            {Order::FORCEHYPERSPACE, &typeid(Routine_MoveToTarget)},
            {Order::EXITGRAVITYWELL, &typeid(Routine_MoveToTarget)},
            {Order::Retreat, &typeid(Routine_MoveToTarget)},
            {Order::USETARGETABILITY, &typeid(Routine_CapitalShip_UseTargetAbility)},
            {Order::USETARGETABILITYAUTO, &typeid(Routine_CapitalShip_UseTargetAbility)},
            {Order::ENVOYESPIONAGE, &typeid(Routine_EnvoyEspionage)},
        };
        for (const Case& c : cases)
        {
            // This only looks the routine up. No order is pushed and nothing is started, so one
            // ship can serve the whole table.
            Routine* routine = ai.GetRoutineForOrder(c.order);
            if (c.routine == nullptr)
            {
                EXPECT_EQ(nullptr, routine) << Narrow(Order::ToName(c.order));
                continue;
            }
            ASSERT_NE(nullptr, routine) << Narrow(Order::ToName(c.order));
            // The typeid of the dereferenced pointer is the dynamic type, so the match is exact
            // and a class derived from the expected one would fail. The null check above matters
            // too, as typeid throws on a dereferenced null pointer.
            EXPECT_EQ(*c.routine, typeid(*routine)) << Narrow(Order::ToName(c.order));
            EXPECT_EQ(&ship, routine->GetOwner());
        }
        // An attacker that flies like a fighter attacks with the fighter routine.
        for (Order::Enum order : {Order::ATTACK, Order::ATTACKAUTO})
        {
            // This ship's definition differs from the other's only in its name and
            // usesFighterAttack, so that flag alone accounts for the different routine.
            Routine* routine = strike.GetOrderAI().GetRoutineForOrder(order);
            ASSERT_NE(nullptr, routine);
            EXPECT_EQ(typeid(FighterAttackRoutine), typeid(*routine));
        }
        // An order the table does not know runs nothing.
        EXPECT_EQ(nullptr, ai.GetRoutineForOrder(Order::ENVOYESPIONAGE + 1));
        // The one report comes from the unknown order. NONE, DOCK, AUTODOCK and LAUNCH also give
        // null, but without a report, so having no routine is normal for them.
        capture.Expect({u"false"});
    }

    TEST_F(OrderAITest, AFinishedOrderIsPoppedAndTheNextOrderStartsItsRoutineWhileAClearFinishesThemAll)
    {
        CapitalShip& ship = MakeShip(Vector3(1000.0f, 0.0f, 0.0f));
        OrderAI& ai = ship.GetOrderAI();
        // Both orders below are carried out by this same routine object. That is why IsDone can
        // turn true for the first order and false again for the second.
        Routine& move = *ai.GetRoutineForOrder(Order::MOVEARBITRARY);
        ship.PushMoveArbitraryOrder(Vector3(2000.0f, 0.0f, 0.0f), planet, 0);
        ship.PushMoveArbitraryOrder(Vector3(3000.0f, 0.0f, 0.0f), planet, 2);
        ASSERT_EQ(2, ship.GetOrderCount());
        // Pushing the first order has started its routine already, before any update has run.
        EXPECT_FALSE(move.IsDone());

        // The move ends: the routine finishes on its step and the order
        // leaves the queue on the next, starting the second order's move.
        ship.IMove::Stop();
        // This update only lets the routine notice that its moves are gone. The order stays in the
        // queue, so the count is still 2.
        ai.FastUpdate(0.0f);
        EXPECT_TRUE(move.IsDone());
        EXPECT_EQ(2, ship.GetOrderCount());
        // Now the done routine's order is popped, leaving 1, and the same update starts the
        // routine for the next order. The new move segment below shows that the start really
        // queued a move.
        ai.FastUpdate(0.0f);
        EXPECT_EQ(1, ship.GetOrderCount());
        EXPECT_FALSE(move.IsDone());
        EXPECT_TRUE(ship.IMove::HasMoveSegments());

        // Clearing finishes every routine at once.
        ship.GetOrderAI().GetRoutineForOrder(Order::EXPLORE)->Start();
        ship.ClearOrders(true);
        // One order stands for each distinct routine this ship has, since several orders share a
        // routine.
        for (Order::Enum order : {Order::ATTACK, Order::BOMB, Order::EXPLORE, Order::MOVEARBITRARY,
                                  Order::USETARGETABILITY, Order::ENVOYESPIONAGE})
        {
            EXPECT_TRUE(ai.GetRoutineForOrder(order)->IsDone()) << Narrow(Order::ToName(order));
        }
        EXPECT_EQ(0, ship.GetOrderCount());
        capture.TakeAll();
    }

    TEST_F(OrderAITest, TheAttackApproachDependsOnWhetherTheTargetFleesMovesOrStandsStill)
    {
        CapitalShip& ship = MakeShip(Vector3(0.0f, 0.0f, 0.0f));
        // The cast holds because a "CapitalA" ship attacks with this class. With "CapitalStrike"
        // the routine is a FighterAttackRoutine and the cast would be undefined behaviour.
        auto& attack =
            static_cast<Routine_CapitalShip_AttackTarget&>(*ship.GetOrderAI().GetRoutineForOrder(Order::ATTACK));
        const Vector3 away(8000.0f, 0.0f, 0.0f);

        // Fleeing: through a point half the range short of it, on the ship's side.
        TestEntity& fleeing = MakeTarget(away, 0);
        // The ship is at the planet's centre and the target at +8000 on x, so a velocity along +x
        // points straight away from the ship.
        fleeing.linearVelocity = Vector3(10.0f, 0.0f, 0.0f);
        ASSERT_TRUE(attack.IsTargetMovingAway(fleeing));
        // False means that the ship is not in range yet and a move has been queued; true means
        // that no move is needed.
        EXPECT_FALSE(attack.MoveIntoRange(fleeing, true));
        const IMove::MoveSegment& through = FrontMove(ship);
        EXPECT_TRUE(through.m_goThruPosition);
        EXPECT_EQ(&fleeing, through.m_target);
        // The offset is measured from the target: -2500 on x puts the point at 5500, between the
        // ship at 0 and the target at 8000.
        EXPECT_FLOAT_EQ(-GUN_RANGE * 0.5f, through.m_offset.x);
        EXPECT_EQ(0.0f, through.m_offset.y);

        // Not fleeing: to the full range of a still target, 0.9 of it of a moving one.
        struct Case
        {
            unsigned kinds;
            float tolerance;
        };
        // The tolerances are 5000 and 4500. The second target has a move queue but is given no
        // velocity here, so it is the ability to move, not present motion, that shortens the
        // distance.
        for (const Case& c : {Case{0, GUN_RANGE}, Case{TestKind::Move, GUN_RANGE * 0.9f}})
        {
            TestEntity& target = MakeTarget(away, c.kinds);
            EXPECT_FALSE(attack.IsTargetMovingAway(target));
            EXPECT_FALSE(attack.MoveIntoRange(target, false)) << "8000 away";
            const IMove::MoveSegment& toward = FrontMove(ship);
            EXPECT_TRUE(toward.m_goToPosition);
            EXPECT_TRUE(toward.m_useTolerance);
            EXPECT_TRUE(toward.m_acceptCloser);
            EXPECT_FLOAT_EQ(c.tolerance, toward.m_tolerance);
            // Still 1 after each call: a new approach replaces the previous one instead of
            // queueing behind it.
            EXPECT_EQ(1, ship.GetMoveSegmentCount());
        }

        // An automatic order with the automatic range None never moves the ship.
        TestEntity& near = MakeTarget(Vector3(100.0f, 0.0f, 0.0f), 0);
        ship.IMove::Stop();
        ship.SetUpAttackMobility(true, AutoAttackRange::None);
        // MoveIntoRange looks at the kind of order in force. This one serves only to make the
        // current order an automatic one.
        ship.PushMoveArbitraryAutoOrder(Vector3(), &near, 0);
        ASSERT_EQ(Order::MOVEARBITRARYAUTO, ship.GetCurrentOrderType());
        // The pushed order has queued a move of its own. It is removed so that a segment found
        // below could only come from MoveIntoRange.
        ship.IMove::Stop();
        // The target is still 8000 away, well out of range, yet the answer is true: with the range
        // None there is nothing to move for.
        EXPECT_TRUE(attack.MoveIntoRange(fleeing, true));
        EXPECT_FALSE(ship.IMove::HasMoveSegments());
        capture.TakeAll();
    }

    TEST_F(OrderAITest, ABomberWithoutUnitAIGoesStraightIntoRangeAndWithItSeeksABombingPosition)
    {
        for (const bool unitAI : {false, true})
        {
            // Set before the order is pushed and stepped, because the routine's first step
            // branches on it.
            world->Player(0).areUnitsControlledByAI = unitAI;
            CapitalShip& ship = MakeShip(Vector3(2200.0f, 0.0f, 0.0f));
            auto& bomb =
                static_cast<Routine_CapitalShip_BombPlanet&>(*ship.GetOrderAI().GetRoutineForOrder(Order::BOMB));
            ship.PushBombOrder(planet, 0);
            ASSERT_EQ(planet, ship.IBombPlanet::GetTarget()) << unitAI;
            // The states this test passes through are 0 once the order is pushed, 1 while seeking
            // a position, 2 on the way into range, 3 while bombing and -1 after the orders are
            // cleared.
            EXPECT_EQ(0, bomb.GetState());
            bomb.Run(0.0f);
            if (!unitAI)
            {
                EXPECT_EQ(2, bomb.GetState());
                const IMove::MoveSegment& toward = FrontMove(ship);
                EXPECT_EQ(planet, toward.m_target);
                // The distance is taken from the planet's centre, so its radius of 500 is added to
                // the bombing range of 2000. At 2200 the ship is already within the resulting
                // 2500, and the move is queued all the same.
                EXPECT_FLOAT_EQ(500.0f + 2000.0f, toward.m_tolerance);
                // Once the ship stands, it bombs.
                ship.IMove::Stop();
                bomb.Run(0.0f);
                EXPECT_EQ(3, bomb.GetState());
            }
            else
            {
                EXPECT_EQ(1, bomb.GetState());
                // No defences: the ship keeps its own side of the planet.
                const GalaxyPosition chosen = bomb.ChooseBombingPosition();
                // Compared by distance with a slack of 1, since the chosen point is computed and
                // need not equal the ship's position exactly.
                EXPECT_LT(chosen.GetVectorTo(ship.GetPosition()).GetLength(), 1.0f);
            }
            ship.ClearOrders(true);
            EXPECT_EQ(-1, bomb.GetState());
        }
        capture.TakeAll();
    }

    TEST_F(OrderAITest, AnIdleUnitGoesHomeOnlyWhenMoreThanFourRadiiAway)
    {
        // Its own planet, which it would not bomb.
        planet->SetPlayerIndex(0, 0);
        CapitalShip& ship = MakeShip(Vector3(1000.0f, 0.0f, 0.0f));
        const float radius = ship.GetRadius();
        ASSERT_GT(radius, 0.0f);
        struct Case
        {
            float distance;
            bool returns;
        };
        // The two distances lie just either side of four radii. For a radius of 40 they would be
        // 156 and 164 around a limit of 160.
        for (const Case& c : {Case{3.9f * radius, false}, Case{4.1f * radius, true}})
        {
            // Home is where it stood when it last had an order.
            ship.ClearOrders(false);
            ship.GetModifiableBasis().m_Position = planet->basis.m_Position + Vector3(1000.0f, 0.0f, 0.0f);
            // This records the present spot as home, so it must run after the ship is put back at
            // 1000 and before it is moved away. Called after the move, the distance from home
            // would be zero in both cases.
            ship.CacheCurrentOrbitBody();
            ship.GetModifiableBasis().m_Position = planet->basis.m_Position + Vector3(1000.0f + c.distance, 0.0f, 0.0f);
            ship.GetOrderAI().SlowUpdate();
            EXPECT_EQ(c.returns ? Order::MOVEARBITRARYAUTO : Order::NONE, ship.GetCurrentOrderType()) << c.distance;
        }
        capture.TakeAll();
    }

    TEST_F(OrderAITest, AnAutomaticChaseGoesBackHomeOnlyBeyondItsChaseRange)
    {
        struct Case
        {
            float distance;
            bool returns;
        };
        // Its own planet, which it would not bomb; a local-area chase reaches 7500 from home.
        planet->SetPlayerIndex(0, 0);
        // 7400 and 7600 lie either side of the 7500 limit. Each case makes a new ship and target,
        // so no order carries over.
        for (const Case& c : {Case{7400.0f, false}, Case{7600.0f, true}})
        {
            CapitalShip& ship = MakeShip(Vector3(1000.0f, 0.0f, 0.0f));
            ship.SetUpAttackMobility(true, AutoAttackRange::LocalArea);
            // Automatic attacks must be switched on before the automatic order is pushed. The
            // asserts here and below stop the test if the chase never began.
            ASSERT_TRUE(ship.SetAutoAttackEnabled(0, true));
            TestEntity& target = MakeTarget(Vector3(1100.0f, 0.0f, 0.0f), 0);
            ship.PushAutoAttackOrder(&target, 0, true);
            ASSERT_EQ(Order::ATTACKAUTO, ship.GetCurrentOrderType());
            // Home is fixed at 1000 while the chase is already running. Only the ship moves
            // afterwards; the target stays at 1100.
            ship.CacheCurrentOrbitBody();
            ship.GetModifiableBasis().m_Position = planet->basis.m_Position + Vector3(1000.0f + c.distance, 0.0f, 0.0f);
            ship.GetOrderAI().SlowUpdate();
            EXPECT_EQ(c.returns ? Order::MOVEARBITRARYAUTO : Order::ATTACKAUTO, ship.GetCurrentOrderType())
                << c.distance;
            if (c.returns)
            {
                // The way back is an order aimed at the planet, and the chased target is given up
                // with it. If it were kept, the ship could turn round again.
                EXPECT_EQ(planet, ship.GetFirstOrderSegment()->m_target);
                EXPECT_EQ(nullptr, ship.GetAITarget());
            }
        }
        capture.TakeAll();
    }

    TEST_F(OrderAITest, AShipUnderUnitAISpendsItsPointOnTheUltimateAbilityFirst)
    {
        // The order AI spends points by itself only for a player whose units are under AI control,
        // so this is set before the ships are made.
        world->Player(0).areUnitsControlledByAI = true;
        struct Case
        {
            const char16_t* ship;
            int raisedSlot;
        };
        // Otherwise the first of the equally learnt abilities.
        for (const Case& c : {Case{u"CapitalLearnerUltimate", 1}, Case{u"CapitalLearner", 0}})
        {
            CapitalShip& ship = MakeShip(Vector3(6000.0f, 0.0f, 0.0f), c.ship);
            // This gives the new ship the single ability point that the test then sees spent.
            ship.InitializeNewShip(0);
            ASSERT_EQ(1, ship.GetUnspentAbilityPoints(UISimulationContext::Simulation)) << Narrow(c.ship);
            const IAbility& first = *ship.GetAbility(0)->GetIAbilityPtr();
            const IAbility& second = *ship.GetAbility(1)->GetIAbilityPtr();
            // Levels are noted before the update and must be equal, so that the choice cannot rest
            // on one ability being behind the other. The checks below are relative to them: one
            // slot gains exactly 1 and the other stays as it was.
            const int levels[2] = {first.GetLevel(UISimulationContext::Simulation),
                                   second.GetLevel(UISimulationContext::Simulation)};
            ASSERT_EQ(levels[0], levels[1]);
            ship.GetOrderAI().SlowUpdate();
            EXPECT_EQ(0, ship.GetUnspentAbilityPoints(UISimulationContext::Simulation)) << Narrow(c.ship);
            EXPECT_EQ(levels[0] + (c.raisedSlot == 0 ? 1 : 0), first.GetLevel(UISimulationContext::Simulation));
            EXPECT_EQ(levels[1] + (c.raisedSlot == 1 ? 1 : 0), second.GetLevel(UISimulationContext::Simulation));
        }
        capture.TakeAll();
    }

    TEST_F(OrderAITest, AnEscortJoinsTheBombingOfTheUnitItFollowsOnlyWhenNearerThan7500)
    {
        world->Player(0).areUnitsControlledByAI = false;
        CapitalShip& followed = MakeShip(Vector3(2200.0f, 0.0f, 0.0f));
        followed.PushBombOrder(planet, 0);
        Routine& bomb = *followed.GetOrderAI().GetRoutineForOrder(Order::BOMB);
        // Two steps are needed to reach actual bombing without unit AI. The first queues the
        // approach, and the second begins bombing once Stop has emptied the move queue.
        bomb.Run(0.0f);
        followed.IMove::Stop();
        bomb.Run(0.0f);
        ASSERT_TRUE(followed.IBombPlanet::IsBombing());
        struct Case
        {
            float distance;
            bool joins;
        };
        // The limit itself is excluded: 7499 joins, exactly 7500 does not.
        for (const Case& c : {Case{7499.0f, true}, Case{7500.0f, false}})
        {
            // Both ships share x and y, so the offset on z is the whole distance between them.
            CapitalShip& escort = MakeShip(Vector3(2200.0f, 0.0f, c.distance));
            // MakeShip does not create weapons, and an escort needs them to take part. The count
            // is asserted so that a missing weapon definition shows up here and not as a failure
            // to join.
            escort.CreateWeapons();
            ASSERT_GT(escort.GetWeaponCount(), 0);
            ASSERT_TRUE(escort.SetAutoAttackEnabled(0, true));
            escort.PushMoveToleranceOrder(&followed, 100.0f, 0);
            ASSERT_EQ(Order::MOVETOLERANCE, escort.GetCurrentOrderType());
            const IMove::MoveSegment& follow = FrontMove(escort);
            // A tolerance order on a friendly ship becomes a following move. The escort finds the
            // ship to support through this segment's target, so both are checked before the
            // update.
            ASSERT_TRUE(follow.m_follow);
            ASSERT_EQ(&followed, follow.m_target);
            escort.GetOrderAI().SlowUpdate();
            EXPECT_EQ(c.joins ? Order::BOMBAUTO : Order::MOVETOLERANCE, escort.GetCurrentOrderType()) << c.distance;
            if (c.joins)
            {
                EXPECT_EQ(planet, escort.GetFirstOrderSegment()->m_target);
                // The bombing order goes in front and the following order stays behind it, so the
                // escort still has its escort duty when the bombing ends.
                EXPECT_EQ(2, escort.GetOrderCount());
            }
        }
        capture.TakeAll();
    }

    TEST_F(OrderAITest, AnOrderToUseAnAbilityTheUnitDoesNotHoldEnds)
    {
        CapitalShip& ship = MakeShip(Vector3(1000.0f, 0.0f, 0.0f));
        TestEntity& target = MakeTarget(Vector3(1200.0f, 0.0f, 0.0f), 0);
        ship.PushUseAbilityOrder(u"NoSuchAbility", Vector3(), &target, false, 0);
        Routine* use = ship.GetOrderAI().GetRoutineForOrder(Order::USETARGETABILITY);
        ASSERT_NE(nullptr, use);
        // No update is run in between: the routine has given up by the time the push returns.
        // Being done, it lets the next update pop the order, so the queue cannot get stuck on it.
        EXPECT_TRUE(use->IsDone());
        capture.TakeAll();
    }

    TEST_F(OrderAITest, TheRoutinesKeysOpenTheOrderStateAndSurviveARoundTrip)
    {
        world->Player(0).areUnitsControlledByAI = false;
        CapitalShip& ship = MakeShip(Vector3(2200.0f, 0.0f, 0.0f));
        ship.PushBombOrder(planet, 0);
        // One step takes the bombing routine past its starting state, so the saved form holds more
        // than default values.
        ship.GetOrderAI().FastUpdate(0.0f);
        OrderAIRecord record(ship.GetOrderAI());
        const std::string text = WriteTextBody(record, u"orderAI");
        std::vector<std::string> keys;
        // Collects the first word of each line after the first. The tabs of the indent are skipped
        // and the word ends at a space or line break, so a line "\tState 2" yields "State". An
        // empty line has begin equal to end and is passed over.
        for (size_t at = text.find('\n'); at != std::string::npos && at + 1 < text.size(); at = text.find('\n', at + 1))
        {
            const size_t begin = text.find_first_not_of('\t', at + 1);
            const size_t end = text.find_first_of(" \r\n", begin);
            if (begin != std::string::npos && end != std::string::npos && begin < end)
            {
                keys.push_back(text.substr(begin, end - begin));
            }
        }
        // The order is the saved layout, and "State" and "state" are different keys. These eleven
        // are compared with the last eleven keys of the body, so a routine that gains or loses a
        // key must be matched here.
        const std::vector<std::string> expected = {"isDone", "isDone", "State",       "lastRefreshTime", "isDone",
                                                   "isDone", "isDone", "usedAbility", "isDone",          "state",
                                                   "isDone"};
        // Has to be an assert: with fewer keys, the iterator below would be moved to before the
        // start of the vector.
        ASSERT_GE(keys.size(), expected.size()) << text;
        EXPECT_EQ(expected, std::vector<std::string>(keys.end() - long(expected.size()), keys.end())) << text;

        // Neither ship has been given an order, so a bombing state found in them after the round
        // trip can only have come from the archive.
        CapitalShip& fresh = MakeShip(Vector3(0.0f, 0.0f, 0.0f));
        CapitalShip& again = MakeShip(Vector3(0.0f, 0.0f, 0.0f));
        OrderAIRecord freshRecord(fresh.GetOrderAI());
        OrderAIRecord againRecord(again.GetOrderAI());
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            ExpectArchiveRoundTripPass(record, freshRecord, againRecord, u"orderAI", form, true);
        }
        EXPECT_EQ(ship.GetOrderAI().GetCheckSum(), fresh.GetOrderAI().GetCheckSum());
        capture.TakeAll();
    }

    TEST(FighterAttackRoutineTest, AUnitThatCannotAccelerateHasNoApproachDistance)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& still = world.Create(TestKind::Frigate | TestKind::ShipPhysics);
        still.linearVelocity = Vector3(30.0f, 0.0f, 0.0f);
        still.shipPhysicsDefinition.maxAccelerationLinear = 0.0f;
        // The time to reach the present speed is speed divided by acceleration, which has no
        // finite value at zero acceleration. The result is defined as 0 instead.
        EXPECT_EQ(0.0f, FighterAttackRoutine::GetApproachDistance(still));
        // Changed in place on the same unit. The distance is worked out from the definition on
        // each call, so the new value counts at once.
        still.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
        // 30 at 10: three seconds, 90 + 45.
        EXPECT_FLOAT_EQ(135.0f, FighterAttackRoutine::GetApproachDistance(still));
        capture.TakeAll();
    }
}
