// The steering physics: limits that never divide by zero, the stop forces,
// giving up a turn close to the goal, pass-through goals, fighters' arcs and
// the death drift.

#include "Game/Entity/Interfaces/IShipPhysics.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/String/FixedString.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/MotionPasses.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace Kvar::SteeringTests
{
    namespace
    {
        using namespace Kvar::Test;
        using namespace Kvar::Test::TestKind;
        // Kinds whose names a class or a helper of the kit also has.
        using Kvar::Test::TestKind::StarBase;

        constexpr float DT = 0.1f;

        struct SteeringWorld
        {
            TestEntity& MakeShip(unsigned kinds = Frigate, float mass = 1.0f)
            {
                TestEntity& ship = world.Create(kinds | RigidBody | ShipPhysics | Move, mass);
                ship.SetParent(&star);
                ship.radius = 100.0f;
                IShipPhysicsDefinition& d = ship.shipPhysicsDefinition;
                d.maxSpeedLinear = 200.0f;
                d.maxAccelerationLinear = 10.0f;
                d.maxDecelerationLinear = 10.0f;
                d.maxAccelerationAngular = 1.0f;
                d.maxDecelerationAngular = 1.0f;
                d.maxRollRate = 0.5f;
                d.maxRollAngle = 0.3f;
                return ship;
            }

            static void SetVelocity(TestEntity& ship, const Vector3& velocity)
            {
                ship.SetLinearVelocity(velocity);
                // The velocity follows from the momentum at the next integration.
                ship.IRigidBody::Integrate(0.0f);
            }

            ReportCapture reports;
            TestWorld world{1};
            TestEntity& star = world.Create(Star);
        };

        bool IsFinite(const Vector3& v) { return Math::IsFinite(v.x) && Math::IsFinite(v.y) && Math::IsFinite(v.z); }

        TEST(SteeringTest, StoppingDistanceAndZeroLimits)
        {
            SteeringWorld w;
            TestEntity& ship = w.MakeShip();
            EXPECT_FLOAT_EQ(ship.GetStoppingDistance(20.0f), 1.5f * 400.0f / 10.0f);
            EXPECT_TRUE(ship.ShouldStartBraking(20.0f, 0.0f, 60.0f));
            EXPECT_FALSE(ship.ShouldStartBraking(20.0f, 0.0f, 61.0f));
            EXPECT_FALSE(ship.ShouldStartBraking(20.0f, 20.0f, 0.0f));

            // An immobile star base still steers: nothing divides by its zero limits.
            TestEntity& base = w.world.Create(StarBase | RigidBody | ShipPhysics | Move);
            base.SetParent(&w.star);
            base.radius = 300.0f;
            EXPECT_EQ(base.GetStoppingDistance(5.0f), IShipPhysics::MAX_FLOAT);
            EXPECT_EQ(base.GetStoppingDistance(0.0f), 0.0f);
            EXPECT_EQ(base.GetTimeToTurn(0.5f), IShipPhysics::MAX_FLOAT);
            base.basis.m_Position = w.star.basis.m_Position + Vector3(5000.0f, 0.0f, 0.0f);
            EXPECT_EQ(base.GetTimeToReach(w.star.basis.m_Position), IShipPhysics::MAX_FLOAT);
            SteeringWorld::SetVelocity(base, Vector3(3.0f, 0.0f, 4.0f));
            base.SetAngularVelocity(Vector3(0.0f, 0.2f, 0.0f));
            base.SetArriveGoal(w.star.basis.m_Position + Vector3(0.0f, 0.0f, 100.0f));
            for (int i = 0; i < 10; ++i)
            {
                base.IShipPhysics::Update(DT);
            }
            EXPECT_TRUE(IsFinite(base.GetLinearVelocity()));
            EXPECT_TRUE(IsFinite(base.GetAngularVelocity()));
            EXPECT_TRUE(IsFinite(base.basis.m_Position.m_SectorPosition));
            EXPECT_TRUE(Math::IsFinite(base.IShipPhysics::GetState().Roll));
            EXPECT_TRUE(Math::IsFinite(base.IShipPhysics::GetState().m_arcRadius));
            ExpectSaveLoadSave(w.world);
        }

        TEST(SteeringTest, BelowSpeedOneTheStopForceIsMinusVelocityOverStepWhateverTheMass)
        {
            for (float mass : {1.0f, 50.0f})
            {
                SCOPED_TRACE(mass);
                SteeringWorld w;
                TestEntity& ship = w.MakeShip(Frigate, mass);
                const Vector3 v(0.5f, 0.0f, -0.25f);
                SteeringWorld::SetVelocity(ship, v);
                ship.ClearGoal();
                ship.IShipPhysics::Update(DT);
                const Vector3 expected = v * ((mass - 1.0f) / mass);
                EXPECT_NEAR(ship.GetLinearVelocity().x, expected.x, 1e-5f);
                EXPECT_NEAR(ship.GetLinearVelocity().z, expected.z, 1e-5f);
            }
        }

        TEST(SteeringTest, AShipAtRestFacingAwayFromACloseGoalDriftsWithoutTurning)
        {
            SteeringWorld w;
            TestEntity& ship = w.MakeShip();
            ship.shipPhysicsDefinition.maxAccelerationLinear = 1000.0f;
            // Facing +z; the goal is 50 behind, within 1.3 radii.
            const GalaxyPosition goal = ship.basis.m_Position + Vector3(0.0f, 0.0f, -50.0f);
            ship.SetArriveGoal(goal);
            const Matrix33 before = ship.basis.m_Orientation;
            ship.IShipPhysics::Update(DT);
            EXPECT_NEAR(ship.GetLinearVelocity().z, -0.1f * 200.0f, 1e-3f);
            EXPECT_NEAR(ship.GetLinearVelocity().x, 0.0f, 1e-5f);
            EXPECT_TRUE(ship.IShipPhysics::GetState().DoneAngular);
            EXPECT_EQ(ship.GetAngularVelocity(), Vector3());
            EXPECT_EQ(ship.basis.m_Orientation, before);
        }

        TEST(SteeringTest, APassThroughGoalNeverBrakes)
        {
            struct Case
            {
                SteeringGoal::Enum goal;
                bool slows;
            };
            for (const Case& c : {Case{SteeringGoal::PassThrough, false}, Case{SteeringGoal::Arrive, true}})
            {
                SCOPED_TRACE(int(c.goal));
                SteeringWorld w;
                TestEntity& ship = w.MakeShip();
                SteeringWorld::SetVelocity(ship, Vector3(0.0f, 0.0f, 100.0f));
                const GalaxyPosition goal = ship.basis.m_Position + Vector3(0.0f, 0.0f, 5.0f);
                if (c.goal == SteeringGoal::PassThrough)
                {
                    ship.SetPassThroughGoal(goal);
                }
                else
                {
                    ship.SetArriveGoal(goal);
                }
                ship.IShipPhysics::Update(DT);
                EXPECT_EQ(ship.GetLinearVelocity().z < 100.0f, c.slows) << ship.GetLinearVelocity().z;
            }
        }

        TEST(SteeringTest, AFaceGoalTurnsTheHullAndEndsWithinItsTolerance)
        {
            SteeringWorld w;
            TestEntity& ship = w.MakeShip();
            ship.SetFaceDirectionGoal(Vector3(1.0f, 0.0f, 0.0f), IShipPhysics::ONE_DEGREE * 5.0f);
            EXPECT_TRUE(ship.IShipPhysics::GetState().DoneLinear);
            for (int i = 0; i < 600 && !ship.HasReachedGoal(); ++i)
            {
                ship.IShipPhysics::Update(DT);
            }
            EXPECT_TRUE(ship.HasReachedGoal());
            EXPECT_GT(ship.basis.m_Orientation.GetForward().x, 0.99f);
        }

        TEST(SteeringTest, FighterArcs)
        {
            SteeringWorld w;
            TestEntity& slow = w.MakeShip(Fighter);
            slow.SetArriveGoal(slow.basis.m_Position + Vector3(1000.0f, 0.0f, 0.0f));
            slow.IShipPhysics::Update(DT);
            // At speed 1 or less only the nose pushes, and the hull does not turn.
            EXPECT_NEAR(slow.GetLinearVelocity().z, 10.0f * DT, 1e-5f);
            EXPECT_EQ(slow.GetLinearVelocity().x, 0.0f);
            EXPECT_EQ(slow.basis.m_Orientation, Matrix33());

            TestEntity& fast = w.MakeShip(Fighter);
            SteeringWorld::SetVelocity(fast, Vector3(0.0f, 0.0f, 100.0f));
            fast.SetArriveGoal(fast.basis.m_Position + Vector3(10000.0f, 0.0f, 0.0f));
            fast.IShipPhysics::Update(DT);
            EXPECT_EQ(fast.IShipPhysics::GetState().TurnRadius, 500.0f);

            // A pass-through goal closer than the present speed is done.
            TestEntity& passing = w.MakeShip(Fighter);
            SteeringWorld::SetVelocity(passing, Vector3(0.0f, 0.0f, 100.0f));
            passing.SetPassThroughGoal(passing.basis.m_Position + Vector3(0.0f, 0.0f, 50.0f));
            passing.IShipPhysics::Update(DT);
            EXPECT_TRUE(passing.HasReachedGoal());
        }

        TEST(SteeringTest, DeathDriftKeepsAtMostSeventyPercentPerComponent)
        {
            SteeringWorld w;
            TestEntity& ship = w.MakeShip(CapitalShip);
            const Vector3 v(100.0f, -50.0f, 30.0f);
            for (int i = 0; i < 20; ++i)
            {
                SteeringWorld::SetVelocity(ship, v);
                ship.ApplyDeathDrift();
                ship.IRigidBody::Integrate(0.0f);
                const Vector3 drift = ship.GetLinearVelocity();
                EXPECT_LE(Math::Abs(drift.x), 0.7f * 100.0f);
                EXPECT_GE(Math::Abs(drift.x), 0.5f * 100.0f - 1e-3f);
                EXPECT_LE(Math::Abs(drift.y), 0.7f * 50.0f);
                EXPECT_LE(Math::Abs(drift.z), 0.7f * 30.0f);
                EXPECT_GT(drift.x * v.x, 0.0f);
            }
        }

        TEST(SteeringTest, SyncLinesAndDebugText)
        {
            SteeringWorld w;
            TestEntity& ship = w.MakeShip();
            ship.SetFollowGoal(ship.basis.m_Position + Vector3(0.0f, 0.0f, 500.0f), 12.0f);
            const std::string log = w.world.CaptureSyncLog();
            const IShipPhysics::DestinationState& d = ship.GetDestination();
            const std::string first = "SP: DS=" + std::to_string(int(d.GetCheckSum())) + " DL=0 DA=0 RM=0 MS=" +
                                      std::to_string(int(CalculateCheckSum(0.0f))) + "\n";
            EXPECT_NE(log.find(first), std::string::npos) << log;
            EXPECT_NE(log.find("DS: G=3 P="), std::string::npos) << log;

            FixedString<256> lines[4];
            ship.IShipPhysics::GetDebugText(lines[0], lines[1], lines[2], lines[3]);
            EXPECT_EQ(std::u16string(lines[0].Get()),
                      u"Net = 0.00 Dist = 500.00 Stopping = 0.00 Desired = 0.00 Done:False");
            EXPECT_EQ(std::u16string(lines[3].Get()), u"TimeForRotation:0.0 TimeInCycle:0.0 TurnRadius:0.00");
        }

        TEST(SteeringTest, ADeadCapitalShipSinksBelowItsWell)
        {
            SteeringWorld w;
            TestEntity& ship = w.MakeShip(CapitalShip);
            ship.isDead = true;
            SteeringWorld::SetVelocity(ship, Vector3(30.0f, 0.0f, 0.0f));
            ship.IShipPhysics::Update(DT);
            // M = max(30, 200 / 3); the sink is g * M / 200 with g in [0, 4).
            const Vector3 v = ship.GetLinearVelocity();
            EXPECT_EQ(v.x, 30.0f);
            EXPECT_LE(v.y, 0.0f);
            EXPECT_GT(v.y, -4.0f * (200.0f / 3.0f) / 200.0f);

            // A dead frigate only drifts on.
            TestEntity& frigate = w.MakeShip(Frigate);
            frigate.isDead = true;
            SteeringWorld::SetVelocity(frigate, Vector3(30.0f, 0.0f, 0.0f));
            frigate.IShipPhysics::Update(DT);
            EXPECT_EQ(frigate.GetLinearVelocity(), Vector3(30.0f, 0.0f, 0.0f));
        }

        // Player 0's fighter of mass 2 at the well, bound for a goal far
        // ahead, with the given linear limits; a safe zone doubles its
        // acceleration.
        TestEntity& MakeFighterBoundFar(TestWorld& world, TestEntity& well, float limit, unsigned kinds = 0)
        {
            world.constants.shipScalars[GameplayConstants::ShipScalar::LinearAccelerationWhileSafe] = 1.0f;
            TestEntity& fighter = world.Create(Fighter | RigidBody | ShipPhysics | Move | kinds, 2.0f);
            fighter.SetPlayerIndex(0, 0);
            fighter.SetParent(&well);
            fighter.shipPhysicsDefinition.maxAccelerationLinear = limit;
            fighter.shipPhysicsDefinition.maxDecelerationLinear = limit;
            fighter.SetArriveGoal(fighter.basis.m_Position + Vector3(0.0f, 0.0f, 5000.0f));
            return fighter;
        }

        // A step reads its unit's mass and limits once and keeps them for its
        // forces and its integration alone: what changes between two steps
        // (the owner's research lowering the mass, the well going to an
        // enemy) is what the next step thrusts and integrates with.
        TEST(SteeringTest, EachStepReadsTheMassAndLimitsAfresh)
        {
            ReportCapture reports;
            TestWorld world{3};
            TestEntity& planet = world.Create(Planet);
            planet.SetPlayerIndex(0, 0);
            TestEntity& fighter = MakeFighterBoundFar(world, planet, 2.0f);

            // Safe at its own well: twice the acceleration, at the full mass.
            fighter.IShipPhysics::Update(DT);
            EXPECT_FLOAT_EQ(fighter.GetLinearMomentum().z, 2.0f * 4.0f * DT);
            EXPECT_FLOAT_EQ(fighter.GetLinearVelocity().z, 4.0f * DT);

            // Half the mass and an enemy's well: the plain acceleration on
            // half the mass, and the velocity from the momentum over it.
            world.Player(0).research[ResearchFloatModifierType::MassReduction] = 0.5f;
            planet.SetPlayerIndex(2, 0);
            fighter.IShipPhysics::Update(DT);
            const float momentum = 2.0f * 4.0f * DT + 1.0f * 2.0f * DT;
            EXPECT_FLOAT_EQ(fighter.GetLinearMomentum().z, momentum);
            EXPECT_FLOAT_EQ(fighter.GetLinearVelocity().z, momentum / 1.0f);
        }

        // A pass over many units looks each player's mass factor up once:
        // within the pass every unit thrusts and integrates with its own
        // player's mass, and a research change between two passes is what
        // the next pass uses.
        TEST(SteeringTest, APassGivesEachUnitItsPlayersMassAndSeesResearchBetweenPasses)
        {
            ReportCapture reports;
            TestWorld world{3};
            // Nobody's well: safe for both, twice the limit of 2.
            TestEntity& planet = world.Create(Planet);
            TestEntity& first = MakeFighterBoundFar(world, planet, 2.0f);
            TestEntity& second = MakeFighterBoundFar(world, planet, 2.0f);
            second.SetPlayerIndex(1, 0);
            world.Player(0).research[ResearchFloatModifierType::MassReduction] = 0.5f;
            EntityList units;
            units.PushBack(&first);
            units.PushBack(&second);

            MotionPasses::RunDynamicsPass(units, DT);
            EXPECT_FLOAT_EQ(first.GetLinearMomentum().z, 1.0f * 4.0f * DT);
            EXPECT_FLOAT_EQ(second.GetLinearMomentum().z, 2.0f * 4.0f * DT);
            EXPECT_FLOAT_EQ(first.GetLinearVelocity().z, 4.0f * DT);

            world.Player(0).research[ResearchFloatModifierType::MassReduction] = 0.75f;
            MotionPasses::RunDynamicsPass(units, DT);
            const float momentum = 1.0f * 4.0f * DT + 0.5f * 4.0f * DT;
            EXPECT_FLOAT_EQ(first.GetLinearMomentum().z, momentum);
            EXPECT_FLOAT_EQ(first.GetLinearVelocity().z, momentum / 0.5f);
            EXPECT_FLOAT_EQ(second.GetLinearMomentum().z, 2.0f * (2.0f * 4.0f * DT));
        }

        // A unit without motion modifiers (thrust, top speed, angular thrust,
        // any switch) answers its buff limits and engine switches without
        // reading the modifier tables: a buff started by the buff step
        // between two passes must still be what the next pass thrusts with,
        // beside other modifiers or alone, and one removed must no longer
        // count.
        TEST(SteeringTest, APassThrustsWithTheBuffsStartedOrRemovedSinceTheLast)
        {
            using Float = BuffEntityModifierType;
            using Bool = BuffEntityBoolModifierType;
            ReportCapture reports;
            BuffDefinitions definitions;
            IBuffDef thrust = PlainBuff();
            thrust.entityModifiers.Add(Modifier(Float::LinearThrust, 1.0f));
            IBuffDef stop = PlainBuff();
            stop.entityBoolModifiers.Add(Bool::DisableLinearEngines);
            IBuffDef hull = PlainBuff();
            hull.entityModifiers.Add(Modifier(Float::MaxHullPoints, 50.0f));
            definitions.Add("Buff_Thrust", thrust);
            definitions.Add("Buff_Stop", stop);
            definitions.Add("Buff_Hull", hull);
            definitions.Load();
            TestWorld world{1};
            // Nobody's well: safe, twice the limit of 2.
            TestEntity& planet = world.Create(Planet);
            TestEntity& fighter = MakeFighterBoundFar(world, planet, 2.0f, Buffs);
            IBuffContainer& buffs = *fighter.GetIBuffContainerPtr();
            EntityList units;
            units.PushBack(&fighter);
            // The momentum one pass adds to the fighter at rest (mass 2).
            const auto thrustOfAPass = [&] {
                SteeringWorld::SetVelocity(fighter, Vector3());
                const float before = fighter.GetLinearMomentum().z;
                MotionPasses::RunDynamicsPass(units, DT);
                return fighter.GetLinearMomentum().z - before;
            };
            const auto apply = [&](const char16_t* type) {
                buffs.ApplyBuff(EntityDefName(type), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
                world.Tick();
            };
            const auto remove = [&](const char16_t* type) {
                buffs.RemoveBuffOfType(EntityDefName(type));
                world.Tick();
            };

            EXPECT_FLOAT_EQ(thrustOfAPass(), 2.0f * 4.0f * DT);
            apply(u"Buff_Hull");
            EXPECT_FLOAT_EQ(thrustOfAPass(), 2.0f * 4.0f * DT);
            apply(u"Buff_Thrust");
            EXPECT_FLOAT_EQ(thrustOfAPass(), 2.0f * 8.0f * DT);
            apply(u"Buff_Stop");
            EXPECT_EQ(thrustOfAPass(), 0.0f);
            EXPECT_TRUE(buffs.AreLinearEnginesDisabled());
            remove(u"Buff_Stop");
            EXPECT_FALSE(buffs.AreLinearEnginesDisabled());
            EXPECT_FLOAT_EQ(thrustOfAPass(), 2.0f * 8.0f * DT);
            remove(u"Buff_Thrust");
            EXPECT_EQ(buffs.GetBuffs().Size(), 1);
            EXPECT_FLOAT_EQ(thrustOfAPass(), 2.0f * 4.0f * DT);
            EXPECT_EQ(buffs.GetFloatModifierAsMultiplier(Float::LinearThrust), 1.0f);
        }

        // A buff drives its owner once an action gives it physics values, and
        // a pass looks for such a buff only in a unit marked for it: the
        // values given between two passes move the unit at the next, and a
        // loaded game's units are marked as their saved buffs say.
        TEST(SteeringTest, ABuffGivenAMotionDrivesItsUnitFromTheNextPassAndAfterALoad)
        {
            ReportCapture reports;
            BuffDefinitions definitions;
            definitions.Add("Buff_Drift", PlainBuff());
            definitions.Load();
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
                TestWorld world{1};
                TestEntity& unit = world.Create(Frigate | RigidBody | ShipPhysics | Move | Buffs);
                unit.ClearGoal();
                unit.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Drift"), nullptr, nullptr, nullptr, nullptr,
                                                       0, 0.0f, 0.0f);
                world.Tick();
                IBuff& buff = *world.Entities().back()->GetIBuffPtr();
                const Vector3 velocity(0.0f, 0.0f, 50.0f);
                // How far one pass moves the unit along z.
                const auto zOfAPass = [](Entity& moved) {
                    EntityList units;
                    units.PushBack(&moved);
                    const GalaxyPosition from = moved.GetISpatialPtr()->GetPosition();
                    MotionPasses::RunDynamicsPass(units, DT);
                    return from.GetVectorTo(moved.GetISpatialPtr()->GetPosition()).z;
                };

                EXPECT_EQ(zOfAPass(unit), 0.0f);
                buff.SetPhysicsValues(Vector3(0.0f, 1.0f, 0.0f), velocity, 0.0f);
                EXPECT_FLOAT_EQ(zOfAPass(unit), velocity.z * DT);

                world.RefreshBoundingSpheres();
                const int tick = g_TimeSystem.GetGameTimeTick();
                const double seconds = g_TimeSystem.GetGameSeconds();
                const std::string saved = WriteArchiveFile(world, u"world", form, true);
                TestWorld loaded{1};
                SetGameTimeQuietly(tick, seconds);
                ReadArchiveFile(saved, loaded, u"world", true);
                Entity* loadedUnit = loaded.Find(unit.GetEntityID());
                ASSERT_NE(loadedUnit, nullptr);
                EXPECT_FLOAT_EQ(zOfAPass(*loadedUnit), velocity.z * DT);
            }
        }

        // The safe speeds hold for a unit of a normal player at a well of its
        // own, of nobody or of a friend, never at an enemy's. A fighter's
        // step asks once for both its limits and thrusts with the same
        // acceleration as the plain limit (twice the definition's when safe).
        TEST(SteeringTest, SafeZoneIsAnOwnUnownedOrFriendlyWell)
        {
            struct Case
            {
                const char* name;
                int wellOwner;
                bool safe;
            };
            const Case cases[] = {
                {"own well", 0, true},
                {"unowned well", -1, true},
                {"friend's well", 1, true},
                {"enemy's well", 2, false},
            };
            for (const Case& c : cases)
            {
                ReportCapture reports;
                TestWorld world{3};
                world.Player(0).friends.insert(1);
                TestEntity& planet = world.Create(Planet);
                if (c.wellOwner != -1)
                {
                    planet.SetPlayerIndex(c.wellOwner, 0);
                }
                TestEntity& ship = world.Create(Frigate | RigidBody | ShipPhysics | Move);
                ship.SetPlayerIndex(0, 0);
                ship.SetParent(&planet);
                EXPECT_EQ(ship.IsOwnerInSafeZone(), c.safe) << c.name;

                TestEntity& fighter = MakeFighterBoundFar(world, planet, 10.0f);
                const float plain = fighter.GetMaxAccelerationLinear();
                EXPECT_EQ(plain, c.safe ? 20.0f : 10.0f) << c.name;
                // At rest, far from the goal, it thrusts forward at full acceleration.
                fighter.SteerFighter(fighter.basis, DT, true, true);
                EXPECT_EQ(fighter.GetForce(), fighter.basis.m_Orientation.GetForward() * (2.0f * plain)) << c.name;
            }
        }

        // The bits of a frame, a step's values and its state, for exact comparisons.
        std::vector<unsigned char> Snapshot(const TestEntity& unit)
        {
            std::vector<unsigned char> bytes;
            auto add = [&bytes](const void* data, size_t size) {
                const auto* first = static_cast<const unsigned char*>(data);
                bytes.insert(bytes.end(), first, first + size);
            };
            const GalaxyPosition& p = unit.basis.m_Position;
            add(&unit.basis.m_Orientation, sizeof(Matrix33));
            add(&p.m_SectorPosition, sizeof(Vector3));
            const int sector[] = {p.m_SectorIndexX, p.m_SectorIndexY, p.m_SectorIndexZ};
            add(sector, sizeof(sector));
            for (const Vector3 v : {unit.GetLinearVelocity(), unit.GetAngularVelocity(), unit.GetLinearMomentum(),
                                    unit.GetAngularMomentum()})
            {
                add(&v, sizeof(Vector3));
            }
            add(&unit.IShipPhysics::GetState(), sizeof(IShipPhysics::State));
            return bytes;
        }

        // Most units wait where their last goal left them, and their step
        // must leave every bit as it was, however turned and placed; a
        // position left outside its sector or on a -0 still takes the
        // step's zero move.
        TEST(SteeringTest, AUnitAtRestKeepsEveryBitOfItsState)
        {
            for (unsigned kind : {Frigate, Fighter})
            {
                SCOPED_TRACE(kind);
                SteeringWorld w;
                TestEntity& unit = w.MakeShip(kind, 3.0f);
                Vector3 axis(1.0f, -2.0f, 3.0f);
                axis /= axis.GetLength();
                unit.basis.m_Orientation = Matrix33::CreateRotationAxisAngle(axis, 2.3f);
                unit.basis.m_Orientation.Orthonormalize();
                unit.basis.m_Position = w.star.basis.m_Position + Vector3(123.25f, -40.5f, 7.75f);
                unit.ClearGoal();
                unit.IShipPhysics::Update(DT);
                const std::vector<unsigned char> before = Snapshot(unit);
                for (int i = 0; i < 5; ++i)
                {
                    unit.IShipPhysics::Update(DT);
                }
                EXPECT_EQ(Snapshot(unit), before);

                GalaxyPosition off;
                off.m_SectorPosition = Vector3(-0.0f, GalaxyPosition::SECTOR_SIZE + 5.0f, 0.5f);
                unit.basis.m_Position = off;
                GalaxyPosition expected = off;
                expected += Vector3();
                unit.IShipPhysics::Update(DT);
                EXPECT_EQ(unit.basis.m_Position.m_SectorIndexY, expected.m_SectorIndexY);
                EXPECT_EQ(std::memcmp(&unit.basis.m_Position.m_SectorPosition, &expected.m_SectorPosition, sizeof(Vector3)),
                          0);
                EXPECT_FALSE(std::signbit(unit.basis.m_Position.m_SectorPosition.x));
            }
        }

        // A unit at rest nudged since its last step is stepped: pushed, sent
        // somewhere, set spinning (the stop takes the spin back before it
        // turns anything), or left with a -0 momentum (which the step makes +0).
        TEST(SteeringTest, AUnitNudgedAtRestIsStepped)
        {
            struct Case
            {
                const char* name;
                void (*nudge)(TestEntity&);
                bool (*stepped)(const TestEntity&, const GalaxyPosition& from);
            };
            const Case cases[] = {
                {"push", [](TestEntity& u) { u.ApplyLinearImpulse(Vector3(0.0f, 0.0f, 30.0f)); },
                 [](const TestEntity& u, const GalaxyPosition& from) {
                     return from.GetVectorTo(u.basis.m_Position).z > 0.0f;
                 }},
                {"move order",
                 [](TestEntity& u) { u.SetArriveGoal(u.basis.m_Position + Vector3(1000.0f, 0.0f, 1000.0f)); },
                 [](const TestEntity& u, const GalaxyPosition&) { return u.GetLinearVelocity() != Vector3(); }},
                {"spin", [](TestEntity& u) { u.SetAngularVelocity(Vector3(0.0f, 0.5f, 0.0f)); },
                 [](const TestEntity& u, const GalaxyPosition&) { return u.GetAngularMomentum() == Vector3(); }},
                {"-0 momentum", [](TestEntity& u) { u.SetLinearVelocity(Vector3(-0.0f, 0.0f, 0.0f)); },
                 [](const TestEntity& u, const GalaxyPosition&) { return !std::signbit(u.GetLinearMomentum().x); }},
            };
            for (unsigned kind : {Frigate, Fighter})
            {
                for (const Case& c : cases)
                {
                    SCOPED_TRACE(c.name);
                    SCOPED_TRACE(kind);
                    SteeringWorld w;
                    TestEntity& unit = w.MakeShip(kind);
                    unit.ClearGoal();
                    unit.IShipPhysics::Update(DT);
                    const GalaxyPosition from = unit.basis.m_Position;
                    c.nudge(unit);
                    unit.IShipPhysics::Update(DT);
                    EXPECT_TRUE(c.stepped(unit, from));
                }
            }
        }
    }
}
