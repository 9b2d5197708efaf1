// The instant actions that push, move, redirect and convert entities.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Support/ReportCapture.h"
#include "Support/TestBuff.h"
#include "Support/TestDefinitions.h"
#include "Support/TestFleets.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test::MotionAndOwnershipActionsTests
{
    namespace
    {
        using Type = BuffInstantActionType;
        using namespace Kvar::Test::TestKind;

        // Always performing takes the trigger out of the question; fields beyond these two keep
        // their defaults until a test sets the ones its type needs.
        BuffInstantAction Action(Type::Enum type)
        {
            BuffInstantAction action;
            action.buffInstantActionType = type;
            action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
            return action;
        }

        // One star as the common gravity well, two players, and a capture of reports. Each test or
        // case builds its own, so momenta, orders and fleets do not carry over between cases.
        struct MotionWorld
        {
            // The star is made by the world, which therefore has to be declared before it: members
            // are initialised in the order of declaration, not in that of this list.
            MotionWorld() : world(2), star(world.Create(Star)) {}

            // Makes a unit in the star's well at an offset from the star. A player of -1 leaves it
            // without an owner.
            TestEntity& Unit(unsigned kinds, const Vector3& at, int player = 0)
            {
                TestEntity& unit = world.Create(kinds);
                // The owner first: the well files its children by owner.
                unit.SetPlayerIndex(player, 0);
                unit.SetParent(&star);
                unit.basis.m_Position = star.basis.m_Position + at;
                return unit;
            }

            // The owner's action, spawned by the spawner (first and last).
            void Perform(const BuffInstantAction& action, TestEntity& owner, Entity* spawner, Entity* target = nullptr,
                         Entity* buff = nullptr)
            {
                BuffInstantActionParams params;
                params.owner = &owner;
                params.firstSpawner = spawner;
                params.lastSpawner = spawner;
                // Looked up from the spawner, so the two cannot disagree. The lookup also runs for
                // a null spawner and for one without a player, and both cases are used below.
                params.firstSpawnerPlayerOwner = IPlayerOwned::GetEntityPlayerOwner(spawner);
                params.target = target;
                params.buff = buff;
                params.level = 0;
                BuffReferenceToEffect effects;
                PerformBuffInstantAction(params, action, effects);
            }

            // Comes first so that it outlives the world and its entities.
            ReportCapture reports;
            TestWorld world;
            TestEntity& star;
        };

        // The distance along x from the default galaxy position. Tests read it as the offset given
        // to Unit, which holds as long as the star stays at that origin.
        float X(const TestEntity& entity) { return GalaxyPosition().GetVectorTo(entity.basis.m_Position).x; }
    }

    // The spawner stands at x = -500 and the owner at 0, so away from the spawner is +x and a pull
    // shows as a negative value.
    TEST(MotionAndOwnershipActions, ImpulsesAndForcesPushAwayFromTheSpawner)
    {
        struct Case
        {
            const char* name;
            Type::Enum type;
            float amount;
            unsigned kinds;
            // Along x, away from the spawner.
            float momentum;
            float force;
        };
        // The force depends on the owner's kind: the same amount of 10 stays 10 for a frigate and
        // becomes 10 * 5 = 50 for a capital ship.
        const Case cases[] = {
            {"no impulse", Type::ApplyImpulseFromSpawner, 0.0f, Frigate | RigidBody, 0.0f, 0.0f},
            {"a negative impulse pulls", Type::ApplyImpulseFromSpawner, -100.0f, Frigate | RigidBody, -100.0f, 0.0f},
            {"a frigate's force", Type::ApplyForceFromSpawner, 10.0f, Frigate | RigidBody, 0.0f, 10.0f},
            {"a capital ship's force is five times", Type::ApplyForceFromSpawner, 10.0f, CapitalShip | RigidBody, 0.0f,
             50.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            MotionWorld w;
            TestEntity& spawner = w.Unit(Frigate, Vector3(-500.0f, 0.0f, 0.0f));
            TestEntity& owner = w.Unit(c.kinds, Vector3());
            BuffInstantAction action = Action(c.type);
            // Both fields get the amount whatever the type. Since each case also expects zero for
            // the quantity it does not use, an action reading the wrong field or pushing the wrong
            // way is noticed.
            action.impulse = c.amount;
            action.force = c.amount;
            w.Perform(action, owner, &spawner);
            EXPECT_EQ(owner.GetLinearMomentum(), Vector3(c.momentum, 0.0f, 0.0f));
            EXPECT_EQ(owner.GetForce(), Vector3(c.force, 0.0f, 0.0f));
            w.reports.ExpectNone();
        }
        // Without a last spawner nothing moves.
        MotionWorld w;
        // The amount is 100 here, so a momentum of zero can only come from the absent spawner and
        // not from an empty impulse.
        TestEntity& owner = w.Unit(Frigate | RigidBody, Vector3());
        BuffInstantAction action = Action(Type::ApplyImpulseFromSpawner);
        action.impulse = 100.0f;
        w.Perform(action, owner, nullptr);
        EXPECT_EQ(owner.GetLinearMomentum(), Vector3());
        w.reports.ExpectNone();
    }

    TEST(MotionAndOwnershipActions, TeleportsStopAtTheirDistances)
    {
        // The distance means different things by type: towards a move target it is the longest
        // jump, towards a target it is the gap to leave between the two surfaces.
        struct Case
        {
            const char* name;
            Type::Enum type;
            float distance;
            float targetAt;
            float targetRadius;
            float expectedX;
        };
        // The stop offset is measured centre to centre as 200 + 10 + 50 = 260. A target at 5000
        // thus leaves the owner at 5000 - 260 = 4740, and one at 100 sends it back to 100 - 260 =
        // -160. For move targets the radii do not count: 400 lies within 1000 and is reached
        // exactly, while 5000 is cut to 1000.
        const Case cases[] = {
            {"a move target in reach is reached", Type::TeleportTowardsMoveTarget, 1000.0f, 400.0f, 1.0f, 400.0f},
            {"a far move target is neared by the distance", Type::TeleportTowardsMoveTarget, 1000.0f, 5000.0f, 1.0f,
             1000.0f},
            // Surfaces 200 apart: the owner's radius 10, the target's 50.
            {"a target is approached to the stop offset", Type::TeleportTowardsTarget, 200.0f, 5000.0f, 50.0f, 4740.0f},
            {"a target too close is left to the stop offset", Type::TeleportTowardsTarget, 200.0f, 100.0f, 50.0f,
             -160.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            MotionWorld w;
            TestEntity& owner = w.Unit(Frigate | Move | Orders, Vector3());
            owner.radius = 10.0f;
            TestEntity& target = w.Unit(Frigate, Vector3(c.targetAt, 0.0f, 0.0f), 1);
            target.radius = c.targetRadius;
            // Gives the owner a move target at the target itself, with no offset. The move target
            // cases need this order; the others find their target in the params.
            owner.PushGoToPosition(Vector3(), &target);
            BuffInstantAction action = Action(c.type);
            action.teleportDistance = c.distance;
            w.Perform(action, owner, &owner, &target);
            EXPECT_NEAR(X(owner), c.expectedX, 1e-2f);
            w.reports.ExpectNone();
        }
        // A target in another gravity well is out of reach.
        MotionWorld w;
        TestEntity& owner = w.Unit(Frigate, Vector3());
        // Only the parent sets this target apart. At 3000 it is nearer than the 5000 jumped to
        // above, so the owner staying at 0 shows that the well decides and not the distance.
        TestEntity& otherStar = w.world.Create(Star);
        TestEntity& target = w.world.Create(Frigate);
        target.SetParent(&otherStar);
        target.basis.m_Position = GalaxyPosition() + Vector3(3000.0f, 0.0f, 0.0f);
        BuffInstantAction action = Action(Type::TeleportTowardsTarget);
        action.teleportDistance = 200.0f;
        w.Perform(action, owner, &owner, &target);
        EXPECT_EQ(X(owner), 0.0f);
        w.reports.ExpectNone();
    }

    TEST(MotionAndOwnershipActions, RandomMotionDrawsAxisVelocitySignAndSpinInOrder)
    {
        MotionWorld w;
        TestEntity& owner = w.Unit(Frigate, Vector3());
        BuffDef def;
        TestBuff buff(def);
        BuffInstantAction action = Action(Type::InitializeRandomMotion);
        action.minLinearSpeed = 10.0f;
        action.maxLinearSpeed = 20.0f;
        action.minRandomAngularSpeed = 1.0f;
        action.maxRandomAngularSpeed = 2.0f;
        // The same buff serves both rounds, so the second must replace the values of the first.
        // The check at the end of a round draws from the shared stream too, which moves it on
        // before the next copy.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            // A copy taken before the action, from which the expected values are drawn in the same
            // order as the action draws its own. Taking it later would start it at a different
            // place in the sequence.
            RandomStream expected = g_Core.GetRandomStream();
            w.Perform(action, owner, &owner, nullptr, &buff);
            Vector3 axis;
            axis.RandomDirection(expected);
            Vector3 velocity;
            velocity.RandomDirection(expected);
            velocity *= expected.RandomFloat(10.0f, 20.0f);
            // The sign is drawn before the spin's size and in a statement of its own: within one
            // expression C++ would leave the order of the two draws open.
            const float sign = expected.NextUnit() > 0.5f ? 1.0f : -1.0f;
            const float spin = expected.RandomFloat(1.0f, 2.0f) * sign;
            EXPECT_TRUE(buff.HasPhysicsValues());
            EXPECT_EQ(buff.GetPhysicsRotationAxis(), axis);
            EXPECT_EQ(buff.GetPhysicsVelocity(), velocity);
            EXPECT_EQ(buff.GetPhysicsAngularSpeed(), spin);
            // Nothing else drew meanwhile.
            EXPECT_EQ(g_Core.GetRandomStream().NextUnit(), expected.NextUnit());
        }
        w.reports.ExpectNone();
    }

    // Two enemies are after the owner in different ways: one is bound by a taunt, the other has
    // picked it as user target and also has an order against someone else. Repicking must drop
    // what points at the owner, except the taunt, and leave the rest.
    TEST(MotionAndOwnershipActions, RepickingKeepsATauntButDropsAttacksOnTheOwner)
    {
        BuffDefinitions definitions;
        IBuffDef taunt = PlainBuff();
        taunt.entityBoolModifiers.Add(BuffEntityBoolModifierType::HasTauntTarget);
        definitions.Add("Buff_Taunt", taunt);
        definitions.Load();
        MotionWorld w;
        // Each player keeps its own set of enemies, so hostility has to be entered on both sides.
        w.world.Player(0).enemies.insert(1);
        w.world.Player(1).enemies.insert(0);
        TestEntity& owner = w.Unit(Frigate | Damage, Vector3());
        TestEntity& taunted = w.Unit(Frigate | Armed | Orders | Buffs, Vector3(100.0f, 0.0f, 0.0f), 1);
        // Carries the modifier for having a taunt target, which the chasing ship below lacks.
        taunted.ApplyBuff(EntityDefName(u"Buff_Taunt"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
        w.world.Tick();
        TestEntity& chasing = w.Unit(Frigate | Armed | Orders, Vector3(200.0f, 0.0f, 0.0f), 1);
        TestEntity& other = w.Unit(Frigate | Damage, Vector3(300.0f, 0.0f, 0.0f));
        taunted.SetTauntTarget(&owner);
        taunted.PushAttackOrder(&owner, 1);
        chasing.SetUserTarget(&owner);
        // This order on another ship comes first in the queue and must survive, which shows that
        // orders are dropped by their target and that the queue is not simply emptied.
        chasing.PushAttackOrder(&other, 1);
        chasing.PushAttackOrder(&owner, 2);
        w.Perform(Action(Type::ForceAttackersToRepickAttackTarget), owner, &owner);
        EXPECT_EQ(taunted.GetTauntTarget(), &owner);
        EXPECT_EQ(taunted.GetOrderCount(), 0);
        EXPECT_EQ(chasing.GetUserTarget(), nullptr);
        // Asserted and not just expected, because the next line dereferences the first order.
        ASSERT_EQ(chasing.GetOrderCount(), 1);
        EXPECT_EQ(chasing.GetFirstOrderSegment()->m_target, &other);
        w.reports.ExpectNone();
    }

    // A squad sent at the owner lets it go, and so do its fighters, which
    // take their targets from the squad.
    TEST(MotionAndOwnershipActions, RepickingReachesTheFightersOfASquadOnTheOwner)
    {
        MotionWorld w;
        w.world.Player(0).enemies.insert(1);
        w.world.Player(1).enemies.insert(0);
        TestEntity& owner = w.Unit(Frigate | Damage, Vector3());
        TestEntity& squad = w.Unit(Squad | Armed | Parent, Vector3(100.0f, 0.0f, 0.0f), 1);
        std::vector<TestEntity*> fighters;
        for (int i = 0; i < 2; ++i)
        {
            fighters.push_back(&w.world.Create(Fighter | Armed | Damage));
            // The owner is set before the fighter joins the squad, and is the squad's own player
            // 1.
            fighters.back()->SetPlayerIndex(1, 0);
            squad.AddFighter(fighters.back());
        }
        squad.SetUserTarget(&owner);
        for (const TestEntity* fighter : fighters)
        {
            // Makes sure the fighters really took the owner from the squad; without this the null
            // targets checked below could pass without anything having been cleared.
            ASSERT_EQ(fighter->GetAITarget(), &owner);
        }
        // The order matters where the galaxy has not started: only the
        // cleared AI target speaks to the fighters then.
        for (const bool startedUp : {true, false})
        {
            SCOPED_TRACE(startedUp);
            w.world.isStartedUp = startedUp;
            // The round before has cleared the target, so it is set again for each state of the
            // galaxy.
            squad.SetUserTarget(&owner);
            for (TestEntity* fighter : fighters)
            {
                // Has each fighter fetch its target again, so that the round starts with the
                // fighters on the owner even when the galaxy has not started.
                fighter->UpdateFighterTarget();
            }
            w.Perform(Action(Type::ForceAttackersToRepickAttackTarget), owner, &owner);
            EXPECT_EQ(squad.GetUserTarget(), nullptr);
            for (const TestEntity* fighter : fighters)
            {
                EXPECT_EQ(fighter->GetAITarget(), nullptr);
            }
        }
        w.reports.ExpectNone();
    }

    // A converted ship takes the converter's player, leaves its old fleet and joins the
    // converter's fleet if there is one. Without a player to convert to, neither owner nor fleet
    // changes.
    TEST(MotionAndOwnershipActions, AConvertedShipFollowsItsConvertersFleetOrNone)
    {
        struct Case
        {
            const char* name;
            bool converterInFleet;
            bool converterHasPlayer;
        };
        const Case cases[] = {
            {"converted by a ship outside any fleet", false, true},
            {"converted by a fleet's ship", true, true},
            {"a converter without a player converts nothing", false, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            TestDefinitions definitions;
            UseFleetsAndFormations(definitions);
            definitions.Load();
            MotionWorld w;
            TestEntity& leader = w.Unit(Frigate | Orders, Vector3());
            TestEntity& member = w.Unit(Frigate | Orders, Vector3(10.0f, 0.0f, 0.0f));
            // An empty list must give no fleet at all; the variable is then used again for the
            // real fleet of leader and member.
            Entity* fleet = IFleet::CreateFleetAt(EntityList(), &w.star);
            EXPECT_EQ(fleet, nullptr);
            EntityList ships;
            ships.PushBack(&leader);
            ships.PushBack(&member);
            fleet = IFleet::CreateFleetAt(ships, &w.star);
            TestEntity& converter = w.Unit(Frigate | Orders, Vector3(500.0f, 0.0f, 0.0f), c.converterHasPlayer ? 1 : -1);
            TestEntity& wingman = w.Unit(Frigate | Orders, Vector3(510.0f, 0.0f, 0.0f), 1);
            // Stays null unless the converter is in a fleet, so the check below can use it both
            // for the fleet to join and for no fleet.
            Entity* converterFleet = nullptr;
            if (c.converterInFleet)
            {
                EntityList theirs;
                theirs.PushBack(&converter);
                theirs.PushBack(&wingman);
                converterFleet = IFleet::CreateFleetAt(theirs, &w.star);
            }
            // The converter is passed as spawner, and Perform takes the player from it. With an
            // index of -1 there is no player to hand the member to.
            w.Perform(Action(Type::ChangePlayerIndexToFirstSpawner), member, &converter);
            EXPECT_EQ(member.GetPlayerIndex(), c.converterHasPlayer ? 1 : 0);
            EXPECT_EQ(member.GetFleet(), c.converterHasPlayer ? converterFleet : fleet);
            // The old fleet goes from two ships to one when the member leaves, so the leader
            // remains in it; in the last case both stay.
            EXPECT_EQ(fleet->GetIFleetPtr()->GetShips().Size(), c.converterHasPlayer ? 1 : 2);
            w.reports.ExpectNone();
        }
    }

    TEST(MotionAndOwnershipActions, VelocitiesAreMatchedOrStopped)
    {
        MotionWorld w;
        TestEntity& owner = w.Unit(Frigate | RigidBody, Vector3(), 0);
        TestEntity& target = w.Unit(Frigate | RigidBody, Vector3(100.0f, 0.0f, 0.0f), 1);
        target.SetLinearVelocity(Vector3(3.0f, 0.0f, 0.0f));
        target.SetAngularVelocity(Vector3(0.0f, 1.0f, 0.0f));
        // A step of zero length: the target goes through an integration before its velocities are
        // read, but no time passes.
        target.Integrate(0.0f);
        w.Perform(Action(Type::MatchTargetVelocity), owner, &owner, &target);
        // The velocity is what gets matched, so the momentum is scaled by the owner's mass and not
        // the target's. The angular momentum uses the same plain mass.
        EXPECT_EQ(owner.GetLinearMomentum(), target.GetLinearVelocity() * owner.GetMass());
        EXPECT_EQ(owner.GetAngularMomentum(), target.GetAngularVelocity() * owner.GetMass());
        // Runs on the momenta left by the match above, so the reset has something to clear; on a
        // fresh owner the zeros would show nothing.
        w.Perform(Action(Type::ResetPhysicsState), owner, &owner);
        EXPECT_EQ(owner.GetLinearMomentum(), Vector3());
        EXPECT_EQ(owner.GetAngularMomentum(), Vector3());
        w.reports.ExpectNone();
    }
}
