/*
 * Works out whether two entities touch, or whether one's path runs into another, and answers with
 * a push and a new way round. Each collidable keeps a box read from its mesh and, if it can move,
 * a sphere, a capsule and a box around the way to its destination. The pair tests read these
 * stored volumes, so UpdateCollisionVolumes or UpdateCollisionBox has to run first, while
 * positions and radii are read afresh. TestCollision yields the normal and push that
 * ResolveCollision applies, and both ResolveCollision and AvoidObstacle end in OnCollision, which
 * picks the detour. The full box test takes the shared deterministic random stream, so which pairs
 * reach it, and in what order, is part of the game's state.
 */
#include "Game/Entity/Interfaces/ICollidable.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/Capsule.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/OrientedBox.h"
#include "Engine/Math/Sphere.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        // These three look-ups go straight through the ISpatial pointer, so the entity must have
        // one; code that may meet an entity without it asks for the pointer itself.
        const GalaxyPosition& PositionOf(const Entity& entity) { return entity.GetISpatialPtr()->GetPosition(); }
        float RadiusOf(const Entity& entity) { return entity.GetISpatialPtr()->GetRadius(); }
        const Matrix33& OrientationOf(const Entity& entity) { return entity.GetISpatialPtr()->GetOrientation(); }
        bool IsPlanetOrStar(const Entity& entity)
        {
            return entity.GetIPlanetPtr() != nullptr || entity.GetIStarPtr() != nullptr;
        }

        // An entity without a rigid body counts as standing still, which in OnCollision means that
        // it fails the test for two ships moving along together.
        Vector3 LinearVelocityOf(const Entity& entity)
        {
            const IRigidBody* rb = entity.GetIRigidBodyPtr();
            return rb != nullptr ? rb->GetLinearVelocity() : Vector3();
        }

        // A zero vector stays zero instead of being divided by its length; OnCollision relies on
        // this to recognise a cross product without a direction.
        Vector3 UnitOf(const Vector3& v)
        {
            const float length = v.GetLength();
            return length > 0.0f ? v / length : Vector3();
        }

        // The separating-axis test is the pass's dearest step: boxes whose
        // enclosing spheres are apart cannot overlap. Centres within 1 of
        // each other are left to the full test, which has its own answer
        // (and draw) for them.
        // Whether the sphere around b misses box a: its centre's distance
        // from the box, taken in the box's axes.
        // Without branches: whether a centre lies beyond a face is a coin
        // toss to the processor, and this runs for most pairs of a bubble.
        // An axis the centre is within adds +0, which leaves the sum (never
        // -0) as it was; the magnitude's sign of a zero is never read.
        bool IsSphereOutsideBox(const OrientedBox& a, const Vector3& centre, float radius)
        {
            const Vector3 d = centre - a.m_Center;
            const float extents[3] = {a.m_HalfExtents.x, a.m_HalfExtents.y, a.m_HalfExtents.z};
            float outside = 0.0f;
            for (int i = 0; i < 3; ++i)
            {
                // The rows of the orientation are the box's axes in galaxy space, so the dot
                // product is the centre's offset along that axis, and fabs folds both faces into
                // one.
                const Vector3 axis(a.m_Orientation.m_Elements[i][0], a.m_Orientation.m_Elements[i][1],
                                   a.m_Orientation.m_Elements[i][2]);
                const float p = std::fabs(Vector3::Dot(d, axis));
                // The difference where p is above e, else +0, through a mask
                // (a conditional here compiles to a jump).
                const std::uint32_t keep = 0u - static_cast<std::uint32_t>(p > extents[i]);
                const float beyond = std::bit_cast<float>(std::bit_cast<std::uint32_t>(p - extents[i]) & keep);
                outside += beyond * beyond;
            }
            // Compared as squares, which saves the root. With half extents of 10 and a centre at
            // (13, 14, 0) the excesses are 3 and 4, so the sum is 25: a radius of 4 misses the box
            // (25 > 16), a radius of 5 just touches it and does not count as outside.
            return outside > radius * radius;
        }

        // The radii are the boxes' enclosing spheres' (CollisionBox::radius).
        bool AreBoxesApart(const OrientedBox& a, float radiusA, const OrientedBox& b, float radiusB)
        {
            const float distanceSquared = (b.m_Center - a.m_Center).GetLengthSquared();
            if (distanceSquared <= 1.0f)
            {
                return false;
            }
            // Cheapest test first: the two enclosing spheres, then each box against the other's
            // sphere. Any one of them proves the boxes apart, while failing all three proves
            // nothing and leaves the answer to the full test.
            const float reach = radiusA + radiusB;
            // A small margin keeps rounding in the rows from rejecting a touch.
            return distanceSquared > reach * reach || IsSphereOutsideBox(a, b.m_Center, radiusB * 1.001f + 0.01f) ||
                   IsSphereOutsideBox(b, a.m_Center, radiusA * 1.001f + 0.01f);
        }

        // Works in galaxy axes with A's entity as the origin: offset leads from A's entity to B's,
        // and each box's centre is relative to its own entity. The push and depth are left
        // untouched when the quick rejection answers.
        bool AreBoxesOverlapping(const CollisionBox& boxA, const CollisionBox& boxB, const Vector3& offset, Vector3& push,
                                 float& depth)
        {
            const OrientedBox a(boxA.centre, boxA.halfExtents, boxA.orientation);
            const OrientedBox b(offset + boxB.centre, boxB.halfExtents, boxB.orientation);
            if (AreBoxesApart(a, boxA.radius, b, boxB.radius))
            {
                return false;
            }
            // The stream is shared, so a draw here shifts the numbers that later users get. The
            // rejection above lets pairs with nearly equal centres through for that reason:
            // skipping one that draws would change what follows.
            return OrientedBox::IsOverlapping(a, b, g_Core.GetDeterministicRandomStream(), push, depth);
        }

        // The gap between two spheres whose centres are distance apart;
        // TestCollision and its pre-test must work it out alike.
        float SphereGap(float distance, float radiusA, float radiusB) { return distance - (radiusA + radiusB); }

        // Turned into galaxy axes by the orientation (row-vector product).
        Vector3 Turned(Vector3 v, const Matrix33& orientation)
        {
            v.Transform(orientation);
            return v;
        }

        // The mesh's box in the given orientation; the box is left as it is
        // for an entity without a mesh.
        void ReadMeshBox(const Entity& owner, const Matrix33& orientation, CollisionBox& box)
        {
            if (const IMesh* meshOwner = owner.GetIMeshPtr())
            {
                if (const Mesh* mesh = meshOwner->GetMesh())
                {
                    const Vector3& low = mesh->GetData().GetMinBoundingExtents();
                    const Vector3& high = mesh->GetData().GetMaxBoundingExtents();
                    // The mesh's extents need not be even around its origin. From low (-10, -5,
                    // -20) and high (10, 5, 40) come half extents (10, 5, 30), a centre of (0, 0,
                    // 10) before turning, and a radius of about 32.
                    box.halfExtents = (high - low) * 0.5f;
                    box.radius = box.halfExtents.GetLength();
                    // The centre is an offset from the entity's position, already turned into
                    // galaxy axes, while the half extents stay along the box's own axes. Moving
                    // the entity therefore leaves the box valid, but turning it does not.
                    box.centre = Turned((high + low) * 0.5f, orientation);
                    box.orientation = orientation;
                }
            }
        }

        // A mover's way to its destination: the unit direction (the forward
        // row when it is there already) and the distance.
        struct PathCourse
        {
            Vector3 direction;
            float length;
        };

        PathCourse PathCourseOf(const GalaxyPosition& position, const GalaxyPosition& destination,
                                const Matrix33& orientation)
        {
            const Vector3 v = position.GetVectorTo(destination);
            const float x = v.GetLength();
            // The forward row stands in when the distance is zero, so the direction can be used
            // without a check and nothing is divided by zero.
            return PathCourse{x > 0.0f ? v / x : orientation.GetForward(), x};
        }

        // The capsule's ends are offsets from the mover's position, not galaxy positions, so users
        // must add the position or work relative to it.
        CollisionCapsule PathCapsuleOf(const PathCourse& course, float radius, const Matrix33& orientation)
        {
            CollisionCapsule capsule;
            const Vector3& d = course.direction;
            if (course.length > 0.0f)
            {
                capsule.start = -d * radius;
                // The radius cancels out, which puts the end exactly at the destination. With
                // radius 10 and a way of 100 the axis runs from -10 to 100, and the round caps
                // stretch the volume from -20 to 110.
                capsule.end = capsule.start + d * (radius + course.length);
            }
            else
            {
                // Already at the destination: the axis reaches one radius to either side along the
                // forward row, so that it still has a length.
                capsule.start = -orientation.GetForward() * radius;
                capsule.end = orientation.GetForward() * radius;
            }
            capsule.radius = radius;
            return capsule;
        }
    }

    // The other entity is not looked at. Star bases, frigates and capital ships leave the answer
    // to their order, and collide when they have no IOrder; every other owner collides.
    bool ICollidable::CanCollideWith(const Entity*) const
    {
        if (m_owner == nullptr || (m_owner->GetIStarBasePtr() == nullptr && m_owner->GetIFrigatePtr() == nullptr &&
                                   m_owner->GetICapitalShipPtr() == nullptr))
        {
            return true;
        }
        const IOrder* order = m_owner->GetIOrderPtr();
        return order == nullptr || order->CanCollideWithOrderTarget();
    }

    // Refreshes the box and then the path volumes, which the path tests read as stored. It must
    // run again after the entity has turned, moved or got a new destination. Without an IMove the
    // path volumes keep what they held.
    void ICollidable::UpdateCollisionVolumes()
    {
        if (!UpdateCollisionBox())
        {
            return;
        }
        const IMove* move = m_owner->GetIMovePtr();
        if (move == nullptr)
        {
            return;
        }
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        const Matrix33& orientation = spatial->GetOrientation();
        const GalaxyPosition& position = spatial->GetPosition();
        const float radius = spatial->GetRadius();
        const GalaxyPosition destination = move->GetMoveDestinationPosition();
        const PathCourse course = PathCourseOf(position, destination, orientation);
        const Vector3& d = course.direction;
        const float x = course.length;

        // The sphere encloses the way from one radius behind the mover to one radius past the
        // goal: with radius 10 and distance 100 it sits 50 ahead with radius 60. Its centre is a
        // galaxy position, unlike those of the capsule and the path box, and so does not follow
        // the mover until the next update.
        m_pathSphereCentre = position + d * (x / 2.0f);
        m_pathSphereRadius = radius + x / 2.0f;

        m_pathCapsule = PathCapsuleOf(course, radius, orientation);

        // The path box starts as a copy of the entity's box, so UpdateCollisionBox has to come
        // before this.
        m_pathBox = m_box;
        Vector3 e = orientation.GetForward();
        float stretch = 0.0f;
        if (x > 0.0f)
        {
            // Measured from the box's centre rather than the entity's position, so the direction
            // can differ a little from the course used for the sphere and the capsule. If either
            // distance is zero, the forward row and no stretch remain.
            const Vector3 fromBox = (position + m_box.centre).GetVectorTo(destination);
            const float length = fromBox.GetLength();
            if (length > 0.0f)
            {
                e = fromBox / length;
                stretch = length;
            }
        }
        m_pathBox.orientation = Matrix33::CreateOrientation(e, orientation.GetUp());
        // The box's z axis lies along e. Lengthening by half the stretch and shifting the centre
        // by the same half keeps the rear face in place and carries the front one forward: half
        // length 30 and stretch 100 give 80, with the centre 50 further on.
        m_pathBox.halfExtents.z += stretch / 2.0f;
        // AreBoxesApart rejects by this radius, so it must be taken after the stretch; the copied
        // one would be too small and hide real overlaps.
        m_pathBox.radius = m_pathBox.halfExtents.GetLength();
        m_pathBox.centre = Turned(m_box.centre, m_pathBox.orientation) + e * (stretch / 2.0f);
    }

    // False means that the entity has no ISpatial. An entity without a mesh still gets true, and
    // its box stays as it was.
    bool ICollidable::UpdateCollisionBox()
    {
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        if (spatial == nullptr)
        {
            return false;
        }
        ReadMeshBox(*m_owner, spatial->GetOrientation(), m_box);
        return true;
    }

    // Answers for this moment without touching the stored box, so asking cannot alter what the
    // pair tests see. The stored box is the starting point and is what comes back when there is no
    // ISpatial or no mesh.
    CollisionBox ICollidable::GetPresentBox() const
    {
        CollisionBox box = m_box;
        if (const ISpatial* spatial = m_owner->GetISpatialPtr())
        {
            ReadMeshBox(*m_owner, spatial->GetOrientation(), box);
        }
        return box;
    }

    // Rebuilt from the present position, heading and destination, leaving the stored capsule
    // alone. Without an ISpatial or an IMove the capsule comes back in its default state.
    CollisionCapsule ICollidable::GetPresentPathCapsule() const
    {
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        const IMove* move = m_owner->GetIMovePtr();
        if (spatial == nullptr || move == nullptr)
        {
            return CollisionCapsule{};
        }
        const Matrix33& orientation = spatial->GetOrientation();
        const PathCourse course = PathCourseOf(spatial->GetPosition(), move->GetMoveDestinationPosition(), orientation);
        return PathCapsuleOf(course, spatial->GetRadius(), orientation);
    }

    // Combines the stored boxes with the present positions. Both entities must have an
    // ICollidable, which TestCollision has made sure of before it calls.
    bool ICollidable::TestBoxCollision(const Entity& mover, const Entity& other, Vector3& push, float& depth)
    {
        const ICollidable* a = mover.GetICollidablePtr();
        const ICollidable* b = other.GetICollidablePtr();
        const Vector3 offset = PositionOf(mover).GetVectorTo(PositionOf(other));
        return AreBoxesOverlapping(a->m_box, b->m_box, offset, push, depth);
    }

    // The normal points from other to mover, and the push the opposite way, so the mover gets
    // clear by moving along -push. The normal is already written when the box test then says no,
    // so both outputs count only when the result is true.
    bool ICollidable::TestCollision(Vector3& normal, Entity& other, Entity& mover, Vector3& push)
    {
        const ICollidable* moverCollidable = mover.GetICollidablePtr();
        if (moverCollidable == nullptr || other.GetICollidablePtr() == nullptr)
        {
            return false;
        }
        Vector3 n = PositionOf(other).GetVectorTo(PositionOf(mover));
        const float length = n.GetLength();
        const float d = SphereGap(length, RadiusOf(mover), RadiusOf(other));
        // Spheres apart part most of a bubble's pairs: the collide check (a
        // chain of look-ups) and the normal's division wait for the others.
        if (d > 0.0f || !moverCollidable->CanCollideWith(&other))
        {
            return false;
        }
        // With both centres in one spot there is no direction between them; the other's backward
        // row is used, so that the normal still has a length.
        n = length > 0.0f ? n / length : -OrientationOf(other).GetForward();
        normal = n;
        // Planets and stars are taken as spheres, so touching spheres settle it; for anything else
        // the boxes must overlap as well.
        if (!IsPlanetOrStar(other))
        {
            Vector3 boxPush;
            float depth = 0.0f;
            if (!TestBoxCollision(mover, other, boxPush, depth))
            {
                return false;
            }
            // The smaller of the two separations wins. With radii 10 and 20 at distance 25, d is
            // -5: a box depth of 3 uses the box's push, while a depth of 8 falls through to the
            // sphere push of 5.
            if (depth <= -d)
            {
                push = boxPush;
                return true;
            }
        }
        push = n * d;
        return true;
    }

    bool ICollidable::AreSpheresApart(const GalaxyPosition& mover, float moverRadius, const GalaxyPosition& other,
                                      float otherRadius)
    {
        // The vector runs from other to mover, as in TestCollision, so that both get the same
        // length. Spheres that just touch have a gap of zero and are not apart.
        return SphereGap(other.GetVectorTo(mover).GetLength(), moverRadius, otherRadius) > 0.0f;
    }

    // Splits the push by who gives way. An immovable entity leaves the whole push to its partner,
    // and if both are immovable the mover still takes it; otherwise each takes half, 3 and 3 from
    // a push of 6. OnCollision expects the normal from obstacle to entity, hence the changing
    // sign.
    void ICollidable::ResolveCollision(Entity& other, const Vector3& push, Entity& mover, const Vector3& normal)
    {
        const bool otherFixed = IsImmovableAgainst(other, mover);
        const bool moverFixed = IsImmovableAgainst(mover, other);
        if (moverFixed && !otherFixed)
        {
            MoveBy(other, push);
            OnCollision(mover, other, -normal);
        }
        else if (otherFixed)
        {
            MoveBy(mover, -push);
            OnCollision(other, mover, normal);
        }
        else
        {
            // The mover is shifted and steered before the other one moves, and OnCollision reads
            // live positions, so swapping these steps would give different detours.
            MoveBy(mover, -push / 2.0f);
            OnCollision(other, mover, normal);
            MoveBy(other, push / 2.0f);
            OnCollision(mover, other, -normal);
        }
    }

    void ICollidable::MoveBy(Entity& entity, const Vector3& offset)
    {
        if (ISpatialModification* modification = entity.GetISpatialModificationPtr())
        {
            GalaxyBasis& basis = modification->GetModifiableBasis();
            basis.m_Position = basis.m_Position + offset;
        }
    }

    // Marks the entity as having collided and, where its goal lies beyond the obstacle, pushes an
    // avoidance move. An entity without move segments has no way to correct and is left alone.
    void ICollidable::OnCollision(Entity& obstacle, Entity& entity, const Vector3& normal)
    {
        IMove* move = entity.GetIMovePtr();
        if (move == nullptr || !move->HasMoveSegments())
        {
            return;
        }
        const IOrbitBody* obstacleBody = obstacle.GetIOrbitBodyPtr();
        // A wormhole that is the target of the current segment is meant to be flown into, so
        // touching it is neither recorded nor avoided.
        if (obstacleBody != nullptr && obstacleBody->GetWormholeConnection() != nullptr &&
            move->GetFirstMoveSegment()->m_target == &obstacle)
        {
            return;
        }
        if (ICollidable* collidable = entity.GetICollidablePtr())
        {
            collidable->m_collided = true;
        }
        IShipPhysics* physics = entity.GetIShipPhysicsPtr();
        if (physics == nullptr)
        {
            return;
        }
        const GalaxyPosition& g = physics->GetDestination().m_position;
        const GalaxyPosition& y = PositionOf(entity);
        const GalaxyPosition& x = PositionOf(obstacle);
        const float radiusY = RadiusOf(entity);
        const float radiusX = RadiusOf(obstacle);
        // The goal already lies within the entity's own radius, which counts as having arrived; a
        // detour would only lead away from it.
        if (y.GetVectorTo(g).GetLengthSquared() <= radiusY * radiusY)
        {
            physics->SetDoneLinear(true);
            return;
        }
        GalaxyPosition detour;
        const Vector3 obstacleToGoal = x.GetVectorTo(g);
        // The goal lies inside the obstacle and cannot be reached, so the entity heads for the
        // spot beside the obstacle on the goal's side, where the two spheres just touch. If it is
        // already within arrival distance of that spot, it stops.
        if (obstacleToGoal.GetLengthSquared() <= radiusX * radiusX)
        {
            detour = x + UnitOf(obstacleToGoal) * (radiusX + radiusY);
            if (physics->GetSteeringArrivalDistance() >= y.GetVectorTo(detour).GetLength())
            {
                physics->StopSteering();
                return;
            }
        }
        else
        {
            const Vector3 vY = LinearVelocityOf(entity);
            const Vector3 vX = LinearVelocityOf(obstacle);
            const float speedY = vY.GetLength();
            const float speedX = vX.GetLength();
            // Both are moving in roughly the same direction, and the obstacle at more than a tenth
            // of the entity's speed, so no detour is made. At speed 100 an obstacle doing 11 is
            // left to move on, while one doing 10 is steered around.
            if (speedY > 0.0f && speedX > 0.0f && speedX > speedY / 10.0f && Vector3::Dot(vX, vY) > 0.0f)
            {
                return;
            }
            // The detour is needed only when the obstacle is in front: here the nose, and further
            // down the way to the goal, must point towards it by less than a right angle.
            if (Vector3::Dot(OrientationOf(entity).GetForward(), -normal) <= 0.0f)
            {
                return;
            }
            const Vector3 toGoal = y.GetVectorTo(g);
            const float distance = toGoal.GetLength();
            const Vector3 u = UnitOf(toGoal);
            if (Vector3::Dot(u, -normal) <= 0.0f)
            {
                return;
            }
            // Turning the direction to the obstacle by a quarter turn about this axis gives a
            // sideways direction in the plane that also holds the goal.
            Vector3 axis = UnitOf(Vector3::Cross(-normal, u));
            // The axis has length one or zero. Zero means that the goal lies straight behind the
            // obstacle, and the entity's up row then decides the side.
            if (Math::Abs(axis.GetLengthSquared()) <= 0.01f)
            {
                axis = OrientationOf(entity).GetUp();
            }
            Vector3 t = -normal;
            t.Transform(Matrix33::CreateRotationAxisAngle(axis, 1.5707964f));
            if (Vector3::Dot(t, u) < 0.0f)
            {
                t = -t;
            }
            // The sidestep is never longer than the way to the goal. With radii 20 and 10 and an
            // arrival distance of 5, a goal 500 away gives 35 and a goal 20 away gives 20; the
            // detour also keeps 30 clear of the obstacle's centre along the normal.
            const float s = Math::Min(distance, radiusX + radiusY + physics->GetSteeringArrivalDistance());
            detour = x + normal * (radiusX + radiusY) + t * s;
        }
        const IChild* obstacleChild = obstacle.GetIChildPtr();
        // The detour is handed on relative to the orbit body whose well holds the obstacle. An
        // obstacle without an IChild serves as its own body if it is one; with no body, or a
        // status other than 0, no detour is pushed.
        Entity* body = obstacleChild != nullptr ? obstacleChild->FindAncestorOfType(ChildAncestorType::OrbitBody, true)
                                                : (obstacleBody != nullptr ? &obstacle : nullptr);
        if (body != nullptr && move->GetCanMoveToStatus(body, false, true) == 0)
        {
            move->PushAvoidCollision(PositionOf(*body).GetVectorTo(detour), body, &obstacle);
        }
    }

    // Goes from cheap to dear: the order's say, the path's sphere, then the capsule or box. The
    // mover's path volumes and the other's box must be up to date.
    bool ICollidable::IsPathBlockedBy(const Entity& mover, const Entity& other)
    {
        const ICollidable* m = mover.GetICollidablePtr();
        if (m == nullptr || other.GetICollidablePtr() == nullptr || !m->CanCollideWith(&other))
        {
            return false;
        }
        const PathObstacle obstacle = ReadPathObstacle(other);
        return obstacle.collidable != nullptr && m->IsPathSphereReaching(obstacle) &&
               m->IsPathVolumeBlocked(PositionOf(mover), obstacle);
    }

    // Tells beforehand whether IsPathBlockedBy could take a random number for this pair. It skips
    // the order and sphere checks, so true means that it may draw, not that it will.
    bool ICollidable::MayPathTestDraw(const Entity& mover, const Entity& other)
    {
        const ICollidable* m = mover.GetICollidablePtr();
        if (m == nullptr || other.GetICollidablePtr() == nullptr)
        {
            return false;
        }
        const PathObstacle obstacle = ReadPathObstacle(other);
        return obstacle.collidable != nullptr && m->MayPathVolumeTestDraw(PositionOf(mover), obstacle);
    }

    // A null collidable marks an entity that cannot be tested, and callers must check it before
    // using the rest. The position is pointed to, not copied, so the record must not outlive the
    // entity and follows it when it moves.
    ICollidable::PathObstacle ICollidable::ReadPathObstacle(const Entity& entity)
    {
        const ISpatial* spatial = entity.GetISpatialPtr();
        if (spatial == nullptr)
        {
            return PathObstacle{&entity, nullptr, nullptr, 0.0f, false};
        }
        return PathObstacle{&entity, entity.GetICollidablePtr(), &spatial->GetPosition(), spatial->GetRadius(),
                            IsPlanetOrStar(entity)};
    }

    bool ICollidable::IsPathSphereReaching(const PathObstacle& other) const
    {
        const float reach = m_pathSphereRadius + other.radius;
        // Written as not greater, so spheres that just touch count as reaching and go on to the
        // exact test.
        return !(m_pathSphereCentre.GetVectorTo(*other.position).GetLengthSquared() > reach * reach);
    }

    bool ICollidable::IsPathVolumeBlocked(const GalaxyPosition& position, const PathObstacle& other) const
    {
        const Vector3 offset = position.GetVectorTo(*other.position);
        if (other.isPlanetOrStar)
        {
            const Capsule capsule(m_pathCapsule.start, m_pathCapsule.end, m_pathCapsule.radius);
            // The offset and the capsule's ends are both relative to the mover, so the sphere
            // needs no galaxy position.
            return capsule.IsOverlappingSphere(Sphere(offset, other.radius));
        }
        Vector3 push;
        float depth = 0.0f;
        return AreBoxesOverlapping(m_pathBox, other.collidable->m_box, offset, push, depth);
    }

    bool ICollidable::MayPathVolumeTestDraw(const GalaxyPosition& position, const PathObstacle& other) const
    {
        if (other.isPlanetOrStar)
        {
            return false;
        }
        // The box test draws when the centres are within 1 of each other; the
        // margin keeps this answer on the safe side of its rounding.
        const Vector3 offset = position.GetVectorTo(*other.position);
        // The limit is a distance of 2, squared: centres 1.5 apart give 2.25 and are reported,
        // although the box test treats them specially only within 1.
        return (offset + other.collidable->m_box.centre - m_pathBox.centre).GetLengthSquared() <= 4.0f;
    }

    // Steers the mover as if it had hit the obstacle, but moves neither of them. The normal runs
    // from obstacle to mover, as OnCollision expects.
    void ICollidable::AvoidObstacle(Entity& obstacle, Entity& mover)
    {
        OnCollision(obstacle, mover, UnitOf(PositionOf(obstacle).GetVectorTo(PositionOf(mover))));
    }

    // Not symmetric: a capital ship stands firm against a frigate, and a star base against both,
    // but not the other way round. Two capital ships can thus share a push, while a frigate takes
    // all of it from a capital ship.
    bool ICollidable::IsImmovableAgainst(const Entity& entity, const Entity& other)
    {
        if (entity.GetIMovePtr() == nullptr || !IsEntityMobile(entity))
        {
            return true;
        }
        if (IHyperspace::StateOf(&entity) == HyperspaceState::Hyperspace)
        {
            return true;
        }
        if (other.GetIFrigatePtr() != nullptr && entity.GetICapitalShipPtr() != nullptr)
        {
            return true;
        }
        return (other.GetIFrigatePtr() != nullptr || other.GetICapitalShipPtr() != nullptr) &&
               entity.GetIStarBasePtr() != nullptr;
    }

    bool ICollidable::IsMoving(const ICollidable& collidable) { return IsMoving(*collidable.m_owner); }

    bool ICollidable::IsMoving(const Entity& entity)
    {
        const IMove* move = entity.GetIMovePtr();
        if (move != nullptr && move->HasMoveSegments())
        {
            return true;
        }
        if (const IRigidBody* rb = entity.GetIRigidBodyPtr())
        {
            // The limits are on squared values, so linear and angular speeds up to 0.1 count as
            // rest.
            if (rb->GetLinearVelocity().GetLengthSquared() > 0.01f || rb->GetAngularVelocity().GetLengthSquared() > 0.01f)
            {
                return true;
            }
        }
        // A star base counts as moving even when it is at rest.
        return entity.GetIStarBasePtr() != nullptr;
    }

    ICollidable::ClosestApproach ICollidable::GetClosestApproach(const Entity& first, const Entity& second)
    {
        ClosestApproach result;
        const ISpatial* a = first.GetISpatialPtr();
        const ISpatial* b = second.GetISpatialPtr();
        if (a == nullptr || b == nullptr)
        {
            return result;
        }
        const ILinearVelocity* va = first.GetILinearVelocityPtr();
        const ILinearVelocity* vb = second.GetILinearVelocityPtr();
        const Vector3 velocityA = va != nullptr ? va->GetLinearVelocity() : Vector3();
        const Vector3 velocityB = vb != nullptr ? vb->GetLinearVelocity() : Vector3();
        const Vector3 dp = b->GetPosition().GetVectorToPrecise(a->GetPosition());
        const Vector3 dv = velocityA - velocityB;
        const float speedSquared = dv.GetLengthSquared();
        // The time at which the distance is least if both keep their velocities: with dp (100, 0,
        // 0) and dv (-10, 0, 0) it is 1000 / 100 = 10. It is negative for a pair that is already
        // parting. Below a relative speed of 0.01 the present positions are used, which avoids
        // dividing by almost nothing.
        result.time = speedSquared < 0.0001f ? 0.0f : -Vector3::Dot(dp, dv) / speedSquared;
        result.first = a->GetPosition() + velocityA * result.time;
        result.second = b->GetPosition() + velocityB * result.time;
        return result;
    }

    void ICollidable::DrawPathCapsule() const
    {
        const ISpatial* spatial = m_owner != nullptr ? m_owner->GetISpatialPtr() : nullptr;
        if (spatial == nullptr || !GalaxyDebugDraw::IsOnScreen(*m_owner))
        {
            return;
        }
        const CollisionCapsule capsule = GetPresentPathCapsule();
        // A negative radius stands for no capsule, and nothing is drawn.
        if (capsule.radius < 0.0f)
        {
            return;
        }
        const Color color = Color::GetNamedColor(137);
        const GalaxyPosition start = spatial->GetPosition() + capsule.start;
        const GalaxyPosition end = spatial->GetPosition() + capsule.end;
        GalaxyDebugDraw::Line(start, end, color);
        GalaxyDebugDraw::Sphere(start, capsule.radius, color);
        GalaxyDebugDraw::Sphere(end, capsule.radius, color);
    }

    // Draws each entity's sphere where the two would be closest, then the path capsule of each one
    // that is collidable. An entity without an ISpatial gets a radius of 0.
    void ICollidable::DrawDebug(const Entity& first, const Entity& other)
    {
        const ClosestApproach approach = GetClosestApproach(first, other);
        const ISpatial* a = first.GetISpatialPtr();
        const ISpatial* b = other.GetISpatialPtr();
        GalaxyDebugDraw::Sphere(approach.first, a != nullptr ? a->GetRadius() : 0.0f, Color::GetNamedColor(112));
        GalaxyDebugDraw::Sphere(approach.second, b != nullptr ? b->GetRadius() : 0.0f, Color::GetNamedColor(50));
        for (const Entity* entity : {&first, &other})
        {
            if (const ICollidable* collidable = entity->GetICollidablePtr())
            {
                collidable->DrawPathCapsule();
            }
        }
    }
}
