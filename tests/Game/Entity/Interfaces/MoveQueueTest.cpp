// The move queue: the order segments run in, the pushes and their rules,
// the can-move codes, the movement step's done rules and routes into other
// gravity wells, the fail-safe, and the saved queue.

#include "Game/Entity/Interfaces/IMove.h"

#include "Engine/String/FixedString.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Support/ReportCapture.h"
#include "Support/TestRoutes.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::MoveQueueTests
{
    namespace
    {
        using namespace Kvar::Test;
        using namespace Kvar::Test::TestKind;
        // Kinds whose names a class or a helper of the kit also has.
        using Kvar::Test::TestKind::Frigate;
        using Kvar::Test::TestKind::Squad;

        // The kinds of the ship that the tests steer. Hyperspace has to be among them: an entity
        // made with Frigate and Move alone is refused a target in the other well with code 1, as
        // the drifter in the can-move test shows.
        constexpr unsigned SHIP = Frigate | RigidBody | ShipPhysics | Move | Hyperspace | Orders;

        // Two stars, each with its own gravity well, and one ship of player 0 parented to the
        // first. The references bind to entities that `world` creates, and members are initialised
        // in the order they are declared, so `world` has to stay above them.
        struct MoveWorld
        {
            MoveWorld() : world(2), starA(world.Create(Star)), starB(world.Create(Star)), ship(world.Create(SHIP))
            {
                // Star A keeps its default position, which puts star B straight along x from it.
                // The check on the direction of the exit point depends on this.
                starB.basis.m_Position = GalaxyPosition(1, 0, 0, Vector3());
                ship.SetParent(&starA);
                ship.SetPlayerIndex(0, 0);
                // The radius enters the exit point as a margin of twice its value: 2 * 10 = 20,
                // which turns an exit radius of 3000 into 3020 and one of 4480 into 4500.
                ship.radius = 10.0f;
                ship.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
                ship.shipPhysicsDefinition.maxSpeedLinear = 100.0f;
            }

            // `at` is an offset from the star and not a position in the galaxy. The parent is set
            // along with it, because the star a target belongs to decides whether the ship can go
            // straight there or needs a route. No player is set here; tests that need an enemy
            // target do so themselves.
            TestEntity& MakeTarget(TestEntity& star, const Vector3& at, unsigned kinds = Frigate)
            {
                TestEntity& target = world.Create(kinds);
                target.SetParent(&star);
                target.basis.m_Position = star.basis.m_Position + at;
                return target;
            }

            // The kinds of the queue's segments, front first.
            std::vector<std::u16string> Kinds() const
            {
                std::vector<std::u16string> kinds;
                for (const IMove::MoveSegment& segment : ship.GetMoveSegments())
                {
                    kinds.emplace_back(segment.GetKindName());
                }
                return kinds;
            }

            // Declared first, so it is ready before the world is built and is destroyed after it.
            ReportCapture reports;
            TestWorld world;
            TestEntity& starA;
            TestEntity& starB;
            TestEntity& ship;
        };

        TEST(MoveQueueTest, TheNewestSegmentRunsFirstAndTheOlderResumes)
        {
            MoveWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& b = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 500.0f));
            IMove& move = w.ship;
            // The fifth argument clears the queue before the push and the sixth starts the segment
            // at once. With both false the pushes only stack up, and nothing is steered until the
            // first Update.
            move.PushMoveToPosition(&a, true, 5.0f, false, false, false);
            move.PushMoveToPosition(&b, true, 5.0f, false, false, false);
            ASSERT_EQ(move.GetMoveSegmentCount(), 2);
            EXPECT_EQ(move.GetFirstMoveSegment()->m_target, &b);
            EXPECT_EQ(move.GetSecondMoveSegment()->m_target, &a);
            // The final target is that of the segment at the back, so the one pushed first: new
            // segments go in at the front.
            EXPECT_EQ(move.GetFinalTarget(), &a);

            // B reached: A is started in the same step.
            w.ship.basis.m_Position = b.basis.m_Position + Vector3(1.0f, 0.0f, 0.0f);
            // The ship stands 1 away from B with a tolerance of 5 and may accept a closer stop, so
            // B's segment is done and leaves the queue. The Arrive goal below can then only come
            // from A's segment, started before this call returned.
            move.Update();
            ASSERT_EQ(move.GetMoveSegmentCount(), 1);
            EXPECT_EQ(move.GetFirstMoveSegment()->m_target, &a);
            EXPECT_EQ(move.GetSecondMoveSegment(), nullptr);
            EXPECT_EQ(w.ship.GetDestination().m_goal, SteeringGoal::Arrive);
        }

        // An avoidance pushed onto another avoidance never stacks: one of the two is dropped.
        // Against a front goal 300 away, 400 and 300 lose and 200 wins, so a tie keeps the segment
        // already there.
        TEST(MoveQueueTest, AnAvoidancePushReplacesTheFrontAvoidanceOnlyWhenStrictlyNearer)
        {
            struct Case
            {
                float frontGoal;
                float newGoal;
                float expectedFront;
            };
            for (const Case& c : {Case{300.0f, 400.0f, 300.0f}, Case{300.0f, 300.0f, 300.0f}, Case{300.0f, 200.0f, 200.0f}})
            {
                SCOPED_TRACE(c.newGoal);
                MoveWorld w;
                TestEntity& obstacle = w.MakeTarget(w.starA, Vector3(100.0f, 0.0f, 0.0f));
                TestEntity& other = w.MakeTarget(w.starA, Vector3(0.0f, 100.0f, 0.0f));
                IMove& move = w.ship;
                // The two goals lie on different axes, and each has a single component other than
                // zero, so the length of the offset is exactly the number in the case and can be
                // compared without a tolerance.
                move.PushAvoidCollision(Vector3(c.frontGoal, 0.0f, 0.0f), &w.starA, &obstacle);
                move.PushAvoidCollision(Vector3(0.0f, 0.0f, c.newGoal), &w.starA, &other);
                ASSERT_EQ(move.GetMoveSegmentCount(), 1);
                const IMove::MoveSegment& front = *move.GetFirstMoveSegment();
                EXPECT_EQ(front.m_offset.GetLength(), c.expectedFront);
                // In the case of 300 against 300 the length cannot tell which push survived. The
                // obstacle kept with the segment does.
                EXPECT_EQ(front.m_collisionTarget, c.expectedFront == c.frontGoal ? &obstacle : &other);
            }
        }

        TEST(MoveQueueTest, RemovingTheFrontTargetStartsTheNextSegmentInTheSameCall)
        {
            MoveWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& b = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 500.0f));
            IMove& move = w.ship;
            move.PushMoveToPosition(&a, false, 0.0f, false, false, true);
            // This push and the go-to-moving one take no flag for clearing; they empty the queue
            // themselves, so the first three pushes are gone by the time the count is taken.
            move.PushGoThruPosition(Vector3(), &b);
            move.PushMoveToPosition(&a, false, 0.0f, false, false, false);
            move.PushGoToMovingPosition(Vector3(), &b);
            // The clearing pushes leave one segment: the go-to-moving one.
            ASSERT_EQ(move.GetMoveSegmentCount(), 1);
            move.PushMoveToPosition(&a, false, 0.0f, false, false, false);
            // From the front the queue is now B, A, B. Only this last push asks to start at once,
            // so the goal checked below is the one towards B.
            move.PushMoveToPosition(&b, false, 0.0f, false, false, true);
            ASSERT_EQ(move.GetMoveSegmentCount(), 3);
            EXPECT_EQ(w.ship.GetDestination().m_goal, SteeringGoal::Arrive);

            // Both segments aimed at B go, the one at the front and the one at the back. As the
            // front was removed, A has to be started here and not in the next Update; otherwise
            // the ship would keep steering for a target it has been told to forget.
            move.RemoveMoveSegmentsWithTarget(&b);
            ASSERT_EQ(move.GetMoveSegmentCount(), 1);
            EXPECT_EQ(move.GetFirstMoveSegment()->m_target, &a);
            EXPECT_EQ(w.ship.GetDestination().m_goal, SteeringGoal::Arrive);
            EXPECT_EQ(w.ship.GetDestination().m_position, a.basis.m_Position);
        }

        TEST(MoveQueueTest, CanMoveCodesAndTheirMessages)
        {
            // Both texts are supplied because the event lines compared below end with them.
            TestStringTable strings({{"IDS_GAMEMESSAGE_NOVALIDPATHBETWEENSTARS", "No way between stars"},
                                     {"IDS_GAMEMESSAGE_NOVALIDPATH", "No way"}});
            MoveWorld w;
            // Player 1 is an enemy of player 0, yet that alone does not refuse a move: `seen`
            // gives 0. Only `hidden`, listed as undetected for the ship's player, gives code 5.
            w.world.Player(0).enemies.insert(1);
            TestEntity& friendly = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& hidden = w.MakeTarget(w.starA, Vector3(0.0f, 500.0f, 0.0f));
            hidden.SetPlayerIndex(1, 0);
            w.world.Player(0).undetected.insert(hidden.GetEntityID());
            TestEntity& seen = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 500.0f));
            seen.SetPlayerIndex(1, 0);
            TestEntity& far = w.MakeTarget(w.starB, Vector3(500.0f, 0.0f, 0.0f));
            const IMove& move = w.ship;

            EXPECT_EQ(move.GetCanMoveToStatus(nullptr, true, true), 3);
            EXPECT_EQ(move.GetCanMoveToStatus(&hidden, true, true), 5);
            EXPECT_EQ(move.GetCanMoveToStatus(&seen, true, true), 0);
            EXPECT_EQ(move.GetCanMoveToStatus(&friendly, true, true), 0);
            EXPECT_EQ(w.world.pathSearches, 0) << "no route is searched within the well";

            // The move's answer to each code of the route finder: scripted.
            w.world.isPathScripted = true;
            w.world.pathResult = PathFindResult::NoPathBetweenStars;
            // With the second argument false the code is returned and no game event is raised, so
            // a caller can ask without telling the player.
            EXPECT_EQ(move.GetCanMoveToStatus(&far, false, true), 8);
            EXPECT_TRUE(w.world.GameEvents().lines.empty());
            EXPECT_EQ(move.GetCanMoveToStatus(&far, true, false), 8);
            // The call above passed false as its last argument, and the route finder was then
            // asked to fail when it meets an enemy planet.
            EXPECT_TRUE(w.world.lastPathFailIfEnemyPlanetFound);
            w.world.pathResult = PathFindResult::Failed;
            // Both failures of the route finder come back as code 8. They differ only in the
            // message: Failed gives the general one, NoPathBetweenStars the one about stars.
            EXPECT_EQ(move.GetCanMoveToStatus(&far, true, true), 8);
            EXPECT_EQ(w.world.GameEvents().lines,
                      (std::vector<std::string>{"NoValidPathBetweenStars " + std::to_string(w.ship.GetEntityID()) +
                                                    " No way between stars",
                                                "NoValidPath " + std::to_string(w.ship.GetEntityID()) + " No way"}));
            w.world.pathResult = PathFindResult::Success;
            // The scripted route holds just the star to be reached, without the one the ship is
            // in.
            w.world.pathRoute = {&w.starB};
            EXPECT_EQ(move.GetCanMoveToStatus(&far, true, true), 0);

            // Without a drive another well cannot be reached at all.
            TestEntity& drifter = w.world.Create(Frigate | Move);
            // The script still answers Success at this point, so code 1 comes from the drifter
            // itself and not from a missing route.
            drifter.SetParent(&w.starA);
            EXPECT_EQ(drifter.GetCanMoveToStatus(&far, true, true), 1);
        }

        TEST(MoveQueueTest, PushesWaitForTheDriveAndAJumpIsNeverPushedOnAJump)
        {
            MoveWorld w;
            IMove& move = w.ship;
            // A jump onto an empty queue has no front to check.
            move.PushHyperspaceToPosition(&w.starB, &w.starA, false, false);
            ASSERT_EQ(move.GetMoveSegmentCount(), 1);
            // A jump on top of a jump breaks the condition that is expected in the reports, but
            // the push still goes through: the queue holds two segments afterwards.
            move.PushHyperspaceToPosition(&w.starB, &w.starA, false, false);
            w.reports.Expect({u"!segment.m_hyperspaceToPosition || !(*m_moveSegments.Begin()).m_hyperspaceToPosition"});
            ASSERT_EQ(move.GetMoveSegmentCount(), 2);

            // While charging nothing is pushed and a stop keeps the queue.
            w.ship.hyperspaceState = HyperspaceState::Charging;
            // The state is set by hand, without running the drive. Neither the turn nor the stop
            // has an effect while it says Charging, so the count stays at 2; the same stop empties
            // the queue once the state is None.
            move.PushFaceDirection(Vector3(1.0f, 0.0f, 0.0f));
            move.Stop();
            EXPECT_EQ(move.GetMoveSegmentCount(), 2);
            w.ship.hyperspaceState = HyperspaceState::None;
            move.Stop();
            EXPECT_EQ(move.GetMoveSegmentCount(), 0);
        }

        TEST(MoveStepTest, AnAcceptCloserGoToInsideItsToleranceIsDoneAtOnceAndClearsTheGoal)
        {
            MoveWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(50.0f, 0.0f, 0.0f));
            IMove& move = w.ship;
            // The target is 50 away and the tolerance is 100, so the segment is finished the
            // moment it starts. It is only marked as done here and stays in the queue; the Update
            // below takes it out.
            move.PushMoveToPosition(&a, true, 100.0f, false, true, true);
            ASSERT_EQ(move.GetMoveSegmentCount(), 1);
            EXPECT_TRUE(move.GetFirstMoveSegment()->m_done);
            EXPECT_EQ(w.ship.GetDestination().m_goal, SteeringGoal::None);
            EXPECT_TRUE(w.ship.HasReachedGoal());
            move.Update();
            EXPECT_EQ(move.GetMoveSegmentCount(), 0);

            // Without acceptCloser the steering must get there.
            move.PushMoveToPosition(&a, false, 100.0f, false, true, true);
            move.Update();
            EXPECT_EQ(move.GetMoveSegmentCount(), 1);
            EXPECT_EQ(w.ship.GetDestination().m_goal, SteeringGoal::Arrive);
        }

        // The leader is 10 away, well inside the squad's radius of 50, and five steps still leave
        // the segment in place. It is the follow flag that holds it: once ClearFollow has dropped
        // that, the next step ends the segment.
        TEST(MoveStepTest, ASquadFollowSegmentNeverEnds)
        {
            MoveWorld w;
            TestEntity& squad = w.world.Create(Squad | Move);
            squad.SetParent(&w.starA);
            squad.radius = 50.0f;
            TestEntity& leader = w.MakeTarget(w.starA, Vector3(10.0f, 0.0f, 0.0f));
            squad.PushMoveToPosition(&leader, false, 0.0f, true, true, true);
            for (int i = 0; i < 5; ++i)
            {
                // The qualified name runs the movement step of IMove itself, whatever else the
                // entity has under the name Update.
                squad.IMove::Update();
            }
            EXPECT_EQ(squad.GetMoveSegmentCount(), 1);
            squad.ClearFollow();
            squad.IMove::Update();
            EXPECT_EQ(squad.GetMoveSegmentCount(), 0);
        }

        // A go-to whose target lies in the neighbouring star is planned as soon as it starts. The
        // steps for leaving the well are put in front of it, and the go-to itself stays at the
        // back for the arrival.
        TEST(MoveStepTest, ATargetInAnotherStarBecomesExitTurnAndJumpSegments)
        {
            MoveWorld w;
            TestEntity& far = w.MakeTarget(w.starB, Vector3(500.0f, 0.0f, 0.0f));
            AddExploredRoute(w.world, 0, {&w.starA, &w.starB});
            IMove& move = w.ship;
            move.PushMoveToPosition(&far, true, 5.0f, false, true, true);
            EXPECT_EQ(w.Kinds(), (std::vector<std::u16string>{u"m_exitGravityWell", u"m_rotateToCharge",
                                                              u"m_hyperspaceToPosition", u"m_goToPosition"}));
            // The jump is third in the queue at this point, so this lookup searches past the
            // front.
            const IMove::MoveSegment* jump = move.GetHyperspaceMoveSegment();
            ASSERT_NE(jump, nullptr);
            EXPECT_EQ(jump->m_hyperspaceTarget, &w.starB);
            EXPECT_EQ(jump->m_hyperspaceSource, &w.starA);
            EXPECT_EQ(move.GetFirstExitGravityWellSegment()->m_hyperspaceTarget, &w.starB);
            // The exit lies on the source's exit radius towards the target,
            // with the ship's margin of twice its radius.
            w.starA.orbitBodyDefinition.hyperspaceExitRadius = 3000.0f;
            // The exit radius was changed after the segments were pushed and still counts, so the
            // destination is worked out from the star's definition when it is asked for and is not
            // stored in the segment.
            const Vector3 exit = w.starA.basis.m_Position.GetVectorTo(move.GetMoveDestinationPosition());
            EXPECT_NEAR(exit.GetLength(), 3020.0f, 0.01f);
            // With a length of 3020, an x above 3019 leaves less than about 78 for the other axes,
            // so the exit points at star B.
            EXPECT_GT(exit.x, 3019.0f);
        }

        // With more than one jump ahead, the route first becomes one go-to for each star on the
        // way, then the real target. For A, B, C, D that is B, C and the target in D. The go-to
        // for B is not yet split into exit, turn and jump.
        TEST(MoveStepTest, ALongerRouteGivesGoToSegmentsNearestFirst)
        {
            MoveWorld w;
            TestEntity& starC = w.world.Create(Star);
            starC.basis.m_Position = GalaxyPosition(2, 0, 0, Vector3());
            TestEntity& starD = w.world.Create(Star);
            starD.basis.m_Position = GalaxyPosition(3, 0, 0, Vector3());
            // Set before the push, because the tolerance of the go-to for a star in between is
            // taken from that star's move area when the segment is made.
            starC.orbitBodyDefinition.moveAreaRadius = 700.0f;
            TestEntity& far = w.MakeTarget(starD, Vector3(500.0f, 0.0f, 0.0f));
            AddExploredRoute(w.world, 0, {&w.starA, &w.starB, &starC, &starD});
            IMove& move = w.ship;
            move.PushMoveToPosition(&far, true, 5.0f, false, true, true);
            ASSERT_EQ(move.GetMoveSegmentCount(), 3);
            EXPECT_EQ(move.GetFirstMoveSegment()->m_target, &w.starB);
            EXPECT_EQ(move.GetSecondMoveSegment()->m_target, &starC);
            EXPECT_EQ(move.GetSecondMoveSegment()->m_tolerance, 700.0f);
            EXPECT_EQ(move.GetFinalTarget(), &far);
        }

        // The ship is 2000 out and the exit 4500, so 2500 remain. That is near enough for the
        // first step to start the timer. At 29.9 seconds the segment is still there, at 30.1 it is
        // given up.
        TEST(MoveStepTest, TheFailSafeEndsAnExitAfterThirtySecondsWithinReach)
        {
            MoveWorld w;
            w.ship.basis.m_Position = w.starA.basis.m_Position + Vector3(2000.0f, 0.0f, 0.0f);
            // The exit point 4500 out towards star B: 4480 and the margin.
            w.starA.orbitBodyDefinition.hyperspaceExitRadius = 4480.0f;
            IMove& move = w.ship;
            move.PushExitGravityWell(&w.starA, &w.starB);
            move.Update();
            ASSERT_EQ(move.GetMoveSegmentCount(), 1);
            EXPECT_TRUE(move.IsFailSafeTimerStarted());
            w.world.TickUntil(29.9);
            move.Update();
            EXPECT_EQ(move.GetMoveSegmentCount(), 1);
            w.world.TickUntil(30.1);
            move.Update();
            EXPECT_EQ(move.GetMoveSegmentCount(), 0);
            // Firing does not stop the timer; a new exit does.
            EXPECT_TRUE(move.IsFailSafeTimerStarted());
            move.PushExitGravityWell(&w.starA, &w.starB);
            // Without this reset the new exit would inherit a timer that has already run out and
            // could end on its first step.
            EXPECT_FALSE(move.IsFailSafeTimerStarted());
        }

        TEST(MoveStepTest, AJumpSegmentStartsTheDriveAndEndsWhenItIsBackAtRest)
        {
            MoveWorld w;
            AddExploredRoute(w.world, 0, {&w.starA, &w.starB});
            IMove& move = w.ship;
            // The last argument starts the segment at once, so the drive is charging before any
            // Update has run.
            move.PushHyperspaceToPosition(&w.starB, &w.starA, false, true);
            EXPECT_EQ(w.ship.GetHyperspaceState(), HyperspaceState::Charging);
            w.ship.hyperspaceState = HyperspaceState::Hyperspace;
            move.Update();
            EXPECT_EQ(move.GetMoveSegmentCount(), 1) << "a jump under way keeps its segment";
            w.ship.hyperspaceState = HyperspaceState::None;
            // The drive is at rest again, but that does not end the segment while hyperspace is
            // disabled in the world. The segment goes only with the step after it is enabled.
            w.world.isHyperspaceDisabled = true;
            move.Update();
            EXPECT_EQ(move.GetMoveSegmentCount(), 1);
            w.world.isHyperspaceDisabled = false;
            move.Update();
            EXPECT_EQ(move.GetMoveSegmentCount(), 0);
        }

        // Without a parent the ship's star is read from its queue. A jump from A to B leads out of
        // one star into another and gives none; a queue holding only a go-to for a target in star
        // B gives star B.
        TEST(MoveQueueTest, AShipBetweenStarsBelongsToTheStarItsJumpStaysIn)
        {
            MoveWorld w;
            TestEntity& far = w.MakeTarget(w.starB, Vector3(500.0f, 0.0f, 0.0f));
            IMove& move = w.ship;
            move.PushHyperspaceToPosition(&w.starB, &w.starA, false, false);
            w.ship.SetParent(nullptr);
            EXPECT_EQ(w.ship.GetStar(), nullptr) << "between two systems";
            move.Stop();
            move.PushMoveToPosition(&far, true, 5.0f, false, true, false);
            EXPECT_EQ(w.ship.GetStar(), &w.starB);
        }

        // The segments differ in kind, target, tolerance and follow flag, so values that were
        // swapped or put back in the wrong order would show.
        TEST(MoveQueueTest, ThreeQueuedSegmentsSaveAndLoadInOrder)
        {
            MoveWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            TestEntity& b = w.MakeTarget(w.starA, Vector3(0.0f, 0.0f, 500.0f));
            IMove& move = w.ship;
            move.PushMoveToPosition(&a, true, 5.0f, false, false, false);
            move.PushAvoidCollision(Vector3(1.0f, 2.0f, 3.0f), &w.starA, &b);
            move.PushMoveToPosition(&b, false, 7.0f, true, false, true);
            // A moving ship with a speed limit of 40 differs from a freshly made one, so state
            // that is saved but not restored has something to show up in.
            w.ship.SetLinearVelocity(Vector3(1.0f, 0.0f, 3.0f));
            w.ship.IRigidBody::Integrate(0.0f);
            w.ship.SetSpeedRestriction(40.0f);
            ASSERT_EQ(move.GetMoveSegmentCount(), 3);

            const std::string log = w.world.CaptureSyncLog();
            // Only these fragments are looked for, so the rest of the log may change without
            // breaking the test.
            for (const char* key : {"MoveSegment O=", "FailSafe (0)", "SP: DS=", "DS: G=1 "})
            {
                EXPECT_NE(log.find(key), std::string::npos) << key;
            }
            ExpectSaveLoadSave(w.world);
        }

        TEST(MoveQueueTest, ChangedConnectionsKeepOnlyTheFinalGoalOfAPlannedRoute)
        {
            MoveWorld w;
            TestEntity& far = w.MakeTarget(w.starB, Vector3(500.0f, 0.0f, 0.0f));
            AddExploredRoute(w.world, 0, {&w.starA, &w.starB});
            IMove& move = w.ship;
            move.PushMoveToPosition(&far, true, 5.0f, false, true, true);
            ASSERT_EQ(move.GetMoveSegmentCount(), 4);
            // The exit, turn and jump were planned over the old connections and are dropped. The
            // go-to at the back stays, so the order survives and a route can be planned again from
            // it.
            w.starA.OnConnectionsChanged();
            ASSERT_EQ(move.GetMoveSegmentCount(), 1);
            EXPECT_EQ(move.GetFirstMoveSegment()->m_target, &far);
        }

        TEST(MoveQueueTest, QueriesAndDebugText)
        {
            MoveWorld w;
            TestEntity& a = w.MakeTarget(w.starA, Vector3(500.0f, 0.0f, 0.0f));
            IMove& move = w.ship;
            FixedString<256> line;
            ASSERT_TRUE(move.GetDebugText(0, line));
            EXPECT_EQ(std::u16string(line.Get()), u"UsingTimer = FALSE Time = 0.000000");
            EXPECT_FALSE(move.GetDebugText(1, line));
            EXPECT_FALSE(move.IsMovingToOrbitBody(&w.starA));

            move.PushMoveToPosition(&w.starA, false, 300.0f, false, true, true);
            EXPECT_TRUE(move.IsMovingToOrbitBody(&w.starA));
            EXPECT_FALSE(move.IsMovingToOrbitBody(&w.starB));
            move.PushFaceDirection(Vector3(0.0f, 0.0f, 2.0f));
            // The turn is now the front segment, so the ship no longer counts as moving to star A.
            EXPECT_FALSE(move.IsMovingToOrbitBody(&w.starA));
            // The direction was pushed with length 2 and is kept with length 1.
            EXPECT_EQ(move.GetFirstMoveSegment()->m_direction, Vector3(0.0f, 0.0f, 1.0f));
            move.PushGoToPosition(Vector3(), &a);
            ASSERT_TRUE(move.GetDebugText(1, line));
            // The target was made with the Frigate kind alone and so has no name to print; the
            // text says so instead of failing.
            EXPECT_EQ(std::u16string(line.Get()), u"Method = m_goToPosition TargetName = non-IName Follow = FALSE");

            move.ClearForReleasedOwner(&w.ship);
            EXPECT_FALSE(move.HasMoveSegments());
        }
    }
}
