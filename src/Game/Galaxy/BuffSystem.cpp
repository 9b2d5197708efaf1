#include "Game/Galaxy/BuffSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"

#include <utility>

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
        // An entity's parts are its class's: each is asked once.
        const IBuff* buff = entity.GetIBuffPtr();
        if (buff != nullptr)
        {
            Entity* owner = buff->GetOwner();
            if (IBuffContainer* container = owner != nullptr ? owner->GetIBuffContainerPtr() : nullptr)
            {
                container->RemoveBuff(&entity);
            }
        }
        if (released && buff != nullptr)
        {
            UnlistHeldEntities(entity);
        }
        const bool isContainer = entity.GetIBuffContainerPtr() != nullptr;
        if (isContainer || entity.GetICannonShellPtr() != nullptr)
        {
            DetachFromHolders(entity, released);
        }
        if (released && isContainer)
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
        // Most containers (fighters, mines) carry no buff. An empty list
        // updates nothing, dead or alive, and no container's update fills
        // another's list (applied buffs wait for the flush), so it is skipped
        // before its owner's damage is read: at 50k containers the misses on
        // that state were most of this step.
        for (Entity* container : m_buffContainers)
        {
            IBuffContainer* buffs = container->GetIBuffContainerPtr();
            if (!buffs->GetBuffs().IsEmpty() && !IDamage::IsEntityDead(container))
            {
                buffs->Update(timeStep);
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
            IBuffContainer* buffs = container->GetIBuffContainerPtr();
            for (Entity* buff : buffs->GetAddedBuffs())
            {
                ListHeldEntities(*buff);
            }
            buffs->MergeAddedBuffs();
        }
        buffContainersWithAddedBuffs.Clear();
    }

    void BuffSystem::ListLoadedBuffs(Entity& container)
    {
        if (const IBuffContainer* buffs = container.GetIBuffContainerPtr())
        {
            for (Entity* buff : buffs->GetBuffs())
            {
                ListHeldEntities(*buff);
            }
        }
    }

    void BuffSystem::ListHeldEntities(Entity& buff)
    {
        const IBuff& held = *buff.GetIBuffPtr();
        for (const Entity* entity : {held.GetFirstSpawner(), held.GetLastSpawner(), held.GetTarget()})
        {
            if (entity != nullptr)
            {
                m_BuffsHolding.Insert(entity).push_back(&buff);
            }
        }
    }

    void BuffSystem::UnlistHeldEntities(Entity& buff)
    {
        const IBuff& held = *buff.GetIBuffPtr();
        for (const Entity* entity : {held.GetFirstSpawner(), held.GetLastSpawner(), held.GetTarget()})
        {
            std::vector<Entity*>* buffs = m_BuffsHolding.Find(entity);
            if (buffs == nullptr)
            {
                continue;
            }
            std::erase(*buffs, &buff);
            if (buffs->empty())
            {
                m_BuffsHolding.Erase(entity);
            }
        }
    }

    void BuffSystem::DetachFromHolders(Entity& entity, bool released)
    {
        std::vector<Entity*>* listed = m_BuffsHolding.Find(&entity);
        if (listed == nullptr)
        {
            return;
        }
        // Taken out first, so nothing stays listed under an entity that is
        // destroyed; a buff listed twice is cut twice, to no further effect.
        std::vector<Entity*> holders = std::move(*listed);
        m_BuffsHolding.Erase(&entity);
        std::vector<Entity*> kept;
        for (Entity* buff : holders)
        {
            // Only the buffs of listed containers let go, as a walk of the
            // containers would find them; one taken off its container keeps
            // what it held.
            IBuff& held = *buff->GetIBuffPtr();
            Entity* owner = held.GetOwner();
            if (owner != nullptr && m_buffContainers.Contains(*owner))
            {
                held.DetachEntity(&entity);
            }
            else if (!released)
            {
                kept.push_back(buff);
            }
        }
        if (!kept.empty())
        {
            m_BuffsHolding.Insert(&entity) = std::move(kept);
        }
    }
}
