#include "Game/Galaxy/MotionPasses.h"

#include "Engine/DataStructures/PrefetchLines.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/CollisionBubble.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/PlayerMassFactors.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>

namespace Kvar::MotionPasses
{
    namespace
    {
        // How many units ahead each stage of the dynamics pass's hints runs.
        // A fighter's step also asks its carrier, four loads down a chain
        // (the squad, its owner field, the carrier, the carrier's drive),
        // one stage each. The links stage stays two units behind the parts
        // it reads: one unit behind, it waited on them (a ship's step is
        // short when it only stops), which made the ships' passes slower.
        constexpr int ENTITY_AHEAD = 12;
        constexpr int PARTS_AHEAD = 8;
        constexpr int LINKS_AHEAD = 6;
        constexpr int SQUAD_AHEAD = 4;
        constexpr int CARRIER_AHEAD = 2;
        constexpr int DRIVE_AHEAD = 1;
        constexpr int DYNAMICS_RING = 16;
        static_assert(ENTITY_AHEAD < DYNAMICS_RING);

        // A unit of the look-ahead and what its stages found on the way: the
        // squad and carrier are set only for a fighter whose squad differs
        // from the unit's before it (the fighters of one squad follow one
        // another, and the first brings the carrier's lines in for the rest).
        struct AheadUnit
        {
            Entity* entity;
            Entity* squad;
            Entity* carrier;
        };

        // The parts of a unit its physics step reads, found through the
        // entity's first line (loaded by the stage before): only their
        // addresses are taken here, none of them is read.
        void PrefetchStepParts(const Entity& entity)
        {
            const IShipPhysics* physics = entity.GetIShipPhysicsPtr();
            if (physics == nullptr)
            {
                return;
            }
            physics->PrefetchStepHead();
            if (const IRigidBody* rigidBody = entity.GetIRigidBodyPtr())
            {
                PrefetchObject(*rigidBody);
            }
            if (const IBuffContainer* buffs = entity.GetIBuffContainerPtr())
            {
                buffs->PrefetchPhysicsReads(entity.HasMotionBuffModifiers());
            }
            // A ship's jump drive steps first.
            __builtin_prefetch(entity.GetIHyperspacePtr());
            if (const IDamage* damage = entity.GetIDamagePtr())
            {
                damage->PrefetchDeathState();
            }
            if (const IFighter* fighter = entity.GetIFighterPtr())
            {
                fighter->PrefetchSquadLink();
            }
            __builtin_prefetch(entity.GetIPlayerOwnedPtr());
            __builtin_prefetch(entity.GetISpatialModificationPtr());
        }

        // What the parts point to: the basis and a fighter's squad, and the
        // steering state and child part of a unit still steering. The squad
        // is kept for the carrier's stages when it is not the one before.
        void PrefetchStepLinks(AheadUnit& unit, const Entity* squadBefore)
        {
            unit.squad = nullptr;
            unit.carrier = nullptr;
            Entity& entity = *unit.entity;
            const IShipPhysics* physics = entity.GetIShipPhysicsPtr();
            if (physics == nullptr)
            {
                return;
            }
            // Most units wait with their goal done: their step reads only
            // the state's head, and neither the rest of the state nor the
            // child part (the well, for the limits a steering step reads):
            // those lines would be memory moved for nothing. The well itself,
            // one of a few hundred, is left to the step.
            if (physics->PrefetchSteeringState())
            {
                __builtin_prefetch(entity.GetIChildPtr());
            }
            if (ISpatialModification* modification = entity.GetISpatialModificationPtr())
            {
                PrefetchObject(modification->GetModifiableBasis());
            }
            if (const IFighter* fighter = entity.GetIFighterPtr())
            {
                Entity* squad = fighter->GetSquad();
                __builtin_prefetch(squad);
                if (squad != squadBefore)
                {
                    unit.squad = squad;
                }
            }
        }

        void PrefetchSquadOwners(const AheadUnit& unit)
        {
            if (unit.squad == nullptr)
            {
                return;
            }
            if (const ISquad* squad = unit.squad->GetISquadPtr())
            {
                squad->PrefetchOwners();
            }
        }

        // The carrier as IFighter::GetSquadOwner finds it.
        void PrefetchCarrier(AheadUnit& unit)
        {
            const ISquad* squad = unit.squad != nullptr ? unit.squad->GetISquadPtr() : nullptr;
            if (squad == nullptr)
            {
                return;
            }
            unit.carrier = squad->GetOwner() != nullptr ? squad->GetOwner() : squad->GetIllusionOwner();
            __builtin_prefetch(unit.carrier);
        }

