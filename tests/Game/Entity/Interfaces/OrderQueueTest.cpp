// The order queue: pushes and their clear modes, what starts and when,
// clearing that keeps a running jump, popping, removal by target and kind,
// the formation direction, waypoint chaining, the seam to the combat parts,
// collisions against an ability's target and the saved queue.

#include "Game/Entity/Interfaces/IOrder.h"

#include "Engine/Debug/GccWarnings.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Interfaces/OrderActions.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Support/TestCultureStep.h"
#include "Support/TestFleets.h"
#include "Support/TestRoutes.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::OrderQueueTests
{
    namespace
    {
        using namespace Kvar::Test;
        using namespace Kvar::Test::TestKind;
        // Kinds whose names a class or a helper of the kit also has.
        using Kvar::Test::TestKind::Armed;
        using Kvar::Test::TestKind::Frigate;

        // The parts a unit needs to take orders, fly and jump. Guns are not among them, so tests
        // about automatic attacks add Armed themselves.
        constexpr unsigned SHIP = Frigate | RigidBody | ShipPhysics | Move | Hyperspace | Orders;

        // A two-player world with two stars and one ship of player 0 at the first star. The
        // members are initialised in the order they are declared: MakeShip uses both the world and
        // starA, so ship has to stay behind them.
        struct OrderWorld
        {
            OrderWorld() : world(2), starA(world.Create(Star)), starB(world.Create(Star)), ship(MakeShip())
            {
                // Moves star B away from star A, which keeps its default position. Targets placed
                // at B are then in another gravity well, and an order to them needs a jump.
                starB.basis.m_Position = GalaxyPosition(1, 0, 0, Vector3());
            }

            // Each ship made here belongs to player 0, sits in star A's well and starts at the
            // default position, so several ships share one spot until a test moves them. The
            // acceleration and speed limits feed the stopping distance that waypoint chaining
            // depends on.
            TestEntity& MakeShip(unsigned kinds = SHIP)
            {
                TestEntity& made = world.Create(kinds);
                made.SetParent(&starA);
                made.SetPlayerIndex(0, 0);
                made.radius = 10.0f;
                made.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
                made.shipPhysicsDefinition.maxSpeedLinear = 100.0f;
                return made;
            }

            // The offset is relative to the star, and the parent decides which well the target is
            // in. The default kind has no Move part, so orders treat such a target as standing
            // still.
            TestEntity& MakeTarget(TestEntity& star, const Vector3& at, unsigned kinds = Frigate)
            {
                TestEntity& target = world.Create(kinds);
                target.SetParent(&star);
                target.basis.m_Position = star.basis.m_Position + at;
                return target;
            }

            // The target of each queued order, front first.
            std::vector<Entity*> Targets() const
            {
                std::vector<Entity*> targets;
                for (const IOrder::OrderSegment& segment : ship.GetOrderSegments())
                {
                    targets.push_back(segment.m_target);
                }
                return targets;
            }

            // Orders and move segments are two separate lists. Comparing this with Targets() shows
            // whether the front order was really started or is merely queued. Null means the ship
            // is not moving anywhere.
            Entity* MoveTarget() const
            {
                const IMove::MoveSegment* front = ship.IMove::GetFirstMoveSegment();
                return front != nullptr ? front->m_target : nullptr;
            }

            // A formation of the ship and the others, the first listed leading.
            TestFormation& FormUp(std::initializer_list<TestEntity*> members)
            {
                // The formation passes to the world, and the reference taken before that stays
                // good because moving a unique_ptr does not move the object it points to. The
                // member list must not be empty, as its first entry is read as the leader.
                auto made = std::make_unique<TestFormation>(formationDef);
                TestFormation& formation = *made;
                world.Adopt(std::move(made));
                EntityList ships;
                for (TestEntity* member : members)
                {
                    ships.PushBack(member);
                }
                formation.SetShips(*members.begin(), ships);
                return formation;
            }

            // Declared first so that it is destroyed last and is still there while the world is
            // torn down. formationDef likewise stands ahead of the world that takes over the
            // formations built from it.
            ReportCapture reports;
            FormationDef formationDef;
            TestWorld world;
            TestEntity& starA;
            TestEntity& starB;
            TestEntity& ship;
        };

        // For pushing through PushNewOrder directly, where a test can choose the queue flag and
        // the clear mode independently. Fields not set here keep their defaults.
        IOrder::OrderSegment MoveOrder(Entity& owner, Entity& target)
        {
            IOrder::OrderSegment segment;
            segment.m_owner = &owner;
            segment.m_order = Order::MOVEARBITRARY;
            segment.m_target = &target;
            return segment;
        }

        // Records what the orders hand to the combat parts.
        struct RecordingActions final : OrderActions
        {
            // Installs itself for as long as it lives. Tests declare it ahead of their OrderWorld,
            // so the world is gone before the recorder is taken out. Two at once would not work,
            // since the first one destroyed uninstalls whichever is in place.
            RecordingActions() { Install(this); }
            ~RecordingActions() override { Install(nullptr); }

            bool AreAutoAttacksAllowed(const Entity&) const override { return autoAttacksAllowed; }
            // Writes the target's ID, so the target must not be null. The prefix tells a player's
            // order from an automatic one: "attack:7" against "autoattack:7" for entity 7.
            void StartAttack(Entity&, Entity* target, bool automatic) override
            {
                calls.push_back((automatic ? "autoattack:" : "attack:") + std::to_string(target->GetEntityID()));
            }
            void StartAbility(Entity&, int abilityIndex, Entity*, bool automatic) override
            {
                calls.push_back((automatic ? "autoability:" : "ability:") + std::to_string(abilityIndex));
            }
            void StopActions(Entity&, int abilityIndex) override { calls.push_back("stop:" + std::to_string(abilityIndex)); }
            // Two names are known. AbilityNear is slot 2, a valid one; AbilityFar is slot 7,
            // outside the range the queue will start; any other name gives -1.
            int FindAbilityIndex(const Entity&, const char16_t* name) const override
            {
                return std::u16string(name) == u"AbilityNear" ? 2 : std::u16string(name) == u"AbilityFar" ? 7 : -1;
            }
            // Slot 2 alone forbids a collision with its target, so the answer in a test shows
            // which ability the front order was asked about.
            bool CanCollideWithAbilityTarget(const Entity&, int abilityIndex) const override { return abilityIndex != 2; }
            const char16_t* GetAbilityDefName(const Entity&, int abilityIndex) const override
            {
                return abilityIndex == 2 ? u"AbilityNear" : u"";
            }

            // Tests switch this off to see that an automatic attack is dropped before it reaches
            // the queue.
            bool autoAttacksAllowed = true;
            std::vector<std::string> calls;
        };

        // Each case pushes some earlier orders, then one more with the mode and flag under test,
        // and checks the queue, the running move and the formation together.
        TEST(OrderQueueTest, ClearModesAndQueueingDecideWhatStays)
        {
            struct Case
            {
                const char* name;
                // How many of the targets a and b are queued beforehand. The order under test goes
                // to c, index 2, in every case.
                int earlierOrders;
                int clearMode;
                bool queue;
                // Indices into {a, b, c}: the queue after, and whose move runs.
                std::vector<int> expected;
                // Index of the target the ship is actually moving to. It differs from the new
                // order's target when that order has to wait its turn.
                int moving;
                bool leavesFormation;
            };
            // Modes 0 and 1 both empty the queue, and mode 0 also takes the ship out of its
            // formation. Mode 2 keeps the others, so only there does the queue flag show: with a
            // and b waiting, c ends up as {a, b, c} when queued and as {c, a, b} when put in
            // front, where it starts at once.
            const Case cases[] = {
                {"mode 0 queued", 2, 0, true, {2}, 2, true},
                {"mode 1 queued", 2, 1, true, {2}, 2, false},
                {"mode 2 queued behind others waits", 2, 2, true, {0, 1, 2}, 0, false},
                {"mode 2 queued on an empty queue starts", 0, 2, true, {2}, 2, false},
                {"mode 0 in front", 2, 0, false, {2}, 2, true},
                {"mode 1 in front", 2, 1, false, {2}, 2, false},
                {"mode 2 in front starts and keeps the rest", 2, 2, false, {2, 0, 1}, 2, false},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                OrderWorld w;
                TestEntity& wingman = w.MakeShip();
                // The ship needs a formation to leave, otherwise GetFormation() would be null in
                // every case and the last check would say nothing.
                w.FormUp({&w.ship, &wingman});
                TestEntity* targets[] = {&w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f)),
                                         &w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 500.0f)),
                                         &w.MakeTarget(w.starA, Vector3(-500.0f, 0.0f, 0.0f))};
                for (int i = 0; i < c.earlierOrders; ++i)
                {
                    // Mode 2 for the setup, because it neither clears the orders pushed before it
                    // nor breaks the formation.
                    w.ship.PushNewOrder(MoveOrder(w.ship, *targets[i]), true, 2);
                }
                w.ship.PushNewOrder(MoveOrder(w.ship, *targets[2]), c.queue, c.clearMode);
                std::vector<Entity*> expected;
                for (int i : c.expected)
                {
                    expected.push_back(targets[i]);
                }
                EXPECT_EQ(w.Targets(), expected);
                EXPECT_EQ(w.MoveTarget(), targets[c.moving]);
                EXPECT_EQ(w.ship.GetFormation() == nullptr, c.leavesFormation);
                w.reports.ExpectNone();
            }
        }

        TEST(OrderQueueTest, PoppingStartsTheNextAndTheLastLeavesTheShipStill)
        {
            OrderWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& b = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 500.0f));
            // Mode 0 starts a on an empty queue, and mode 2 on the next line lets b wait behind
            // it.
            w.ship.PushMoveArbitraryOrder(Vector3(), &a, 0);
            w.ship.PushMoveArbitraryOrder(Vector3(), &b, 2);
            EXPECT_EQ(w.MoveTarget(), &a);
            w.ship.PopCurrentOrder();
            EXPECT_EQ(w.Targets(), std::vector<Entity*>{&b});
            EXPECT_EQ(w.MoveTarget(), &b);
            w.ship.PopCurrentOrder();
            EXPECT_EQ(w.ship.GetCurrentOrderType(), int(Order::NONE));
            // Popping the last order also removes its move, so the ship does not fly on towards b
            // without an order.
            EXPECT_EQ(w.ship.IMove::GetMoveSegmentCount(), 0);
            // A manual order popped remembers where the ship was.
            EXPECT_EQ(w.ship.GetPreAutoActionTarget(), &w.starA);
            w.reports.ExpectNone();
        }

        TEST(OrderQueueTest, RemovingByTargetAndKindRestartsOnlyWhenTheFrontGoes)
        {
            OrderWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& b = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 500.0f));
            w.ship.PushMoveArbitraryOrder(Vector3(), &a, 0);
            w.ship.PushMoveToleranceOrder(&a, 5.0f, 2);
            w.ship.PushMoveArbitraryOrder(Vector3(), &b, 2);
            // Plants b as the remembered target, a value the removals below would not leave there
            // if they wrote a new one. That makes it visible which call touches it.
            w.ship.SetPreAutoAction(&b, GalaxyPositionOffset());

            // Only the tolerance order to a matches both target and kind. The plain move to a
            // stays in front, so neither the running move nor the remembered target changes.
            w.ship.RemoveOrdersWithTarget(&a, Order::MOVETOLERANCE);
            EXPECT_EQ(w.Targets(), (std::vector<Entity*>{&a, &b}));
            EXPECT_EQ(w.MoveTarget(), &a);
            EXPECT_EQ(w.ship.GetPreAutoActionTarget(), &b);

            // Kind -1 matches any kind. This time the front order goes, so b is started.
            w.ship.RemoveOrdersWithTarget(&a, -1);
            EXPECT_EQ(w.Targets(), std::vector<Entity*>{&b});
            EXPECT_EQ(w.MoveTarget(), &b);

            // The removed front was a manual order: the ship remembers its well.
            EXPECT_EQ(w.ship.GetPreAutoActionTarget(), &w.starA);
            w.ship.SetPreAutoAction(&b, GalaxyPositionOffset());
            // No order in the queue is an attack on b, so the queue stays as it is. The remembered
            // target is dropped all the same, because that depends on the target and not on the
            // kind.
            w.ship.RemoveOrdersWithTarget(&b, Order::ATTACK);
            EXPECT_EQ(w.Targets(), std::vector<Entity*>{&b});
            EXPECT_EQ(w.ship.GetPreAutoActionTarget(), nullptr);
            w.reports.ExpectNone();
        }

        TEST(OrderQueueTest, ClearingDuringAJumpKeepsOneCopyAimedAtTheDestination)
        {
            OrderWorld w;
            TestEntity& local = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& far = w.MakeTarget(w.starB, Vector3(300.0f, 0.0f, 0.0f));
            // The player has to know the way between the two stars, or no route to the far target
            // could be planned and there would be no jump to keep.
            AddExploredRoute(w.world, 0, {&w.starA, &w.starB});
            w.ship.PushMoveArbitraryOrder(Vector3(), &far, 0);
            // The route into the other well ends in a jump to its star.
            ASSERT_NE(w.ship.GetHyperspaceMoveSegment(), nullptr);
            ASSERT_EQ(w.ship.GetHyperspaceMoveSegment()->m_target, &w.starB);
            // The state is set by hand, since the world is not stepped here. From this point the
            // ship counts as being in mid-jump.
            w.ship.hyperspaceState = HyperspaceState::Hyperspace;

            // The order to the far target cannot simply vanish while the ship is between stars.
            // What remains is one plain move, aimed at star B itself and no longer at the target
            // beyond it.
            w.ship.ClearOrders(true);
            ASSERT_EQ(w.ship.GetOrderCount(), 1);
            EXPECT_EQ(w.ship.GetFirstOrderSegment()->m_target, &w.starB);
            EXPECT_EQ(w.ship.GetCurrentOrderType(), int(Order::MOVEARBITRARY));
            // The jump itself is not touched.
            EXPECT_NE(w.ship.GetHyperspaceMoveSegment(), nullptr);

            // A new queued order waits behind it; clearing again still keeps one copy.
            w.ship.PushMoveArbitraryOrder(Vector3(), &local, 1);
            EXPECT_EQ(w.Targets(), (std::vector<Entity*>{&w.starB, &local}));
            // Mode 0 clears the waiting move to the same local target and puts the tolerance order
            // in its place. The targets read the same as before, so the next check makes sure the
            // plain move to star B is still the front.
            w.ship.PushMoveToleranceOrder(&local, 5.0f, 0);
            EXPECT_EQ(w.Targets(), (std::vector<Entity*>{&w.starB, &local}));
            EXPECT_EQ(w.ship.GetOrderSegments().ConstBegin()->m_order, int(Order::MOVEARBITRARY));
            w.reports.ExpectNone();
        }

        TEST(OrderQueueTest, TheCombatSeamGetsTheStartsAndStopsOfItsOrders)
        {
            RecordingActions actions;
            OrderWorld w;
            TestEntity& enemy = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            // Two stops come before the start. Both carry -1 because no ability order is in front
            // at the time, neither before the push nor after it.
            w.ship.PushAttackOrder(&enemy, 0);
            EXPECT_EQ(actions.calls, (std::vector<std::string>{"stop:-1", "stop:-1", "attack:" + std::to_string(enemy.GetEntityID())}));

            actions.calls.clear();
            // With automatic attacks forbidden the push does nothing: no stop and no start is
            // recorded, and the attack ordered by hand stays in front. The count of 2 further down
            // confirms that nothing was added.
            actions.autoAttacksAllowed = false;
            w.ship.PushAutoAttackOrder(&enemy, 0, true);
            EXPECT_TRUE(actions.calls.empty());
            EXPECT_EQ(w.ship.GetCurrentOrderType(), int(Order::ATTACK));

            // An automatic ability order goes in front and starts; the stop
            // before names the ability of the order then in front.
            w.ship.PushUseAbilityAutoOrder(u"AbilityNear", Vector3(), &enemy, 2);
            EXPECT_EQ(actions.calls, (std::vector<std::string>{"stop:2", "autoability:2"}));
            EXPECT_EQ(w.ship.GetOrderCount(), 2);
            // The front order now uses slot 2, for which the recorder forbids collision, so the
            // ship may pass through the enemy it is aimed at.
            EXPECT_FALSE(w.ship.CanCollideWithOrderTarget());
            EXPECT_FALSE(w.ship.CanCollideWith(&enemy));

            // A slot outside 0..4 starts nothing.
            actions.calls.clear();
            w.ship.PushUseAbilityOrder(u"AbilityFar", Vector3(), &enemy, false, 1);
            // Stop 2 belongs to the ability order being cleared and stop 7 to the new one. No
            // "ability:7" follows, because the slot check fails first and leaves a report instead.
            EXPECT_EQ(actions.calls, (std::vector<std::string>{"stop:2", "stop:7"}));
            w.reports.Expect({u"abilityIndex >= 0 && abilityIndex < 5"});
            // The refused start did not remove the order. It is still the front one, and for slot
            // 7 the recorder allows the collision again.
            EXPECT_TRUE(w.ship.CanCollideWith(&enemy));
        }

        // Three reasons a push may be unwelcome, with three outcomes: a busy drive under computer
        // control is refused silently, a dead owner is refused with a report, and a detached owner
        // is reported but served.
        TEST(OrderQueueTest, PushesThatCannotBeTakenAreIgnored)
        {
            OrderWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));

            // Computer-run units take no orders while their drive is busy.
            w.world.Player(0).areUnitsControlledByAI = true;
            w.ship.hyperspaceState = HyperspaceState::Charging;
            w.ship.PushMoveArbitraryOrder(Vector3(), &a, 0);
            EXPECT_EQ(w.ship.GetOrderCount(), 0);
            // Back to an idle drive, so that the next refusals cannot come from this rule. The
            // computer-control flag stays on, and the order accepted at the end shows that the
            // flag alone blocks nothing.
            w.ship.hyperspaceState = HyperspaceState::None;

            w.ship.isDead = true;
            w.ship.PushMoveArbitraryOrder(Vector3(), &a, 0);
            EXPECT_EQ(w.ship.GetOrderCount(), 0);
            w.reports.Expect({u"!IDamage::IsEntityDead(m_owner)"});
            w.ship.isDead = false;

            // A detached unit reports and still takes the order.
            w.ship.DetachFromEntity(&w.ship);
            w.ship.PushMoveArbitraryOrder(Vector3(), &a, 0);
            EXPECT_EQ(w.ship.GetOrderCount(), 1);
            w.reports.Expect({u"!hasBeenDetachedFromEntity"});
        }

        TEST(OrderQueueTest, FormationDirection)
        {
            OrderWorld w;
            // The ship faces +z.
            TestEntity& east = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& north = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 500.0f));
            TestEntity& onShip = w.MakeTarget(w.starA, Vector3());
            // With no order given yet, the direction is simply the one the ship faces.
            EXPECT_EQ(w.ship.GetLastKnownFormationDirection(), Vector3(0.0f, 0.0f, 1.0f));

            // Three destinations in a row: (500, 0, 0), then (500, 0, 500), then the ship's own
            // place at the origin. Modes 2 keep the earlier ones, so each order has a predecessor
            // to measure from.
            w.ship.PushMoveArbitraryOrder(Vector3(), &east, 0);
            w.ship.PushMoveArbitraryOrder(Vector3(), &north, 2);
            w.ship.PushMoveArbitraryOrder(Vector3(), &onShip, 2);
            std::vector<Vector3> directions;
            for (const IOrder::OrderSegment& segment : w.ship.GetOrderSegments())
            {
                directions.push_back(segment.formationDirection);
            }
            // From the ship, then from each earlier destination.
            const Vector3 back = Vector3(-500.0f, 0.0f, -500.0f).GetNormalized();
            ASSERT_EQ(directions.size(), 3u);
            // From the origin to (500, 0, 0) is +x. From there to (500, 0, 500) is +z. The way
            // back to the origin is (-500, 0, -500), which normalised has about -0.707 on both
            // axes.
            EXPECT_EQ(directions[0], Vector3(1.0f, 0.0f, 0.0f));
            EXPECT_EQ(directions[1], Vector3(0.0f, 0.0f, 1.0f));
            EXPECT_EQ(directions[2], back);

            w.ship.ClearOrders(true);
            w.ship.PushMoveArbitraryOrder(Vector3(), &onShip, 0);
            // Ship and destination coincide, and a vector of length zero has no direction to
            // normalise. The order takes +z instead, the way the ship faces.
            EXPECT_EQ(w.ship.GetFirstOrderSegment()->formationDirection, Vector3(0.0f, 0.0f, 1.0f));

            // A member copies its leader's last direction; without one, the leader's forward row.
            TestEntity& member = w.MakeShip();
            w.FormUp({&w.ship, &member});
            // On its own the member would get +x towards the east target. Mode 2, and mode 1
            // further down, leave it in the formation, which mode 0 would not.
            member.PushMoveArbitraryOrder(Vector3(), &east, 2);
            EXPECT_EQ(member.GetFirstOrderSegment()->formationDirection, Vector3(0.0f, 0.0f, 1.0f));
            w.ship.ClearOrders(true);
            // Turns the leader away from +z, so that a direction copied from before the turn would
            // fail the next check.
            w.ship.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
            member.PushMoveArbitraryOrder(Vector3(), &east, 1);
            EXPECT_EQ(member.GetFirstOrderSegment()->formationDirection, w.ship.basis.m_Orientation.GetForward());

            // The member's last known direction is brought up to date by the order step, not by
            // the push, so one step has to run before it is read.
            w.world.OrderStep(0.01f);
            EXPECT_EQ(member.GetLastKnownFormationDirection(), w.ship.basis.m_Orientation.GetForward());
            w.reports.ExpectNone();
        }

        TEST(OrderQueueTest, TwoMovesPassThroughTheFirstWaypointOnlyWithinFortyFiveDegreesAndWithRoom)
        {
            struct Case
            {
                const char* name;
                float turnDegrees;
                // The leg in stopping distances (1500 for a ship at rest).
                float legInStoppingDistances;
                // Speed along +z, towards the first waypoint. At 0 the fixed distance of 1500 is
                // used, otherwise the one the ship reports.
                float speed;
                int secondOrder;
                bool passesThrough;
            };
            // Each failing case differs from a passing one in a single respect: 50 degrees against
            // 40, half a stopping distance against one and a half, and another kind of second
            // order.
            const Case cases[] = {
                {"straight on", 0.0f, 2.0f, 0.0f, Order::MOVEARBITRARY, true},
                {"a 40 degree turn", 40.0f, 2.0f, 0.0f, Order::MOVEARBITRARY, true},
                {"a 50 degree turn", 50.0f, 2.0f, 0.0f, Order::MOVEARBITRARY, false},
                {"room to stop beyond it", 0.0f, 1.5f, 100.0f, Order::MOVEARBITRARY, true},
                {"too short a leg to stop in", 0.0f, 0.5f, 100.0f, Order::MOVEARBITRARY, false},
                {"the second order is not a plain move", 0.0f, 2.0f, 0.0f, Order::MOVETOLERANCE, false},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                OrderWorld w;
                // The ship faces +z; the first waypoint lies straight ahead.
                const Vector3 first(0.0f, 0.0f, 3000.0f);
                TestEntity& a = w.MakeTarget(w.starA, first);
                w.ship.PushMoveArbitraryOrder(Vector3(), &a, 0);
                // Speed must be set after the first push and before the second leg is laid out,
                // since the length of that leg is derived from the stopping distance at this
                // speed.
                w.ship.IRigidBody::SetLinearVelocity(Vector3(0.0f, 0.0f, c.speed));
                // The momentum set becomes the velocity at the first step; the second measures it.
                w.ship.IShipPhysics::Update(0.01f);
                w.ship.IShipPhysics::Update(0.01f);
                const float stopping = c.speed > 0.0f ? w.ship.GetState().Stopping : 1500.0f;
                // A stopping distance near zero would shrink the leg to nothing and make the room
                // check meaningless, so the case gives up here.
                ASSERT_GT(stopping, 1.0f);
                // Degrees to radians, then a leg in the x-z plane turned away from +z. For 40
                // degrees at rest the length is 1500 * 2 = 3000 and the leg about (1928, 0, 2298),
                // which puts the second waypoint near (1928, 0, 5298).
                const float turn = c.turnDegrees * 0.017453292f;
                const Vector3 leg = Vector3(Math::Sin(turn), 0.0f, Math::Cos(turn)) * (stopping * c.legInStoppingDistances);
                TestEntity& b = w.MakeTarget(w.starA, first + leg);
                IOrder::OrderSegment second = MoveOrder(w.ship, b);
                second.m_order = c.secondOrder;
                w.ship.PushNewOrder(second, true, 2);
                // Whether the first waypoint is passed through is settled in the order step, once
                // both orders are queued, so the flags are read after it.
                w.world.OrderStep(0.01f);
                const IMove::MoveSegment* front = w.ship.IMove::GetFirstMoveSegment();
                ASSERT_NE(front, nullptr);
                EXPECT_EQ(front->m_target, &a);
                EXPECT_EQ(front->m_goThruPosition, c.passesThrough);
                // The two flags exclude each other: the ship either flies through the first
                // waypoint or goes there to stop.
                EXPECT_EQ(front->m_goToPosition, !c.passesThrough);
                w.reports.ExpectNone();
            }
        }

        // Runs a world for a while, saves it and loads it, then steps both side by side. Equal
        // checksums after each step show that nothing which steers the ship was left out of the
        // archive.
        TEST(OrderQueueTest, ALoadedWorldGoesOnWithTheSameChecksums)
        {
            auto build = [](OrderWorld& w) {
                TestEntity& a = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 400.0f));
                TestEntity& b = w.MakeTarget(w.starA, Vector3(300.0f, 0.0f, 800.0f));
                w.ship.PushMoveArbitraryOrder(Vector3(), &a, 0);
                w.ship.PushMoveArbitraryOrder(Vector3(), &b, 2);
            };
            // Orders run before motion, so a move started or changed by an order takes effect
            // within the same step. Both worlds must go through this same function to stay
            // comparable.
            auto step = [](TestWorld& world) {
                world.OrderStep(0.01f);
                // No tick: the two worlds share the game clock, which stays put.
                world.MotionStep(0.01f, false);
            };
            OrderWorld w;
            build(w);
            // The save happens in mid-flight, with one order running and another waiting, and not
            // in the plain state right after the pushes.
            for (int i = 0; i < 20; ++i)
            {
                step(w.world);
            }
            w.world.RefreshBoundingSpheres();
            const std::string saved = WriteArchiveFile(w.world, u"world", ArchiveForm::Binary, true);
            TestWorld loaded(w.world.GetTestPlayerCount());
            ReadArchiveFile(saved, loaded, u"world", true);
            // Definitions are not saved state: the loaded ship gets the same limits.
            TestEntity* loadedShip = dynamic_cast<TestEntity*>(loaded.Find(w.ship.GetEntityID()));
            ASSERT_NE(loadedShip, nullptr);
            // Must come before the stepping below: with other limits the loaded ship would
            // accelerate differently and the checksums would drift apart for a reason that has
            // nothing to do with saving.
            loadedShip->shipPhysicsDefinition = w.ship.shipPhysicsDefinition;
            EXPECT_EQ(loaded.GetCheckSum(), w.world.GetCheckSum());
            for (int i = 0; i < 20; ++i)
            {
                step(w.world);
                step(loaded);
                // Stops at the first step that differs and prints its number, as later differences
                // would merely follow from that one.
                ASSERT_EQ(loaded.GetCheckSum(), w.world.GetCheckSum()) << i;
            }
            w.reports.ExpectNone();
        }

        // Both players' ships get the same order, and then player 0 loses. The enemy ship is the
        // control: its order must survive.
        TEST(OrderQueueTest, APlayerThatLosesClearsItsShipsOrders)
        {
            OrderWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& enemyShip = w.MakeShip();
            enemyShip.SetPlayerIndex(1, 0);
            TestEntity& wingman = w.MakeShip();
            w.FormUp({&w.ship, &wingman});
            // Mode 1 keeps the ship in its formation. Mode 0 would have taken it out already, and
            // the formation check after the loss would prove nothing.
            w.ship.PushMoveArbitraryOrder(Vector3(), &a, 1);
            enemyShip.PushMoveArbitraryOrder(Vector3(), &a, 1);
            w.world.Player(0).SetLost(1);
            EXPECT_EQ(w.ship.GetOrderCount(), 0);
            EXPECT_EQ(w.ship.GetFormation(), nullptr);
            EXPECT_EQ(enemyShip.GetOrderCount(), 1);
            w.reports.ExpectNone();
        }

        TEST(OrderQueueTest, TheDrawnPlanShowsAnExitAndAJumpPerStarUpToTheFirstUnseen)
        {
            OrderWorld w;
            // What the drawn plan may show depends on what the local player has seen, so the
            // ship's owner is made the local player.
            w.world.localPlayerIndex = 0;
            TestEntity& starC = w.world.Create(Star);
            starC.basis.m_Position = GalaxyPosition(2, 0, 0, Vector3());
            TestEntity& starD = w.world.Create(Star);
            starD.basis.m_Position = GalaxyPosition(3, 0, 0, Vector3());
            TestEntity& target = w.MakeTarget(starD, Vector3(100.0f, 0.0f, 0.0f));
            // Star D, the last, stays unseen.
            AddExploredRoute(w.world, 0, {&w.starA, &w.starB, &starC});
            // Joins C and D without marking D as explored. The route exists, but its last star
            // stays hidden from the player.
            AddPlanetConnection(w.world, starC, starD);
            const IOrder::OrderSegment order = MoveOrder(w.ship, target);
            struct Step
            {
                bool exit;
                Entity* source;
                Entity* destination;
                bool operator==(const Step&) const = default;
            };
            // Builds the plan anew on each call, so the same order can be asked for before and
            // after the visibility changes. Steps reduce the segments to what the test compares.
            auto plan = [&]() {
                IMove::SegmentList segments;
                w.ship.BuildOrderMovePlan(&target, &w.ship, order, segments, w.ship.basis.m_Position);
                std::vector<Step> steps;
                for (const IMove::MoveSegment& segment : segments)
                {
                    EXPECT_TRUE(segment.m_exitGravityWell || segment.m_hyperspaceToPosition || segment.m_goToPosition);
                    // A move inside a well names its goal in m_target, while an exit or a jump
                    // names the next star in m_hyperspaceTarget.
                    steps.push_back({segment.m_exitGravityWell, segment.m_hyperspaceSource,
                                     segment.m_goToPosition ? segment.m_target : segment.m_hyperspaceTarget});
                }
                return steps;
            };
            // Two segments per jump, first the flight out of the well and then the jump itself: A
            // to B, then B to C. The plan breaks off at C, since drawing the next jump would give
            // away the unseen star D.
            EXPECT_EQ(plan(), (std::vector<Step>{{true, &w.starA, &w.starB},
                                                 {false, &w.starA, &w.starB},
                                                 {true, &w.starB, &starC},
                                                 {false, &w.starB, &starC}}));
            // With everything visible the jump from C to D is no longer held back and adds its own
            // exit and jump: 4 + 2 = 6.
            w.world.isFullVisibilityEnabled = true;
            EXPECT_EQ(plan().size(), 6u);

            // Within the ship's own well: one move to the target.
            TestEntity& near = w.MakeTarget(w.starA, Vector3(100.0f, 0.0f, 0.0f));
            IMove::SegmentList segments;
            w.ship.BuildOrderMovePlan(&near, &w.ship, MoveOrder(w.ship, near), segments, w.ship.basis.m_Position);
            ASSERT_EQ(segments.Size(), 1);
            EXPECT_TRUE(segments.Begin()->m_goToPosition);
            EXPECT_EQ(segments.Begin()->m_target, &near);
            w.reports.ExpectNone();
        }

        TEST(OrderQueueTest, MoveLineKindAndTheSyncLogLine)
        {
            OrderWorld w;
            TestEntity& local = w.MakeTarget(w.starA, Vector3(100.0f, 0.0f, 0.0f));
            TestEntity& far = w.MakeTarget(w.starB, Vector3(100.0f, 0.0f, 0.0f));
            struct Case
            {
                HyperspaceState::Enum state;
                Entity* other;
                int kind;
            };
            // Only the drive state and the last entity vary. An idle drive gives 0 even though the
            // far target lies at another star; the other rows have the drive at work and give 3 or
            // 2.
            for (const Case& c : {Case{HyperspaceState::None, &far, 0}, Case{HyperspaceState::Charging, &local, 3},
                                  Case{HyperspaceState::Hyperspace, &far, 2}, Case{HyperspaceState::Wormhole, &local, 3}})
            {
                w.ship.hyperspaceState = c.state;
                EXPECT_EQ(IOrder::GetMoveLineKind(&w.ship, &w.ship, &local, c.other), c.kind) << int(c.state);
            }
            w.ship.hyperspaceState = HyperspaceState::None;

            // Emptied so that the text begins with this push. The last check needs that, because
            // rfind with position 0 can match at the very start and nowhere else.
            w.world.SyncLog().text.clear();
            w.ship.PushMoveArbitraryOrder(Vector3(), &local, 0);
            // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
            KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
            EXPECT_NE(w.world.SyncLog().text.find(":" + std::to_string(w.ship.GetEntityID()) + ": MOVEARBITRARY\n"),
                      std::string::npos)
                << w.world.SyncLog().text;
            KVAR_GCC_IGNORE_END
            EXPECT_EQ(w.world.SyncLog().text.rfind("PushNewOrder on ", 0), 0u);
            w.reports.ExpectNone();
        }

        // The same two neighbouring stars are offered throughout, and only what player 0 last
        // detected about them changes from check to check.
        TEST(OrderQueueTest, ARetreatGoesToAFriendlyWellFirstThenANeutralThenAny)
        {
            OrderWorld w;
            // Joins a star to star A and records it as explored with the given last detected
            // owner, where -1 stands for none.
            auto connect = [&](TestEntity& other, int lastDetectedOwner) {
                TestEntity& lane = w.world.Create(Connection);
                lane.SetEndPoints(&w.starA, &other);
                w.starA.AddConnection(&lane);
                other.AddConnection(&lane);
                w.world.Knowledge(other).Get(0).SetExplored(true);
                w.world.Knowledge(other).Get(0).SetLastDetectedPlayerOwnerIndex(lastDetectedOwner);
            };
            TestEntity& starC = w.world.Create(Star);
            starC.basis.m_Position = GalaxyPosition(0, 1, 0, Vector3());
            KnowRoute(w.world, 0, {&w.starA});
            connect(w.starB, -1);
            connect(starC, 0);
            // Star C is held by the ship's own player and wins over the neutral B, although B was
            // connected first.
            EXPECT_EQ(w.ship.FindRetreatTarget(), &starC);
            w.world.Knowledge(starC).Get(0).SetLastDetectedPlayerOwnerIndex(1);
            // C was now last detected in the hands of player 1, so the neutral B comes next.
            EXPECT_EQ(w.ship.FindRetreatTarget(), &w.starB);
            w.world.Knowledge(w.starB).Get(0).SetLastDetectedPlayerOwnerIndex(1);
            // Both wells belong to player 1 by now, and a retreat still gets a target instead of
            // failing.
            EXPECT_EQ(w.ship.FindRetreatTarget(), &w.starB);
            // Nothing to go to from a well the player has never seen.
            w.world.Knowledge(w.starA).Get(0).SetExplored(false);
            EXPECT_EQ(w.ship.FindRetreatTarget(), nullptr);
            // Without a target the push leaves the queue empty and adds no order that leads
            // nowhere.
            w.ship.PushRetreatOrderIfNeeded();
            EXPECT_EQ(w.ship.GetOrderCount(), 0);

            w.world.Knowledge(w.starA).Get(0).SetExplored(true);
            w.ship.PushRetreatOrderIfNeeded();
            // The second call finds the retreat already in front and adds nothing, so it can be
            // repeated freely.
            w.ship.PushRetreatOrderIfNeeded();
            EXPECT_EQ(w.Targets(), std::vector<Entity*>{&w.starB});
            EXPECT_EQ(w.ship.GetCurrentOrderType(), int(Order::Retreat));
            // The way out of the well to the retreat target has begun.
            EXPECT_NE(w.ship.GetHyperspaceMoveSegment(), nullptr);
            w.reports.ExpectNone();
        }

        TEST(OrderQueueTest, AMobileTargetIsChasedAndRememberedBesideIt)
        {
            OrderWorld w;
            TestEntity& still = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 400.0f));
            TestEntity& mover = w.MakeShip();
            mover.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(400.0f, 0.0f, 0.0f));

            w.ship.PushMoveToleranceOrder(&still, 50.0f, 0);
            // The follow flag depends on the target: this one has no Move part and cannot leave
            // its place. The ship made by MakeShip does have one, so the order to it keeps
            // chasing.
            EXPECT_FALSE(w.ship.IMove::GetFirstMoveSegment()->m_follow);
            w.ship.PushMoveToleranceOrder(&mover, 50.0f, 0);
            EXPECT_TRUE(w.ship.IMove::GetFirstMoveSegment()->m_follow);
            EXPECT_EQ(w.ship.GetPreAutoActionTarget(), &mover);
            // 50 from the target towards the ship; the target faces +x, the way it would go.
            mover.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
            const Vector3 at = GalaxyPosition().GetVectorTo(w.ship.GetPreAutoActionPosition());
            // The mover stands at x = 400 and the tolerance is 50, so the remembered point is at
            // 400 - 50 = 350 on the line between the two. The margin covers float rounding.
            EXPECT_NEAR(at.x, 350.0f, 1e-3f);
            EXPECT_NEAR(at.z, 0.0f, 1e-3f);

            FixedString<64> line;
            ASSERT_TRUE(w.ship.IOrder::GetDebugText(0, line));
            EXPECT_EQ(std::u16string(line.Get()), u"Order: MOVETOLERANCE");
            // There is one order and no ability or gun to describe, so index 1 is past the last
            // line and the call returns false.
            EXPECT_FALSE(w.ship.IOrder::GetDebugText(1, line));
            w.reports.ExpectNone();
        }

        // Every line in its order: the orders, the front order's ability,
        // then an attacker's automatic-attack range, which a ship without
        // guns leaves out.
        TEST(OrderQueueTest, TheDebugTextEndsWithTheAbilityAndAnAttackersRange)
        {
            RecordingActions actions;
            OrderWorld w;
            TestEntity& armed = w.MakeShip(SHIP | Armed);
            armed.SetUpAttackMobility(true, AutoAttackRange::GravityWell);
            TestEntity& enemy = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            const auto lines = [](const TestEntity& ship) {
                std::vector<std::u16string> text;
                FixedString<128> line;
                while (ship.IOrder::GetDebugText(int(text.size()), line))
                {
                    text.emplace_back(line.Get());
                }
                return text;
            };
            // The ability order was pushed second but goes in front, so it is listed before the
            // attack.
            const std::vector<std::u16string> orders{u"Order: USETARGETABILITYAUTO", u"Order: ATTACK"};
            for (TestEntity* ship : {&w.ship, &armed})
            {
                ship->PushAttackOrder(&enemy, 0);
                ship->PushUseAbilityAutoOrder(u"AbilityNear", Vector3(), &enemy, 2);
                std::vector<std::u16string> expected = orders;
                // The name comes from the recorder, which knows one for slot 2. The unarmed ship
                // ends here with three lines, and the armed one adds its range as a fourth.
                expected.push_back(u"Ability Type: AbilityNear");
                if (ship == &armed)
                {
                    expected.push_back(u"AutoAttackRange: GravityWell");
                }
                EXPECT_EQ(lines(*ship), expected);
            }

            TestEntity& idle = w.MakeShip(SHIP | Armed);
            idle.SetUpAttackMobility(false, AutoAttackRange::None);
            // Without orders there are no lines ahead of it, so the range moves up to index 0. An
            // armed ship shows it even when it may not attack on its own.
            EXPECT_EQ(lines(idle), (std::vector<std::u16string>{u"AutoAttackRange: None"}));
            w.reports.ExpectNone();
        }
    }
}


