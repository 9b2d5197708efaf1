#include "Game/Galaxy/MotionPasses.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/CollisionBubble.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"

#include <algorithm>

namespace Kvar::MotionPasses
{
    namespace
    {
        float SurfaceDistance(const Entity& a, const Entity& b)
        {
            const ISpatial* sa = a.GetISpatialPtr();
            const ISpatial* sb = b.GetISpatialPtr();
            return sa->GetPosition().GetVectorTo(sb->GetPosition()).GetLength() - sa->GetRadius() - sb->GetRadius();
        }

        void UpdateVolumes(Entity& entity)
        {
            if (ICollidable* collidable = entity.GetICollidablePtr())
            {
                collidable->UpdateCollisionVolumes();
            }
        }

        void TestAndResolve(Entity& mover, Entity& other)
        {
            Vector3 normal;
            Vector3 push;
            if (ICollidable::TestCollision(normal, other, mover, push))
            {
                ICollidable::ResolveCollision(other, push, mover, normal);
            }
        }

        bool IsResolvingMover(Entity& mover)
        {
            return mover.GetICollidablePtr() != nullptr && ICollidable::IsMoving(mover);
        }

        // Each moving ship is tested against the members that are left, in
        // the bubble's order: every member but the movers already tested
        // (each mover takes out the first occurrence of itself still left).
        void ResolveBubbleThroughCopy(const CollisionBubble& bubble)
        {
            EntityList left(bubble.m_entities);
            for (Entity* mover : bubble.m_entities)
            {
                // Bubbles list their ships first.
                if (mover->GetIMovePtr() == nullptr)
                {
                    break;
                }
                if (!IsResolvingMover(*mover))
                {
                    continue;
                }
                left.Remove(mover);
                for (Entity* other : left)
                {
                    TestAndResolve(*mover, *other);
                }
            }
        }

        // The same with the members left in an array on the stack instead
        // of a pooled list. The movers lead the bubble and are taken out in
        // its order, so the one taken out is nearly always the first left:
        // the array then only starts one further on.
        constexpr int STACKED_MEMBERS = 256;

        void ResolveBubble(const CollisionBubble& bubble)
        {
            const int count = bubble.m_entities.Size();
            if (count > STACKED_MEMBERS)
            {
                ResolveBubbleThroughCopy(bubble);
                return;
            }
            Entity* left[STACKED_MEMBERS];
            std::copy(bubble.m_entities.begin(), bubble.m_entities.end(), left);
            int first = 0;
            for (Entity* mover : bubble.m_entities)
            {
                if (mover->GetIMovePtr() == nullptr)
                {
                    break;
                }
                if (!IsResolvingMover(*mover))
                {
                    continue;
                }
                int taken = first;
                while (taken < count && left[taken] != mover)
                {
                    ++taken;
                }
                if (taken < count)
                {
                    // The members before it move up one place, in order.
                    std::copy_backward(left + first, left + taken, left + taken + 1);
                    ++first;
                }
                for (int i = first; i < count; ++i)
                {
                    TestAndResolve(*mover, *left[i]);
                }
            }
        }

        void LookAhead(const CollisionBubble& bubble, Entity& orbitBody, bool bodyIsObstacle)
        {
            for (Entity* mover : bubble.m_entities)
            {
                if (mover->GetIMovePtr() == nullptr)
                {
                    break;
                }
                const IRigidBody* rb = mover->GetIRigidBodyPtr();
                if (rb == nullptr || rb->GetLinearVelocity().GetLengthSquared() <= 1.0f ||
                    mover->GetICollidablePtr() == nullptr)
                {
                    continue;
                }
                Entity* nearest = nullptr;
                float nearestDistance = 0.0f;
                // The nearest obstacle on the path. Once one is found, only a
                // nearer one can take its place, so the path test (the pass's
                // dearest step) is skipped for the others unless it could draw
                // from the deterministic stream.
                auto consider = [&](Entity& other) {
                    if (&other == mover)
                    {
                        return;
                    }
                    if (nearest != nullptr)
                    {
                        const float distance = SurfaceDistance(*mover, other);
                        const bool isNearer = distance < nearestDistance;
                        if ((isNearer || ICollidable::MayPathTestDraw(*mover, other)) &&
                            ICollidable::IsPathBlockedBy(*mover, other) && isNearer)
                        {
                            nearest = &other;
                            nearestDistance = distance;
                        }
                    }
                    else if (ICollidable::IsPathBlockedBy(*mover, other))
                    {
                        nearest = &other;
                        nearestDistance = SurfaceDistance(*mover, other);
                    }
                };
                for (Entity* other : bubble.m_entities)
                {
                    if (other != &orbitBody)
                    {
                        consider(*other);
                    }
                }
                if (bodyIsObstacle)
                {
                    consider(orbitBody);
                }
                if (nearest != nullptr)
                {
                    ICollidable::AvoidObstacle(*nearest, *mover);
                }
            }
        }
    }

    void RunMovementStep(const EntityList& entities)
    {
        for (Entity* entity : entities)
        {
            if (IMove* move = entity->GetIMovePtr())
            {
                move->Update();
            }
        }
    }

    void RunDynamicsPass(const EntityList& entities, float dt)
    {
        for (Entity* entity : entities)
        {
            if (IShipPhysics* physics = entity->GetIShipPhysicsPtr())
            {
                physics->Update(dt);
            }
        }
    }

    void RunCollisionPass(Entity& orbitBody, bool lookAhead)
    {
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        const IParent* parent = orbitBody.GetIParentPtr();
        if (body == nullptr || parent == nullptr)
        {
            return;
        }
        CollisionBubbleListType bubbles;
        body->BuildCollisionBubbles(bubbles);
        UpdateVolumes(orbitBody);
        for (Entity* child : parent->GetChildren())
        {
            UpdateVolumes(*child);
        }
        for (const CollisionBubble& bubble : bubbles)
        {
            ResolveBubble(bubble);
        }
        if (!lookAhead)
        {
            return;
        }
        for (Entity* ship : parent->GetShips())
        {
            if (ICollidable* collidable = ship->GetICollidablePtr())
            {
                collidable->m_collided = false;
            }
        }
        const bool bodyIsObstacle =
            body->HasMesh() || (body->GetDefinition() != nullptr && body->GetDefinition()->isWormhole);
        for (const CollisionBubble& bubble : bubbles)
        {
            LookAhead(bubble, orbitBody, bodyIsObstacle);
        }
        for (Entity* ship : parent->GetShips())
        {
            const ICollidable* collidable = ship->GetICollidablePtr();
            IMove* move = ship->GetIMovePtr();
            if (collidable != nullptr && !collidable->m_collided && move != nullptr && move->IsOnCollisionSegment())
            {
                move->EndCollisionSegment();
            }
        }
    }

    void RunOrderStep(const EntityList& entities, float elapsed)
    {
        for (Entity* entity : entities)
        {
            if (IOrder* order = entity->GetIOrderPtr())
            {
                order->Update(elapsed);
            }
        }
    }

    void RunEntryVehicleStep(const EntityList& entities, int tick)
    {
        if (tick % ENTRY_VEHICLE_TICKS != 0)
        {
            return;
        }
        for (Entity* entity : entities)
        {
            if (IEntryVehicle* vehicle = entity->GetIEntryVehiclePtr())
            {
                vehicle->Update();
            }
        }
    }
}
