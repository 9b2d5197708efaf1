#include "Game/Galaxy/BuffSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"

namespace Kvar
{
    namespace
    {
        void EraseEveryListedContainer(EntityList& list, const Entity* container)
        {
            EntityList::Iterator i = list.Begin();
            while (i != list.End())
            {
                if (*i == container)
                {
                    i = list.Erase(i);
                }
                else
                {
                    ++i;
                }
            }
        }
    }

    BuffSystem::~BuffSystem()
    {
        VerifyText(m_buffContainers.Size() == 0, u"m_buffContainers.Size() == 0");
        VerifyText(buffContainersWithAddedBuffs.Size() == 0, u"buffContainersWithAddedBuffs.Size() == 0");
    }

    void BuffSystem::AddEntity(Entity& entity)
    {
        m_buffContainers.PushBack(entity);
    }

    void BuffSystem::RemoveEntity(Entity& entity, bool released)
    {
        if (const IBuff* buff = entity.GetIBuffPtr())
        {
            Entity* owner = buff->GetOwner();
            if (IBuffContainer* container = owner != nullptr ? owner->GetIBuffContainerPtr() : nullptr)
            {
                container->RemoveBuff(&entity);
            }
        }
        if (entity.GetIBuffContainerPtr() != nullptr || entity.GetICannonShellPtr() != nullptr)
        {
            for (Entity* container : m_buffContainers)
            {
                container->GetIBuffContainerPtr()->OnEntityReleased(&entity);
            }
        }
        if (released && entity.GetIBuffContainerPtr() != nullptr)
        {
            m_buffContainers.Erase(entity);
            // A buff applied during the release flush lists its container
            // after the last merge; the container must not outlive its entry.
            if (!VerifyText(buffContainersWithAddedBuffs.Size() == 0, u"buffContainersWithAddedBuffs.Size() == 0"))
            {
                EraseEveryListedContainer(buffContainersWithAddedBuffs, &entity);
            }
        }
    }

    void BuffSystem::Update(float timeStep)
    {
        for (Entity* container : m_buffContainers)
        {
            if (!IDamage::IsEntityDead(container))
            {
                container->GetIBuffContainerPtr()->Update(timeStep);
            }
        }
    }

    void BuffSystem::OnBuffAdded(Entity& buffContainer)
    {
        if (VerifyText(buffContainer.GetIBuffContainerPtr() != nullptr,
                       u"buffContainer->GetIBuffContainerPtr() != NULL"))
        {
            buffContainersWithAddedBuffs.PushBack(&buffContainer);
        }
    }

    void BuffSystem::FlushAddedBuffs()
    {
        // A container listed once per buff finds its pending list empty after its first merge.
        for (Entity* container : buffContainersWithAddedBuffs)
        {
            container->GetIBuffContainerPtr()->MergeAddedBuffs();
        }
        buffContainersWithAddedBuffs.Clear();
    }
}
