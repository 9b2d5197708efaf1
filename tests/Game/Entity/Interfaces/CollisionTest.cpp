// Collisions in a gravity well: the overlap test, who is pushed how far,
// the reactions (stop, detour, none while overtaking), the collision bubbles
// and the galaxy's collision pass.

#include "Game/Entity/Interfaces/ICollidable.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/Math.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Galaxy/MotionPasses.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Kvar::CollisionTests
{
    namespace
    {
        using namespace Kvar::Test;
        using namespace Kvar::Test::TestKind;
        // Kinds whose names a class or a helper of the kit also has.
        using Kvar::Test::TestKind::Frigate;

        constexpr unsigned MOVER = RigidBody | ShipPhysics | Move | TestKind::Mesh;

        struct CollisionWorld
        {
            // A body of the radius whose mesh box spans the radius on every axis.
            TestEntity& Make(unsigned kinds, float radius, const Vector3& at, bool mobile = true)
            {
                TestEntity& entity = world.Create(kinds | TestKind::Mesh);
                entity.SetParent(&star);
                entity.radius = radius;
                entity.basis.m_Position = star.basis.m_Position + at;
                meshes.push_back(std::make_unique<Kvar::Mesh>(Kvar::Mesh::TextureOptions()));
                meshes.back()->GetData().SetBoundingExtents(Vector3(-radius, -radius, -radius),
                                                            Vector3(radius, radius, radius));
                entity.currentMesh = meshes.back().get();
                entity.hasMesh = true;
                if (mobile)
                {
                    entity.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
                    entity.shipPhysicsDefinition.maxSpeedLinear = 100.0f;
                    entity.shipPhysicsDefinition.maxAccelerationAngular = 1.0f;
                }
                return entity;
            }

            static Vector3 Offset(const TestEntity& entity, const Vector3& from)
            {
                return GalaxyPosition().GetVectorTo(entity.basis.m_Position) - from;
            }

            ReportCapture reports;
            TestWorld world{1};
            TestEntity& star = world.Create(Star);
            std::vector<std::unique_ptr<Kvar::Mesh>> meshes;
        };

        void Refresh(TestEntity& entity) { entity.UpdateCollisionVolumes(); }

        TEST(CollisionTest, EqualCentresPartAlongMinusTheOthersForwardRow)
        {
            CollisionWorld w;
            TestEntity& mover = w.Make(CapitalShip | MOVER, 100.0f, Vector3());
            TestEntity& other = w.Make(CapitalShip | MOVER, 100.0f, Vector3());
            other.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
            Refresh(mover);
            Refresh(other);
            Vector3 normal;
            Vector3 push;
            ASSERT_TRUE(ICollidable::TestCollision(normal, other, mover, push));
            EXPECT_EQ(normal, Vector3(-1.0f, 0.0f, 0.0f));
        }

        TEST(CollisionTest, WhoIsPushedHowFar)
        {
            struct Case
            {
                const char* name;
                unsigned mover;
                unsigned other;
                float moverShift;
                float otherShift;
            };
            // 20 units of overlap along x, the mover at 0 and the other at 180.
            const Case cases[] = {
                {"two capital ships move half each", CapitalShip | MOVER, CapitalShip | MOVER, -10.0f, 10.0f},
                {"a frigate moves for a capital ship", Frigate | MOVER, CapitalShip | MOVER, -20.0f, 0.0f},
                {"a capital ship pushes a frigate", CapitalShip | MOVER, Frigate | MOVER, 0.0f, 20.0f},
                {"a star base stays", Frigate | MOVER, StarBase | MOVER, -20.0f, 0.0f},
                {"both immovable: the mover moves", StarBase | MOVER, Frigate, -20.0f, 0.0f},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                CollisionWorld w;
                TestEntity& mover = w.Make(c.mover, 100.0f, Vector3());
                TestEntity& other = w.Make(c.other, 100.0f, Vector3(180.0f, 0.0f, 0.0f));
                Refresh(mover);
                Refresh(other);
                Vector3 normal;
                Vector3 push;
                ASSERT_TRUE(ICollidable::TestCollision(normal, other, mover, push));
                ICollidable::ResolveCollision(other, push, mover, normal);
                EXPECT_NEAR(CollisionWorld::Offset(mover, Vector3()).x, c.moverShift, 1e-3f);
                EXPECT_NEAR(CollisionWorld::Offset(other, Vector3(180.0f, 0.0f, 0.0f)).x, c.otherShift, 1e-3f);
            }
        }

        TEST(CollisionTest, SpheresApartOrBoxesApartDoNotCollide)
        {
            CollisionWorld w;
            TestEntity& mover = w.Make(Frigate | MOVER, 100.0f, Vector3());
            TestEntity& far = w.Make(Frigate | MOVER, 100.0f, Vector3(201.0f, 0.0f, 0.0f));
            // Diagonal: the spheres overlap, the boxes (150 apart on each axis) do not.
            TestEntity& corner = w.Make(Frigate | MOVER, 100.0f, Vector3(-150.0f, 0.0f, -150.0f) * 0.9f);
            corner.radius = 150.0f;
            Refresh(mover);
            Refresh(far);
            Vector3 normal;
            Vector3 push;
            EXPECT_FALSE(ICollidable::TestCollision(normal, far, mover, push));
            w.meshes.back()->GetData().SetBoundingExtents(Vector3(-10.0f, -10.0f, -10.0f), Vector3(10.0f, 10.0f, 10.0f));
            Refresh(corner);
            EXPECT_FALSE(ICollidable::TestCollision(normal, corner, mover, push));
        }

        TEST(CollisionTest, Reactions)
        {
            // Y moves along +z towards its goal 2000 ahead; X sits in the way.
            struct Case
            {
                const char* name;
                Vector3 obstacleVelocity;
                bool detours;
            };
            for (const Case& c : {Case{"an obstacle at rest is flown around", Vector3(), true},
                                  Case{"overtaking in one direction makes no detour", Vector3(0.0f, 0.0f, 50.0f), false},
                                  Case{"a slower one still is flown around", Vector3(0.0f, 0.0f, 5.0f), true}})
            {
                SCOPED_TRACE(c.name);
                CollisionWorld w;
                TestEntity& y = w.Make(Frigate | MOVER, 50.0f, Vector3());
                TestEntity& x = w.Make(Frigate | MOVER, 50.0f, Vector3(0.0f, 0.0f, 90.0f));
                y.PushGoToPosition(Vector3(0.0f, 0.0f, 2000.0f), &w.star);
                y.SetLinearVelocity(Vector3(0.0f, 0.0f, 100.0f));
                y.IRigidBody::Integrate(0.0f);
                x.SetLinearVelocity(c.obstacleVelocity);
                x.IRigidBody::Integrate(0.0f);
                ICollidable::OnCollision(x, y, Vector3(0.0f, 0.0f, -1.0f));
                EXPECT_EQ(y.IsOnCollisionSegment(), c.detours);
                EXPECT_EQ(y.m_collided, true);
                if (c.detours)
                {
                    EXPECT_EQ(y.GetFirstMoveSegment()->m_collisionTarget, &x);
                    EXPECT_EQ(y.GetFirstMoveSegment()->m_target, &w.star);
                }
            }
        }

        TEST(CollisionTest, AGoalInsideTheOtherShipWithinArrivalDistanceStops)
        {
            CollisionWorld w;
            TestEntity& y = w.Make(Frigate | MOVER, 50.0f, Vector3());
            TestEntity& x = w.Make(Frigate | MOVER, 50.0f, Vector3(0.0f, 0.0f, 90.0f));
            y.steeringArrivalDistance = 200.0f;
            y.PushGoToPosition(Vector3(0.0f, 0.0f, 90.0f), &w.star);
            ICollidable::OnCollision(x, y, Vector3(0.0f, 0.0f, -1.0f));
            EXPECT_FALSE(y.IsOnCollisionSegment());
            EXPECT_TRUE(y.HasReachedGoal());
            EXPECT_EQ(y.GetDestination().m_goal, SteeringGoal::None);

            // A goal within the ship itself ends its linear part only.
            TestEntity& z = w.Make(Frigate | MOVER, 50.0f, Vector3(0.0f, 0.0f, -10.0f));
            z.PushFaceDirection(Vector3(1.0f, 0.0f, 0.0f));
            ICollidable::OnCollision(x, z, Vector3(1.0f, 0.0f, 0.0f));
            EXPECT_EQ(z.GetDestination().m_goal, SteeringGoal::FaceDirection);
            EXPECT_TRUE(z.IShipPhysics::GetState().DoneLinear);
        }

        TEST(CollisionTest, BubbleBounds)
        {
            struct Case
            {
                const char* name;
                float radius;
                float speed;
                float dodgeAt;
                float expected;
            };
            // Time to turn 30 degrees with an angular acceleration of 1: sqrt(2 * 0.5236) = 1.0233.
            const Case cases[] = {
                {"slow: the lower bound", 100.0f, 10.0f, 0.0f, 200.0f},
                {"fast: the upper bound", 100.0f, 5000.0f, 0.0f, 2000.0f},
                {"large and fast", 2500.0f, 5000.0f, 0.0f, 4500.0f},
                {"dodging close keeps 200", 100.0f, 10.0f, 50.0f, 200.0f},
                {"dodging at 900 raises the lower bound", 100.0f, 10.0f, 900.0f, 900.0f},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                CollisionWorld w;
                TestEntity& ship = w.Make(Frigate | MOVER, c.radius, Vector3());
                ship.SetLinearVelocity(Vector3(0.0f, 0.0f, c.speed));
                ship.IRigidBody::Integrate(0.0f);
                if (c.dodgeAt > 0.0f)
                {
                    TestEntity& obstacle = w.Make(Frigate, 10.0f, Vector3(c.dodgeAt, 0.0f, 0.0f), false);
                    ship.PushAvoidCollision(Vector3(0.0f, 0.0f, 100.0f), &w.star, &obstacle);
                }
                CollisionBubbleListType bubbles;
                w.star.BuildCollisionBubbles(bubbles);
                ASSERT_EQ(bubbles.Size(), 1);
                const CollisionBubble& bubble = *bubbles.begin();
                EXPECT_NEAR(bubble.m_radius, c.expected, 1e-2f);
                EXPECT_EQ(*bubble.m_entities.begin(), &ship);
                // From r behind the centre along the course.
                EXPECT_NEAR(GalaxyPosition().GetVectorTo(bubble.m_centre).z, c.expected - c.radius, 1e-2f);
            }
        }

        TEST(CollisionTest, BubbleMembers)
        {
            CollisionWorld w;
            TestEntity& resting = w.Make(Frigate | MOVER, 50.0f, Vector3(-5000.0f, 0.0f, 0.0f));
            {
                CollisionBubbleListType bubbles;
                w.star.BuildCollisionBubbles(bubbles);
                EXPECT_EQ(bubbles.Size(), 0) << "a resting ship opens no bubble";
            }
            // A resting ship listed before the ship whose bubble it touches
            // joins that bubble after its opener, in the order of the list.
            TestEntity& near = w.Make(Frigate | MOVER, 50.0f, Vector3(-60.0f, 0.0f, 0.0f));
            TestEntity& first = w.Make(Frigate | MOVER, 50.0f, Vector3());
            TestEntity& second = w.Make(Frigate | MOVER, 50.0f, Vector3(60.0f, 0.0f, 0.0f));
            for (TestEntity* ship : {&first, &second})
            {
                ship->PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
            }
            // Moving without velocity (a star base always counts as moving): centred on itself.
            TestEntity& base = w.Make(StarBase | MOVER, 100.0f, Vector3(5000.0f, 0.0f, 0.0f), false);
            (void)resting;
            CollisionBubbleListType bubbles;
            w.star.BuildCollisionBubbles(bubbles);
            ASSERT_EQ(bubbles.Size(), 2);
            EXPECT_EQ(IDs(bubbles.begin()->m_entities), (std::vector<int>{first.GetEntityID(), near.GetEntityID(), second.GetEntityID()}));
            const CollisionBubble& baseBubble = *++bubbles.begin();
            EXPECT_EQ(*baseBubble.m_entities.begin(), &base);
            EXPECT_EQ(baseBubble.m_centre, base.basis.m_Position);
            EXPECT_EQ(baseBubble.m_radius, 200.0f);
        }

        // The build keeps its bubbles' spheres side by side up to a capacity
        // and walks the list past it, and holds the ships' refreshed spheres
        // for its second walk up to another (a thousand ships): each must
        // give what the plain steps give (CreateCollisionBubble for each
        // ship, then AddToIntersectingBubbles for the others), and leave
        // every ship's cached sphere refreshed, the resting ones' too, as the
        // sync checksum reads it.
        TEST(CollisionTest, TheBuildGivesThePlainStepsBubblesPastAnyCapacity)
        {
            for (const int columns : {4, 24, 64})
            {
                for (const bool straddling : {true, false})
                {
                    SCOPED_TRACE(testing::Message() << columns << (straddling ? " across sectors" : " in one sector"));
                    CollisionWorld w;
                    if (!straddling)
                    {
                        w.star.basis.m_Position = GalaxyPosition(2, 0, 1, Vector3(50000.0f, 50000.0f, 50000.0f));
                    }
                    // Moving ships 450 apart, each opening a bubble of 200 on
                    // itself, around the star (at a sector's corner or inside
                    // one); a resting ship between two of them touches both, and
                    // every fifth ship sits close enough to its neighbour to join
                    // its bubble instead.
                    for (int row = 0; row < 14; ++row)
                    {
                        for (int column = 0; column < columns; ++column)
                        {
                            const Vector3 at(float(column) * 450.0f - 2000.0f, 0.0f, float(row) * 450.0f - 3000.0f);
                            const bool close = (row * columns + column) % 5 == 4;
                            TestEntity& ship = w.Make(Frigate | MOVER, 30.0f, close ? at - Vector3(300.0f, 0.0f, 0.0f) : at);
                            ship.PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
                            if (column % 3 == 0)
                            {
                                w.Make(Frigate | MOVER, 30.0f, at + Vector3(225.0f, 0.0f, 0.0f));
                            }
                        }
                    }
                    CollisionBubbleListType built;
                    w.star.BuildCollisionBubbles(built);
                    const EntityList& ships = w.star.GetShips();
                    int stale = 0;
                    for (const Entity* ship : ships)
                    {
                        const ISpatial& spatial = *ship->GetISpatialPtr();
                        const ISpatial::BoundingSphere& sphere = spatial.GetCachedBoundingSphere();
                        stale += sphere.centre == spatial.GetPosition() && sphere.radius == spatial.GetRadius() ? 0 : 1;
                    }
                    EXPECT_EQ(stale, 0);

                    CollisionBubbleListType plain;
                    std::vector<Entity*> openers;
                    for (Entity* ship : ships)
                    {
                        if (IOrbitBody::CreateCollisionBubble(plain, *ship))
                        {
                            openers.push_back(ship);
                        }
                    }
                    for (Entity* ship : ships)
                    {
                        if (std::find(openers.begin(), openers.end(), ship) == openers.end())
                        {
                            IOrbitBody::AddToIntersectingBubbles(plain, *ship);
                        }
                    }

                    ASSERT_EQ(built.Size(), plain.Size());
                    EXPECT_GT(plain.Size(), columns * 10);
                    auto expected = plain.begin();
                    int joined = 0;
                    for (const CollisionBubble& bubble : built)
                    {
                        EXPECT_EQ(IDs(bubble.m_entities), IDs(expected->m_entities));
                        EXPECT_EQ(bubble.m_centre, expected->m_centre);
                        EXPECT_EQ(bubble.m_radius, expected->m_radius);
                        joined += bubble.m_entities.Size() - 1;
                        ++expected;
                    }
                    EXPECT_GT(joined, columns * 4);
                }
            }
        }

        TEST(CollisionTest, ThePassPartsOverlappingShipsAndEndsADetourNoLongerNeeded)
        {
            CollisionWorld w;
            TestEntity& a = w.Make(CapitalShip | MOVER, 100.0f, Vector3());
            TestEntity& b = w.Make(CapitalShip | MOVER, 100.0f, Vector3(180.0f, 0.0f, 0.0f));
            a.PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
            w.world.MotionStep(0.01f, false);
            EXPECT_GE(a.basis.m_Position.GetVectorTo(b.basis.m_Position).GetLength(), 199.9f);

            // A detour whose obstacle is no longer ahead ends at the next look-ahead.
            TestEntity& far = w.Make(Frigate | MOVER, 10.0f, Vector3(-3000.0f, 0.0f, 0.0f), false);
            a.PushAvoidCollision(Vector3(500.0f, 0.0f, 0.0f), &w.star, &far);
            ASSERT_TRUE(a.IsOnCollisionSegment());
            w.world.MotionStep(0.01f, true);
            EXPECT_FALSE(a.IsOnCollisionSegment());
            EXPECT_EQ(a.GetMoveSegmentCount(), 1);
        }

        // A pass without the look-ahead refreshes only the boxes it tests,
        // those of a bubble's members: the box of a resting ship that turned
        // since the last pass must still be tested as it stands now. Two
        // long, thin ships side by side are apart until the resting one
        // turns its length towards the mover.
        TEST(CollisionTest, APassWithoutLookAheadTestsTheBoxesOfABubbleAsTheyStandNow)
        {
            CollisionWorld w;
            TestEntity& a = w.Make(CapitalShip | MOVER, 100.0f, Vector3());
            w.meshes.back()->GetData().SetBoundingExtents(Vector3(-10.0f, -10.0f, -100.0f), Vector3(10.0f, 10.0f, 100.0f));
            TestEntity& b = w.Make(Frigate | MOVER, 100.0f, Vector3(100.0f, 0.0f, 0.0f), false);
            w.meshes.back()->GetData().SetBoundingExtents(Vector3(-10.0f, -10.0f, -100.0f), Vector3(10.0f, 10.0f, 100.0f));
            a.PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
            const auto distance = [&] { return a.basis.m_Position.GetVectorTo(b.basis.m_Position).GetLength(); };

            MotionPasses::RunCollisionPass(w.star, false);
            ASSERT_EQ(distance(), 100.0f) << "side by side the boxes are apart";

            b.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
            MotionPasses::RunCollisionPass(w.star, false);
            EXPECT_GT(distance(), 100.0f) << "turned, its box reaches the mover's";
            EXPECT_EQ(b.GetBox().orientation, b.basis.m_Orientation);
        }

        // A look-ahead pass reads the volumes of every member of its
        // bubbles: a mover alone in its bubble looks ahead at the body, and
        // a resting ship that turned inside another mover's bubble is an
        // obstacle as it stands now. The developer's views work out the
        // same volumes at any time.
        TEST(CollisionTest, ALookAheadPassRefreshesTheVolumesOfEveryMemberAsTheViewsDrawThem)
        {
            CollisionWorld w;
            const auto odd = [&] {
                w.meshes.back()->GetData().SetBoundingExtents(Vector3(-20.0f, -10.0f, -50.0f), Vector3(20.0f, 30.0f, 40.0f));
            };
            TestEntity& alone = w.Make(Frigate | MOVER, 50.0f, Vector3(-5000.0f, 0.0f, 0.0f));
            odd();
            TestEntity& mover = w.Make(Frigate | MOVER, 50.0f, Vector3());
            odd();
            TestEntity& resting = w.Make(Frigate | MOVER, 50.0f, Vector3(120.0f, 0.0f, 0.0f), false);
            odd();
            alone.PushGoToPosition(Vector3(-5000.0f, 0.0f, 3000.0f), &w.star);
            mover.PushGoToPosition(Vector3(300.0f, 0.0f, 3000.0f), &w.star);
            MotionPasses::RunCollisionPass(w.star, false);
            resting.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(0.6f, 0.0f, 0.8f), Vector3(0.0f, 1.0f, 0.0f));

            MotionPasses::RunCollisionPass(w.star, true);
            for (const TestEntity* entity : {&alone, &mover, &resting})
            {
                SCOPED_TRACE(entity == &alone ? "alone" : entity == &mover ? "the mover" : "the resting ship");
                const CollisionBox present = entity->GetPresentBox();
                EXPECT_EQ(entity->GetBox().orientation, entity->basis.m_Orientation);
                EXPECT_EQ(entity->GetBox().orientation, present.orientation);
                EXPECT_EQ(entity->GetBox().centre, present.centre);
                EXPECT_EQ(entity->GetBox().halfExtents, present.halfExtents);
                EXPECT_EQ(entity->GetBox().radius, present.radius);
                const CollisionCapsule capsule = entity->GetPresentPathCapsule();
                EXPECT_EQ(entity->GetPathCapsule().start, capsule.start);
                EXPECT_EQ(entity->GetPathCapsule().end, capsule.end);
                EXPECT_EQ(entity->GetPathCapsule().radius, capsule.radius);
            }
            EXPECT_GT(alone.GetPathCapsule().end.GetLength(), 2000.0f) << "swept along its way";
        }

        // The pass holds a bubble's members on the stack up to a capacity
        // and copies them beyond it; either way every moving ship meets the
        // members left once, in the bubble's order. A resting crowd out of
        // everyone's reach then leaves the two ships' parting as it is.
        TEST(CollisionTest, ACrowdOutOfReachLeavesThePartingAsItIsWhateverItsSize)
        {
            std::vector<std::pair<GalaxyPosition, GalaxyPosition>> ends;
            for (const int crowd : {0, 20, 300})
            {
                SCOPED_TRACE(crowd);
                CollisionWorld w;
                TestEntity& a = w.Make(CapitalShip | MOVER, 100.0f, Vector3());
                TestEntity& b = w.Make(CapitalShip | MOVER, 100.0f, Vector3(180.0f, 0.0f, 0.0f));
                a.PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
                b.PushGoToPosition(Vector3(180.0f, 0.0f, 3000.0f), &w.star);
                for (int i = 0; i < crowd; ++i)
                {
                    w.Make(Frigate | MOVER, 1.0f, Vector3(0.0f, 150.0f, 0.0f), false);
                }
                {
                    CollisionBubbleListType bubbles;
                    w.star.BuildCollisionBubbles(bubbles);
                    ASSERT_EQ(bubbles.Size(), 1);
                    EXPECT_EQ(bubbles.begin()->m_entities.Size(), crowd + 2);
                }
                w.world.MotionStep(0.01f, false);
                EXPECT_GE(a.basis.m_Position.GetVectorTo(b.basis.m_Position).GetLength(), 199.9f);
                ends.emplace_back(a.basis.m_Position, b.basis.m_Position);
            }
            for (const auto& [endA, endB] : ends)
            {
                EXPECT_EQ(endA, ends.front().first);
                EXPECT_EQ(endB, ends.front().second);
            }
        }

        TEST(CollisionTest, LookingAheadAFastShipDetoursAroundAShipInItsWay)
        {
            CollisionWorld w;
            TestEntity& a = w.Make(Frigate | MOVER, 100.0f, Vector3());
            TestEntity& b = w.Make(Frigate | MOVER, 100.0f, Vector3(0.0f, 0.0f, 600.0f));
            a.PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
            a.SetLinearVelocity(Vector3(0.0f, 0.0f, 500.0f));
            a.IRigidBody::Integrate(0.0f);
            w.world.MotionStep(0.01f, false);
            EXPECT_FALSE(a.IsOnCollisionSegment()) << "no look-ahead on this tick";
            w.world.MotionStep(0.01f, true);
            ASSERT_TRUE(a.IsOnCollisionSegment());
            const IMove::MoveSegment& detour = *a.GetFirstMoveSegment();
            EXPECT_EQ(detour.m_collisionTarget, &b);
            // Beside the obstacle, on the near side, one arrival span out.
            EXPECT_NEAR(Math::Abs(detour.m_offset.x) + Math::Abs(detour.m_offset.y), 200.0f, 1e-2f);
            EXPECT_NEAR(detour.m_offset.z, 400.0f, 1e-2f);
            EXPECT_EQ(a.GetMoveSegmentCount(), 2);
        }

        // The look-ahead reads a bubble's members once for all its movers,
        // on the stack up to a capacity and again for each mover beyond it:
        // either way the ship in the way, listed after a resting crowd beside
        // the path, is the one avoided, by the same detour.
        TEST(CollisionTest, LookingAheadPastACrowdOfAnySizeAvoidsTheSameShip)
        {
            std::vector<Vector3> detours;
            for (const int crowd : {0, 20, 300})
            {
                SCOPED_TRACE(crowd);
                CollisionWorld w;
                TestEntity& a = w.Make(Frigate | MOVER, 100.0f, Vector3());
                for (int i = 0; i < crowd; ++i)
                {
                    w.Make(Frigate | MOVER, 1.0f, Vector3(0.0f, 150.0f, 300.0f), false);
                }
                TestEntity& b = w.Make(Frigate | MOVER, 100.0f, Vector3(0.0f, 0.0f, 600.0f), false);
                a.PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
                a.SetLinearVelocity(Vector3(0.0f, 0.0f, 500.0f));
                a.IRigidBody::Integrate(0.0f);
                {
                    CollisionBubbleListType bubbles;
                    w.star.BuildCollisionBubbles(bubbles);
                    ASSERT_EQ(bubbles.Size(), 1);
                    EXPECT_EQ(bubbles.begin()->m_entities.Size(), crowd + 2);
                }
                w.world.MotionStep(0.01f, true);
                ASSERT_TRUE(a.IsOnCollisionSegment());
                EXPECT_EQ(a.GetFirstMoveSegment()->m_collisionTarget, &b);
                detours.push_back(a.GetFirstMoveSegment()->m_offset);
            }
            for (const Vector3& detour : detours)
            {
                EXPECT_EQ(detour, detours.front());
            }
        }

        // The look-ahead skips the path test of a ship no nearer than the
        // obstacle it has already found: whichever order the bubble lists
        // them in, the nearest ship in the way is the one avoided, and a
        // nearer ship beside the path is not.
        TEST(CollisionTest, LookingAheadTheNearestShipInTheWayIsAvoidedInEitherOrder)
        {
            for (const bool nearerFirst : {true, false})
            {
                SCOPED_TRACE(nearerFirst ? "nearer listed first" : "farther listed first");
                CollisionWorld w;
                TestEntity& a = w.Make(Frigate | MOVER, 100.0f, Vector3());
                w.Make(Frigate | MOVER, 50.0f, Vector3(260.0f, 0.0f, 100.0f), false);
                const Vector3 nearPlace(0.0f, 0.0f, 600.0f);
                const Vector3 farPlace(0.0f, 0.0f, 1200.0f);
                TestEntity& first = w.Make(Frigate | MOVER, 100.0f, nearerFirst ? nearPlace : farPlace, false);
                TestEntity& second = w.Make(Frigate | MOVER, 100.0f, nearerFirst ? farPlace : nearPlace, false);
                a.PushGoToPosition(Vector3(0.0f, 0.0f, 3000.0f), &w.star);
                a.SetLinearVelocity(Vector3(0.0f, 0.0f, 500.0f));
                a.IRigidBody::Integrate(0.0f);
                w.world.MotionStep(0.01f, true);
                ASSERT_TRUE(a.IsOnCollisionSegment());
                EXPECT_EQ(a.GetFirstMoveSegment()->m_collisionTarget, nearerFirst ? &first : &second);
            }
        }

        // The path test draws from the deterministic stream when the boxes'
        // centres nearly meet; the look-ahead may skip a test only where
        // MayPathTestDraw says it cannot draw.
        TEST(CollisionTest, APathTestThatCouldDrawIsNeverSkippable)
        {
            struct Case
            {
                const char* name;
                Vector3 place;
                unsigned kinds;
                bool draws;
                bool mayDraw;
            };
            const Case cases[] = {
                {"centres meet", Vector3(0.0f, 0.0f, 500.0f), Frigate | MOVER, true, true},
                {"within 1", Vector3(0.0f, 0.6f, 500.0f), Frigate | MOVER, true, true},
                {"within the margin", Vector3(0.0f, 0.0f, 501.5f), Frigate | MOVER, false, true},
                {"beyond the margin", Vector3(0.0f, 0.0f, 503.0f), Frigate | MOVER, false, false},
                {"a planet (its sphere is tested)", Vector3(0.0f, 0.0f, 500.0f), Planet, false, false},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                CollisionWorld w;
                TestEntity& mover = w.Make(Frigate | MOVER, 100.0f, Vector3());
                TestEntity& other = w.Make(c.kinds, 100.0f, c.place, false);
                // The path box of a goal 1,000 ahead is centred 500 ahead.
                mover.PushGoToPosition(Vector3(0.0f, 0.0f, 1000.0f), &w.star);
                Refresh(mover);
                Refresh(other);
                RandomStream& stream = g_Core.GetDeterministicRandomStream();
                stream.Seed(3);
                const int32_t before = stream.GetSeed();
                ICollidable::IsPathBlockedBy(mover, other);
                EXPECT_EQ(stream.GetSeed() != before, c.draws);
                EXPECT_EQ(ICollidable::MayPathTestDraw(mover, other), c.mayDraw);
            }
        }
    }
}
