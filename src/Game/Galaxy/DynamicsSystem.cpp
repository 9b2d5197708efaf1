/*
 * Picks the galaxy's lists and hands them to the motion passes: the physics steps go type by type,
 * while collisions go body by body with memory loaded ahead of the walk.
 */
#include "Game/Galaxy/DynamicsSystem.h"

#include "Engine/DataStructures/StagedPrefetchWalk.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/MotionPasses.h"

#include <initializer_list>

namespace Kvar
{
    namespace
    {
        // The collision pass visits every well, most with few ships: its
        // cost there is the misses on the way to the well's lists. The
        // wells are loaded ahead, then their lists, then the lists' first
        // nodes.
        constexpr int BODY_AHEAD = 9;
        // The distances shrink by three at each stage (9, 6, 3), so a body has three steps to
        // arrive before its lists are asked for, and the lists three more before their first nodes
        // are. Keep them in falling order.
        constexpr int BODY_LISTS_AHEAD = 6;
        constexpr int BODY_NODES_AHEAD = 3;

        // Only the lists' addresses are taken here, but the body itself is read to find them, so
        // it should have been loaded by the stage before.
        void PrefetchBodyLists(const Entity& body)
        {
            if (const IParent* parent = body.GetIParentPtr())
            {
                __builtin_prefetch(&parent->GetShips());
                __builtin_prefetch(&parent->GetResourceAsteroids());
            }
            __builtin_prefetch(body.GetICollidablePtr());
        }

        // This reads the list heads to reach their first nodes, so running it before the lists
        // have arrived would cause the very misses it is meant to avoid.
        void PrefetchBodyFirstNodes(const Entity& body)
        {
            if (const IParent* parent = body.GetIParentPtr())
            {
                __builtin_prefetch(parent->GetShips().ConstBegin().GetInternalNodePtr());
                __builtin_prefetch(parent->GetResourceAsteroids().ConstBegin().GetInternalNodePtr());
            }
        }

        // The types are stepped in the order given, one whole list after another. A type whose
        // list the galaxy does not give is skipped.
        void RunDynamicsOfTypes(const Galaxy& galaxy, std::initializer_list<EntityType::Enum> types, float dt)
        {
            for (EntityType::Enum type : types)
            {
                if (const EntityList* entities = galaxy.GetEntityListOfType(type))
                {
                    MotionPasses::RunDynamicsPass(*entities, dt);
                }
            }
        }
    }

    void DynamicsSystem::UpdateShipPhysics(float dt)
    {
        RunDynamicsOfTypes(m_Galaxy,
                           {EntityType::CapitalShip, EntityType::Frigate, EntityType::StarBase, EntityType::SpaceMine},
                           dt);
    }

    void DynamicsSystem::UpdateCollisions(bool slow)
    {
        for (const EntityList* bodies : {m_Galaxy.GetPlanetEntities(), m_Galaxy.GetStarEntities()})
        {
            if (bodies != nullptr)
            {
                StagedPrefetchWalk(
                    *bodies, BODY_AHEAD, [slow](Entity* body) { MotionPasses::RunCollisionPass(*body, slow); },
                    PrefetchStage{BODY_LISTS_AHEAD, &PrefetchBodyLists},
                    PrefetchStage{BODY_NODES_AHEAD, &PrefetchBodyFirstNodes});
            }
        }
    }

    void DynamicsSystem::UpdateSmallShipPhysics(float dt)
    {
        RunDynamicsOfTypes(m_Galaxy, {EntityType::Fighter, EntityType::EntryVehicle}, dt);
    }
}