        // The carrier's drive state (whether its fighters ride in it) and
        // its spatial side (its basis gives the up its fighters hold to;
        // that last link is left to the step, which asks it less often).
        void PrefetchCarrierReads(const AheadUnit& unit)
        {
            if (unit.carrier == nullptr)
            {
                return;
            }
            if (const IHyperspace* drive = unit.carrier->GetIHyperspacePtr())
            {
                drive->PrefetchState();
            }
            __builtin_prefetch(unit.carrier->GetISpatialPtr());
        }

        // Beside the body's, the pass reads the volumes of the members of
        // its bubbles alone: the boxes of those that share a bubble
        // (TestCollision) and, when it looks ahead, every member's volumes
        // (a mover alone in its bubble still looks ahead at the body). So a
        // well's other children, most of them fighters and mines, are not
        // visited. Only live children are refreshed, as a walk over the
        // children would: the members that have a move are the well's ships,
        // live children all; the others (modules, asteroids) are looked up.
        // Every refresh comes before the resolution moves anything, as at
        // the pass's start; a member of several bubbles (a crowded well's
        // ships are members of many) is refreshed at its first, marked
        // until the refreshes end.
        void UpdateMemberVolumes(const CollisionBubbleListType& bubbles, Entity& orbitBody, IParent& parent,
                                 bool lookAhead)
        {
            if (ICollidable* collidable = orbitBody.GetICollidablePtr())
            {
                collidable->UpdateCollisionVolumes();
            }
            const int sharing = lookAhead ? 1 : 2;
            for (const CollisionBubble& bubble : bubbles)
            {
                if (bubble.m_entities.Size() < sharing)
                {
                    continue;
                }
                for (Entity* member : bubble.m_entities)
                {
                    ICollidable* collidable = member->GetICollidablePtr();
                    if (collidable == nullptr || collidable->m_isRefreshed || member == &orbitBody ||
                        (member->GetIMovePtr() == nullptr && !parent.HasChild(*member)))
                    {
                        continue;
                    }
                    if (lookAhead)
                    {
                        collidable->UpdateCollisionVolumes();
                    }
                    else
                    {
                        collidable->UpdateCollisionBox();
                    }
                    collidable->m_isRefreshed = true;
                }
            }
            for (const CollisionBubble& bubble : bubbles)
            {
                if (bubble.m_entities.Size() < sharing)
                {
                    continue;
                }
                for (Entity* member : bubble.m_entities)
                {
                    if (ICollidable* collidable = member->GetICollidablePtr())
                    {
                        collidable->m_isRefreshed = false;
                    }
                }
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
        // the array then only starts one further on. Each member's spatial
        // side and radius are read once (a push moves an entity but changes
        // neither), so that the spheres' test, which parts most pairs,
        // needs no look-up of the pair's interfaces.
        constexpr int STACKED_MEMBERS = 256;

        struct ResolvingMember
        {
            Entity* entity;
            const ISpatial* spatial;
            float radius;
        };

        ResolvingMember ReadResolvingMember(Entity* entity)
        {
            const ISpatial* spatial = entity->GetISpatialPtr();
            return ResolvingMember{entity, spatial, spatial != nullptr ? spatial->GetRadius() : 0.0f};
        }

        void ResolveBubble(const CollisionBubble& bubble)
        {
            const int count = bubble.m_entities.Size();
            if (count > STACKED_MEMBERS)
            {
                ResolveBubbleThroughCopy(bubble);
                return;
            }
            ResolvingMember left[STACKED_MEMBERS];
            int filled = 0;
            for (Entity* member : bubble.m_entities)
            {
                left[filled++] = ReadResolvingMember(member);
            }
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
                while (taken < count && left[taken].entity != mover)
                {
                    ++taken;
                }
                const ResolvingMember self = taken < count ? left[taken] : ReadResolvingMember(mover);
                if (taken < count)
                {
                    // The members before it move up one place, in order.
                    std::copy_backward(left + first, left + taken, left + taken + 1);
                    ++first;
                }
                for (int i = first; i < count; ++i)
                {
                    const ResolvingMember& other = left[i];
                    if (self.spatial != nullptr && other.spatial != nullptr &&
                        ICollidable::AreSpheresApart(self.spatial->GetPosition(), self.radius,
                                                     other.spatial->GetPosition(), other.radius))
                    {
                        continue;
                    }
                    TestAndResolve(*mover, *other.entity);
                }
            }
        }

        // The nearest obstacle on one mover's path among those it is shown.
        // Once one is found only a nearer one can take its place, so the
        // volume test (the pass's dearest step) is skipped for the others
        // unless it could draw from the deterministic stream.
        class NearestObstacle
        {
        public:
            NearestObstacle(const Entity& mover, const ICollidable& collidable, const ISpatial& spatial)
                : m_mover(mover), m_collidable(collidable), m_position(spatial.GetPosition()), m_radius(spatial.GetRadius())
            {
            }

            // The index names the obstacle to the caller.
            void Consider(const ICollidable::PathObstacle& other, int index)
            {
                // The sphere test comes first: it parts most pairs and, like
                // the collide check (a chain of look-ups, asked last), never
                // draws, so their order is free.
                if (other.entity == &m_mover || other.collidable == nullptr || !m_collidable.IsPathSphereReaching(other))
                {
                    return;
                }
                if (m_found)
                {
                    const float distance = SurfaceDistance(other);
                    const bool isNearer = distance < m_nearestDistance;
                    if ((isNearer || m_collidable.MayPathVolumeTestDraw(m_position, other)) &&
                        m_collidable.CanCollideWith(other.entity) &&
                        m_collidable.IsPathVolumeBlocked(m_position, other) && isNearer)
                    {
                        m_nearest = index;
                        m_nearestDistance = distance;
                    }
                }
                else if (m_collidable.CanCollideWith(other.entity) && m_collidable.IsPathVolumeBlocked(m_position, other))
                {
                    m_found = true;
                    m_nearest = index;
                    m_nearestDistance = SurfaceDistance(other);
                }
            }

            bool HasNearest() const { return m_found; }
            int GetNearest() const { return m_nearest; }

        private:
            float SurfaceDistance(const ICollidable::PathObstacle& other) const
            {
                return m_position.GetVectorTo(*other.position).GetLength() - m_radius - other.radius;
            }

            const Entity& m_mover;
            const ICollidable& m_collidable;
            const GalaxyPosition& m_position;
            float m_radius;
            bool m_found = false;
            int m_nearest = 0;
            float m_nearestDistance = 0.0f;
        };

        // The members but the orbit body, in the bubble's order, read once
        // for all its movers: held on the stack up to STACKED_MEMBERS, and
        // past that read again for each mover.
        class LookAheadMembers
        {
        public:
            LookAheadMembers(const CollisionBubble& bubble, const Entity& orbitBody)
                : m_bubble(bubble), m_orbitBody(orbitBody), m_stacked(bubble.m_entities.Size() <= STACKED_MEMBERS)
            {
                if (!m_stacked)
                {
                    return;
                }
                for (Entity* member : bubble.m_entities)
                {
                    if (member != &orbitBody)
                    {
                        m_entities[m_count] = member;
                        m_obstacles[m_count] = ICollidable::ReadPathObstacle(*member);
                        ++m_count;
                    }
                }
            }

            void ShowTo(NearestObstacle& nearest) const
            {
                if (m_stacked)
                {
                    for (int i = 0; i < m_count; ++i)
                    {
                        nearest.Consider(m_obstacles[i], i);
                    }
                    return;
                }
                int index = 0;
                for (Entity* member : m_bubble.m_entities)
                {
                    if (member != &m_orbitBody)
                    {
                        nearest.Consider(ICollidable::ReadPathObstacle(*member), index);
                    }
                    ++index;
                }
            }

            Entity* GetEntity(int index) const
            {
                if (m_stacked)
                {
                    return m_entities[index];
                }
                auto it = m_bubble.m_entities.begin();
                for (int i = 0; i < index; ++i)
                {
                    ++it;
                }
                return *it;
            }

        private:
            const CollisionBubble& m_bubble;
            const Entity& m_orbitBody;
            const bool m_stacked;
            int m_count = 0;
            Entity* m_entities[STACKED_MEMBERS];
            ICollidable::PathObstacle m_obstacles[STACKED_MEMBERS];
        };

        void LookAhead(const CollisionBubble& bubble, Entity& orbitBody, bool bodyIsObstacle)
        {
            const LookAheadMembers members(bubble, orbitBody);
            const ICollidable::PathObstacle body = ICollidable::ReadPathObstacle(orbitBody);
            constexpr int BODY = -1;
            for (Entity* mover : bubble.m_entities)
            {
                if (mover->GetIMovePtr() == nullptr)
                {
                    break;
                }
                const IRigidBody* rb = mover->GetIRigidBodyPtr();
                const ICollidable* collidable = mover->GetICollidablePtr();
                if (rb == nullptr || rb->GetLinearVelocity().GetLengthSquared() <= 1.0f || collidable == nullptr)
                {
                    continue;
                }
                NearestObstacle nearest(*mover, *collidable, *mover->GetISpatialPtr());
                members.ShowTo(nearest);
                if (bodyIsObstacle)
                {
                    nearest.Consider(body, BODY);
                }
                if (nearest.HasNearest())
                {
                    const int found = nearest.GetNearest();
                    ICollidable::AvoidObstacle(found == BODY ? orbitBody : *members.GetEntity(found), *mover);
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
        // Tens of thousands of units, each one large object scattered over
        // the heap with the parts a step reads on a dozen lines: the walk
        // loads them in stages ahead (the entity, then its parts, then what
        // the parts point to, then a fighter's carrier), each behind the
        // pointer it follows, rather than waiting for every miss in turn.
        // The step neither adds nor releases entities (the galaxy's flushes
        // do), so the units ahead are the ones the list still holds when
        // their turn comes, and the squads and carriers found ahead still
        // exist (a step that changed them only wastes a hint). The players'
        // mass factors are looked up once for the pass.
        using Links = EntityList::Links;
        using Node = EntityList::Node;
        const Links* const end = entities.end().GetInternalNodePtr();
        const Links* next = entities.begin().GetInternalNodePtr();
        AheadUnit ahead[DYNAMICS_RING];
        int read = 0;
        auto readNext = [&] {
            if (next == end)
            {
                return;
            }
            Entity* entity = static_cast<const Node*>(next)->m_Value;
            ahead[read % DYNAMICS_RING] = AheadUnit{entity, nullptr, nullptr};
            __builtin_prefetch(entity);
            ++read;
            next = next->m_pNext;
            // The list's nodes lie scattered too: the next one is asked for a
            // unit's step before the walk needs it.
            __builtin_prefetch(next);
        };
        auto at = [&](int index) -> AheadUnit& { return ahead[index % DYNAMICS_RING]; };
        PlayerMassFactors massFactors;
        while (read < ENTITY_AHEAD && next != end)
        {
            readNext();
        }
        // The squad of the unit before the one the links stage reaches.
        const Entity* squadBefore = nullptr;
        for (int i = 0; i < read; ++i)
        {
            readNext();
            if (i + PARTS_AHEAD < read)
            {
                PrefetchStepParts(*at(i + PARTS_AHEAD).entity);
            }
            if (i + LINKS_AHEAD < read)
            {
                AheadUnit& unit = at(i + LINKS_AHEAD);
                PrefetchStepLinks(unit, squadBefore);
                if (unit.squad != nullptr)
                {
                    squadBefore = unit.squad;
                }
            }
            if (i + SQUAD_AHEAD < read)
            {
                PrefetchSquadOwners(at(i + SQUAD_AHEAD));
            }
            if (i + CARRIER_AHEAD < read)
            {
                PrefetchCarrier(at(i + CARRIER_AHEAD));
            }
            if (i + DRIVE_AHEAD < read)
            {
                PrefetchCarrierReads(at(i + DRIVE_AHEAD));
            }
            if (IShipPhysics* physics = at(i).entity->GetIShipPhysicsPtr())
            {
                physics->Update(dt, massFactors);
            }
        }
    }

    void RunCollisionPass(Entity& orbitBody, bool lookAhead)
    {
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        IParent* parent = orbitBody.GetIParentPtr();
        if (body == nullptr || parent == nullptr)
        {
            return;
        }
        CollisionBubbleListType bubbles;
        body->BuildCollisionBubbles(bubbles);
        UpdateMemberVolumes(bubbles, orbitBody, *parent, lookAhead);
        for (const CollisionBubble& bubble : bubbles)
        {
            ResolveBubble(bubble);
        }
        // A well without bubbles has no ship with a move segment: such a
        // ship counts as moving, so it opened a bubble or joined one. No
        // detour there can end, and the collided marks are read only after
        // a look-ahead clears every mark of its well, so the two walks over
        // the well's ships below would change nothing.
        if (!lookAhead || bubbles.Size() == 0)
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
