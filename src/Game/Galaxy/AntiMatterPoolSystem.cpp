#include "Game/Galaxy/AntiMatterPoolSystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IDamage.h"

namespace Kvar
{
    void AntiMatterPoolSystem::AddEntity(Entity& entity)
    {
        const IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr();
        if (pool != nullptr && pool->GetMaxAntiMatter(entity.GetGalaxy()) > 0.0f && !IDamage::IsEntityDead(&entity))
        {
            m_AntiMatterPoolList.PushBack(entity);
        }
    }

    void AntiMatterPoolSystem::RemoveEntity(Entity& entity)
    {
        // Any pool, not only one whose maximum is still above 0: a maximum
        // that fell since the entity was listed must not leave it behind.
        if (entity.GetIAntiMatterPoolPtr() != nullptr)
        {
            m_AntiMatterPoolList.Erase(entity);
        }
    }

    void AntiMatterPoolSystem::Update(float timeStep)
    {
        for (Entity* entity : m_AntiMatterPoolList)
        {
            entity->GetIAntiMatterPoolPtr()->Update(timeStep);
        }
    }
}
