#include "Game/Entity/Interfaces/IOrbitBody.h"

#include "Engine/DataStructures/PrefetchLines.h"
#include "Engine/DataStructures/StagedPrefetchWalk.h"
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

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        constexpr float THIRTY_DEGREES = 0.5235988f;
        constexpr float MIN_BUBBLE_RADIUS = 200.0f;
        constexpr float MAX_BUBBLE_RADIUS = 2000.0f;

        // The stages of the build's hints over a well's ships, in ships
        // ahead of the visit: the ship, its parts, its basis.
        constexpr int SHIP_AHEAD = 12;
        constexpr int SHIP_PARTS_AHEAD = 8;
        constexpr int SHIP_BASIS_AHEAD = 4;

        // What the test of whether a ship moves and its sphere's refresh
        // read first: the spatial part, the move queue, the velocities.
        void PrefetchShipParts(const Entity& ship)
        {
            const ISpatial* spatial = ship.GetISpatialPtr();
            if (spatial == nullptr)
            {
                return;
            }
            PrefetchObject(*spatial);
            if (const IMove* move = ship.GetIMovePtr())
            {
                PrefetchObject(*move);
            }
            if (const IRigidBody* rb = ship.GetIRigidBodyPtr())
            {
                __builtin_prefetch(&rb->GetLinearVelocity());
                __builtin_prefetch(&rb->GetAngularVelocity());
            }
        }

        // The basis the sphere is refreshed from (found through the spatial part).
        void PrefetchShipBasis(const Entity& ship)
        {
            if (const ISpatial* spatial = ship.GetISpatialPtr())
            {
                PrefetchObject(spatial->GetBasis());
            }
        }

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

        // The bubbles of one build with their spheres side by side: the build
        // tests every ship against the bubbles twice (whether it opens one,
        // which it joins), and walking the bubble list cost more than the
        // test itself. The first CAPACITY bubbles are held here (a well's
        // bubbles are a few dozen); any past them are walked in the list.
        // While the bubbles and the tested sphere share one sector (nearly
        // always) the touches of LANES bubbles are worked out together; each
        // makes the plain Touches' operations in its order, so the answers
        // are the same.
        class BubbleSpheres
        {
        public:
            static constexpr int LANES = 16;
            static constexpr int CAPACITY = 256;

            explicit BubbleSpheres(CollisionBubbleListType& bubbles) : m_bubbles(bubbles), m_overflow(bubbles.end())
            {
                for (CollisionBubble& bubble : bubbles)
                {
                    Append(bubble);
                }
            }

            // After bubble was pushed at the back of the list.
            void Append(CollisionBubble& bubble)
            {
                if (m_count == CAPACITY)
                {
                    if (m_overflow == m_bubbles.end())
                    {
                        // Once a build, at most.
                        m_overflow = m_bubbles.GetIterator(m_bubbles.Size() - 1);
                    }
                    return;
                }
                const GalaxyPosition& centre = bubble.m_centre;
                const int i = m_count++;
                if (i % LANES == 0)
                {
                    ClearLanes(i);
                }
                m_sectorX[i] = centre.m_SectorIndexX;
                m_sectorY[i] = centre.m_SectorIndexY;
                m_sectorZ[i] = centre.m_SectorIndexZ;
                m_x[i] = centre.m_SectorPosition.x;
                m_y[i] = centre.m_SectorPosition.y;
                m_z[i] = centre.m_SectorPosition.z;
                m_radius[i] = bubble.m_radius;
                m_bubble[i] = &bubble;
                m_oneSector = m_oneSector && m_sectorX[i] == m_sectorX[0] && m_sectorY[i] == m_sectorY[0] &&
                              m_sectorZ[i] == m_sectorZ[0];
            }

            bool IsOutsideAll(const ISpatial::BoundingSphere& sphere) const
            {
                if (!VisitTouched(sphere, [](int) { return false; }))
                {
                    return false;
                }
                for (auto it = m_overflow; it != m_bubbles.end(); ++it)
                {
                    if (Touches(sphere, *it))
                    {
                        return false;
                    }
                }
                return true;
            }

            void AddToTouched(Entity& entity) const { AddToTouched(entity, SphereOf(entity)); }

            // With the entity's sphere refreshed already.
            void AddToTouched(Entity& entity, const ISpatial::BoundingSphere& sphere) const
            {
                VisitTouched(sphere, [&](int i) {
                    m_bubble[i]->m_entities.PushBack(&entity);
                    return true;
                });
                for (auto it = m_overflow; it != m_bubbles.end(); ++it)
                {
                    if (Touches(sphere, *it))
                    {
                        it->m_entities.PushBack(&entity);
                    }
                }
            }

        private:
            // The lanes of a block are zeroed as its first bubble comes:
            // most wells have no bubble, and the build runs for every well
            // of every collision pass.
            void ClearLanes(int first)
            {
                std::fill_n(m_x + first, LANES, 0.0f);
                std::fill_n(m_y + first, LANES, 0.0f);
                std::fill_n(m_z + first, LANES, 0.0f);
                std::fill_n(m_radius + first, LANES, 0.0f);
            }

            // visit(i) for each held bubble the sphere touches, in order,
            // until visit answers false; false then.
            template <class Visit>
            bool VisitTouched(const ISpatial::BoundingSphere& sphere, Visit&& visit) const
            {
                const GalaxyPosition& centre = sphere.centre;
                const bool sameSector = m_oneSector && m_count > 0 && centre.m_SectorIndexX == m_sectorX[0] &&
                                        centre.m_SectorIndexY == m_sectorY[0] && centre.m_SectorIndexZ == m_sectorZ[0];
                const Vector3& p = centre.m_SectorPosition;
                for (int first = 0; first < m_count; first += LANES)
                {
                    alignas(16) int touches[LANES];
                    if (sameSector)
                    {
                        // GalaxyPosition::GetVectorTo within a sector.
                        for (int k = 0; k < LANES; ++k)
                        {
                            const int i = first + k;
                            const float reach = sphere.radius + m_radius[i];
                            const float x = m_x[i] - p.x;
                            const float y = m_y[i] - p.y;
                            const float z = m_z[i] - p.z;
                            touches[k] = x * x + y * y + z * z <= reach * reach ? 1 : 0;
                        }
                    }
                    else
                    {
                        for (int k = 0; k < LANES && first + k < m_count; ++k)
                        {
                            const int i = first + k;
                            touches[k] = Touches(sphere, *m_bubble[i]) ? 1 : 0;
                        }
                    }
                    // The touched lanes as bits, visited lowest first: a
                    // ship touches few of the bubbles, and a test per lane
                    // would be a jump the processor cannot foresee.
                    const int end = Math::Min(LANES, m_count - first);
                    std::uint32_t touched = 0;
                    for (int k = 0; k < end; ++k)
                    {
                        touched |= static_cast<std::uint32_t>(touches[k]) << k;
                    }
                    for (; touched != 0; touched &= touched - 1)
                    {
                        if (!visit(first + std::countr_zero(touched)))
                        {
                            return false;
                        }
                    }
                }
                return true;
            }

            CollisionBubbleListType& m_bubbles;
            // The first bubble past the capacity, else the list's end.
            CollisionBubbleListType::Iterator m_overflow;
            // Lanes past the count in the last block are zeros, worked out
            // and not read; blocks past it are not touched.
            alignas(16) float m_x[CAPACITY];
            alignas(16) float m_y[CAPACITY];
            alignas(16) float m_z[CAPACITY];
            alignas(16) float m_radius[CAPACITY];
            int m_sectorX[CAPACITY];
            int m_sectorY[CAPACITY];
            int m_sectorZ[CAPACITY];
            CollisionBubble* m_bubble[CAPACITY];
            int m_count = 0;
            bool m_oneSector = true;
        };

        // A ship of the build's first walk and its refreshed sphere.
        struct HeldShip
        {
            Entity* ship;
            const ISpatial::BoundingSphere* sphere;
        };
        constexpr int HELD_SHIPS = 1024;

        // The bubble ahead of a moving ship outside every bubble so far.
        CollisionBubble& OpenBubble(CollisionBubbleListType& bubbles, Entity& ship)
        {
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
            return bubble;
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
        OpenBubble(bubbles, ship);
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
        // The steps of CreateCollisionBubble and AddToIntersectingBubbles,
        // with the bubbles' spheres side by side.
        BubbleSpheres spheres(bubbles);
        const EntityList& ships = parent->GetShips();
        // Every ship's sphere is refreshed in the first walk (nothing moves
        // before the second, so it is the sphere the second would refresh)
        // and held here: the second walk then reads neither the list's nodes
        // nor the ships' parts again, which were most of its misses. Ships
        // past the capacity are walked in the list as before.
        HeldShip held[HELD_SHIPS];
        int heldCount = 0;
        // The list entries walked by the time the held ships filled up.
        int heldEntries = 0;
        int walked = 0;
        StagedPrefetchWalk(
            ships, SHIP_AHEAD,
            [&](Entity* ship) {
                ++walked;
                ISpatial* spatial = ship != nullptr ? ship->GetISpatialPtr() : nullptr;
                if (spatial == nullptr)
                {
                    return;
                }
                const ISpatial::BoundingSphere& sphere = spatial->RefreshBoundingSphere();
                if (heldCount < HELD_SHIPS)
                {
                    held[heldCount++] = HeldShip{ship, &sphere};
                    heldEntries = walked;
                }
                if (ICollidable::IsMoving(*ship) && spheres.IsOutsideAll(sphere))
                {
                    spheres.Append(OpenBubble(bubbles, *ship));
                }
            },
            PrefetchStage{SHIP_PARTS_AHEAD, &PrefetchShipParts}, PrefetchStage{SHIP_BASIS_AHEAD, &PrefetchShipBasis});
        // Then the ships that opened no bubble join those they touch, in
        // their order. Bubbles open in the ships' order, each with its ship
        // first, so walking both lists together tells the openers apart
        // without a list of the others.
        auto opened = bubbles.begin();
        for (int i = 0; i < earlier; ++i)
        {
            ++opened;
        }
        auto isOpener = [&](const Entity* ship) {
            if (opened != bubbles.end() && *opened->m_entities.begin() == ship)
            {
                ++opened;
                return true;
            }
            return false;
        };
        for (int i = 0; i < heldCount; ++i)
        {
            if (!isOpener(held[i].ship))
            {
                spheres.AddToTouched(*held[i].ship, *held[i].sphere);
            }
        }
        if (walked > heldEntries)
        {
            int entry = 0;
            for (Entity* ship : ships)
            {
                if (entry++ < heldEntries || ship == nullptr || ship->GetISpatialPtr() == nullptr || isOpener(ship))
                {
                    continue;
                }
                spheres.AddToTouched(*ship);
            }
        }
        for (const EntityList* list : {&parent->GetPlanetModules(), &parent->GetResourceAsteroids()})
        {
            for (Entity* entity : *list)
            {
                if (entity != nullptr && entity->GetISpatialPtr() != nullptr)
                {
                    spheres.AddToTouched(*entity);
                }
            }
        }
        if (HasMesh() || (m_pDefinition != nullptr && m_pDefinition->isWormhole))
        {
            spheres.AddToTouched(*m_pOwnerEntity);
        }
    }
}