namespace Kvar::Test::OrderQueueTests
{
    // The actions the orders reach when no test records them: a start hands
    // over only a target the unit may attack, a stop takes every target away.
    TEST(OrderActionsTest, AStartHandsOverOnlyAnAttackableTargetAndAStopTakesTargetsAway)
    {
        ReportCapture reports;
        TestWorld world(2);
        world.Player(0).enemies.insert(1);
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetPlayerIndex(1, 0);
        TestEntity& unit = world.Create(TestKind::Frigate | TestKind::Orders | TestKind::Armed | TestKind::Bomber);
        // The unit must be able to bomb for the planet to be accepted as its bombing target
        // further down.
        unit.bombPlanetDefinition.canBomb = true;
        unit.bombPlanetDefinition.baseRange = 100.0f;
        TestEntity& friendly = world.Create(TestKind::Frigate | TestKind::Damage);
        for (TestEntity* entity : {&unit, &friendly})
        {
            entity->SetParent(&planet);
            entity->SetPlayerIndex(0, 0);
        }
        // No recorder is installed in this test, so this returns the actions used by default.
        OrderActions& actions = OrderActions::Get();
        actions.StartAttack(unit, &friendly, false);
        EXPECT_EQ(unit.GetUserTarget(), nullptr) << "an own unit is no target";
        EXPECT_FALSE(actions.AreAutoAttacksAllowed(friendly)) << "a unit without guns never attacks on its own";

        // Sets both targets directly, going around the check in StartAttack that has just refused
        // the friendly unit.
        unit.SetUserTarget(&friendly);
        unit.IBombPlanet::SetTarget(&planet);
        // Makes sure the planet was really taken as a target, or the null found after the stop
        // would mean nothing.
        ASSERT_EQ(unit.IBombPlanet::GetTarget(), &planet);
        // Slot -1 names no ability. The attack target and the bombing target are both cleared all
        // the same.
        actions.StopActions(unit, -1);
        EXPECT_EQ(unit.GetUserTarget(), nullptr);
        EXPECT_EQ(unit.IBombPlanet::GetTarget(), nullptr);
        reports.ExpectNone();
    }
}
