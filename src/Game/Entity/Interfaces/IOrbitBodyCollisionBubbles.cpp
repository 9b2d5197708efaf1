#include "Game/Entity/Interfaces/IOrbitBody.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"

namespace Kvar
{
    namespace
    {
        constexpr float THIRTY_DEGREES = 0.5235988f;
        constexpr float MIN_BUBBLE_RADIUS = 200.0f;
        constexpr float MAX_BUBBLE_RADIUS = 2000.0f;

        // The entity's sphere, refreshed from its basis.
        const ISpatial::BoundingSphere& SphereOf(Entity& entity)
        {
            return entity.GetISpatialPtr()->RefreshBoundingSphere();
        }

        bool Touches(const ISpatial::BoundingSphere& sphere, const CollisionBubble& bubble)
        {
            const float reach = sphere.radius + bubble.m_radius;
            return sphere.centre.GetVectorTo(bubble.m_centre).GetLengthSquared() <= reach * reach;
        }
    }

    bool IOrbitBody::IsOutsideAllBubbles(const CollisionBubbleListType& bubbles, Entity& entity)
    {
        const ISpatial::BoundingSphere& sphere = SphereOf(entity);
        for (const CollisionBubble& bubble : bubbles)
        {
            if (Touches(sphere, bubble))
            {
                return false;
            }
        }
        return true;
    }

    bool IOrbitBody::AddToIntersectingBubbles(CollisionBubbleListType& bubbles, Entity& entity)
    {
        const ISpatial::BoundingSphere& sphere = SphereOf(entity);
        bool added = false;
        for (CollisionBubble& bubble : bubbles)
        {
            if (Touches(sphere, bubble))
            {
                bubble.m_entities.PushBack(&entity);
                added = true;
            }
        }
        return added;
    }

    void IOrbitBody::AddEntitiesToBubbles(CollisionBubbleListType& bubbles, const EntityList& list)
    {
        for (Entity* entity : list)
        {
            if (entity != nullptr && entity->GetISpatialPtr() != nullptr)
            {
                AddToIntersectingBubbles(bubbles, *entity);
            }
        }
    }

    bool IOrbitBody::CreateCollisionBubble(CollisionBubbleListType& bubbles, Entity& ship)
    {
        if (!ICollidable::IsMoving(ship) || !IsOutsideAllBubbles(bubbles, ship))
        {
            return false;
        }
        const IRigidBody* rb = ship.GetIRigidBodyPtr();
        const Vector3 v = rb != nullptr ? rb->GetLinearVelocity() : Vector3();
        const float s = v.GetLength();
        // A ship that counts as moving without a velocity (a star base at
        // rest) has no course: its bubble is centred on it.
        const Vector3 d = s > 0.0f ? v / s : Vector3();
        const IShipPhysics* physics = ship.GetIShipPhysicsPtr();
        const float t = physics != nullptr ? physics->GetTimeToTurn(THIRTY_DEGREES) : 0.0f;
        const ISpatial::BoundingSphere& sphere = ship.GetISpatialPtr()->GetCachedBoundingSphere();
        const float r = sphere.radius;
        const float upper = r > MAX_BUBBLE_RADIUS ? r + MAX_BUBBLE_RADIUS : MAX_BUBBLE_RADIUS;
        float lower = MIN_BUBBLE_RADIUS;
        const IMove* move = ship.GetIMovePtr();
        if (move != nullptr && move->IsOnCollisionSegment())
        {
            const Entity* obstacle = move->GetFirstMoveSegment()->m_collisionTarget;
            const ISpatial* obstacleSpatial = obstacle != nullptr ? obstacle->GetISpatialPtr() : nullptr;
            const float distance = obstacle == &ship || obstacleSpatial == nullptr
                                       ? 0.0f
                                       : sphere.centre.GetVectorTo(obstacleSpatial->GetPosition()).GetLength();
            lower = Math::Min(Math::Max(distance, MIN_BUBBLE_RADIUS), upper);
        }
        // A turn time that does not fit a float (no turn limit) gives the
        // largest bubble rather than an infinite one.
        const float reach = r + t * s;
        const float length = Math::Clamp(Math::IsFinite(reach) ? reach : upper, lower, upper);
        CollisionBubble& bubble = bubbles.PushBack();
        bubble.m_entities.PushBack(&ship);
        bubble.m_centre = sphere.centre + d * (length - r);
        bubble.m_radius = length;
        return true;
    }

    void IOrbitBody::BuildCollisionBubbles(CollisionBubbleListType& bubbles) const
    {
        Verify(bubbles.Size() == 0);
        const IParent* parent = m_pOwnerEntity->GetIParentPtr();
        if (parent == nullptr)
        {
            return;
        }
        const int earlier = bubbles.Size();
        const EntityList& ships = parent->GetShips();
        for (Entity* ship : ships)
        {
            if (ship != nullptr && ship->GetISpatialPtr() != nullptr)
            {
                CreateCollisionBubble(bubbles, *ship);
            }
        }
        // Then the ships that opened no bubble join those they touch, in
        // their order. Bubbles open in the ships' order, each with its ship
        // first, so walking both lists together tells the openers apart
        // without a list of the others.
        auto opened = bubbles.begin();
        for (int i = 0; i < earlier; ++i)
        {
            ++opened;
        }
        for (Entity* ship : ships)
        {
            if (ship == nullptr || ship->GetISpatialPtr() == nullptr)
            {
                continue;
            }
            if (opened != bubbles.end() && *opened->m_entities.begin() == ship)
            {
                ++opened;
                continue;
            }
            AddToIntersectingBubbles(bubbles, *ship);
        }
        AddEntitiesToBubbles(bubbles, parent->GetPlanetModules());
        AddEntitiesToBubbles(bubbles, parent->GetResourceAsteroids());
        if (HasMesh() || (m_pDefinition != nullptr && m_pDefinition->isWormhole))
        {
            AddToIntersectingBubbles(bubbles, *m_pOwnerEntity);
        }
    }
}
