#include "Game/Galaxy/DynamicsSystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/MotionPasses.h"

#include <initializer_list>

namespace Kvar
{
    namespace
    {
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
                for (Entity* body : *bodies)
                {
                    MotionPasses::RunCollisionPass(*body, slow);
                }
            }
        }
    }

    void DynamicsSystem::UpdateSmallShipPhysics(float dt)
    {
        RunDynamicsOfTypes(m_Galaxy, {EntityType::Fighter, EntityType::EntryVehicle}, dt);
    }
}
