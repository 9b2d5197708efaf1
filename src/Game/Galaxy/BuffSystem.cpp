#include "Game/Galaxy/BuffSystem.h"

#include "Engine/DataStructures/PrefetchLines.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"

#include <algorithm>
#include <iterator>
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

        template <class Entry>
        bool IsBefore(const Entry& a, const Entry& b)
        {
            return a.order < b.order;
        }

        template <class Entry>
        bool IsSameContainer(const Entry& a, const Entry& b)
        {
            return a.order == b.order;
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
        // Registered again, or read, with its buffs.
        const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
        if (buffs != nullptr && !buffs->GetBuffs().IsEmpty())
        {
            NoteMayCarryBuffs(entity);
        }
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
            if (!m_Buffed.empty())
            {
                const Buffed key{m_buffContainers.GetOrder(&entity), nullptr, nullptr, nullptr};
                const auto found = std::lower_bound(m_Buffed.begin(), m_Buffed.end(), key, &IsBefore<Buffed>);
                if (found != m_Buffed.end() && found->order == key.order)
                {
                    found->container = nullptr;
                    found->buffs = nullptr;
                    found->damage = nullptr;
                    m_BuffedHasGaps = true;
                }
            }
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
        SortInNotedContainers();
        // An empty list updates nothing, dead or alive, and no container's
        // update fills another's list (applied buffs wait for the flush),
        // so a container found empty leaves until a merge enters it again.
        // The containers lie apart in memory, and each update reads a chain
        // of them: the container's buff list, the list's first node, that
        // buff's entity and its buff part. The hints follow the chain in
        // stages a few entries apart, each stage reading only lines the one
        // before loaded, so several containers' misses are under way at once.
        constexpr size_t LIST_AHEAD = 12;
        constexpr size_t NODE_AHEAD = 8;
        constexpr size_t BUFF_AHEAD = 5;
        constexpr size_t PART_AHEAD = 2;
        const size_t count = m_Buffed.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (i + LIST_AHEAD < count && m_Buffed[i + LIST_AHEAD].container != nullptr)
            {
                const Buffed& ahead = m_Buffed[i + LIST_AHEAD];
                __builtin_prefetch(ahead.container);
                ahead.buffs->PrefetchBuffList();
                if (ahead.damage != nullptr)
                {
                    ahead.damage->PrefetchDeathState();
                }
            }
            if (i + NODE_AHEAD < count && m_Buffed[i + NODE_AHEAD].container != nullptr)
            {
                m_Buffed[i + NODE_AHEAD].buffs->PrefetchFirstBuffNode();
            }
            if (i + BUFF_AHEAD < count && m_Buffed[i + BUFF_AHEAD].container != nullptr)
            {
                __builtin_prefetch(m_Buffed[i + BUFF_AHEAD].buffs->GetFirstBuffForHint());
            }
            if (i + PART_AHEAD < count && m_Buffed[i + PART_AHEAD].container != nullptr)
            {
                const Entity* buff = m_Buffed[i + PART_AHEAD].buffs->GetFirstBuffForHint();
                if (const IBuff* part = buff != nullptr ? buff->GetIBuffPtr() : nullptr)
                {
                    PrefetchObject(*part);
                }
            }
            Buffed& entry = m_Buffed[i];
            if (entry.container == nullptr)
            {
                continue;
            }
            if (entry.buffs->GetBuffs().IsEmpty())
            {
                entry.container = nullptr;
                m_BuffedHasGaps = true;
            }
            else if (entry.damage == nullptr || !entry.damage->IsDead())
            {
                entry.buffs->Update(timeStep);
            }
        }
    }

    void BuffSystem::NoteMayCarryBuffs(Entity& container) { m_Noted.push_back(&container); }

    void BuffSystem::SortInNotedOutsideTick()
    {
        // Each merge copies the whole list: taken only once the noted
        // containers are a fair share of it, the merges of many flushes cost
        // a constant times the containers noted, not their product.
        if (!m_Noted.empty() && m_Noted.size() * 4 >= m_Buffed.size())
        {
            SortInNotedContainers();
        }
    }

    void BuffSystem::SortInNotedContainers()
    {
        if (m_BuffedHasGaps)
        {
            std::erase_if(m_Buffed, [](const Buffed& entry) { return entry.container == nullptr; });
            m_BuffedHasGaps = false;
        }
        if (m_Noted.empty())
        {
            return;
        }
        // A noted address that no longer lists has been released; one that
        // lists again is a new container at that address, entered to no
        // harm (an empty list is passed over).
        // A set-up notes thousands of containers, scattered over the heap:
        // each one's index slot and first line are asked for a few entries
        // ahead, so that several misses are under way at once.
        constexpr size_t NOTED_AHEAD = 8;
        m_NotedInOrder.clear();
        m_NotedInOrder.reserve(m_Noted.size());
        const size_t noted = m_Noted.size();
        for (size_t i = 0; i < noted; ++i)
        {
            if (i + NOTED_AHEAD < noted)
            {
                __builtin_prefetch(m_Noted[i + NOTED_AHEAD]);
                m_buffContainers.Prefetch(*m_Noted[i + NOTED_AHEAD]);
            }
            Entity* container = m_Noted[i];
            const uint64_t order = m_buffContainers.GetOrder(container);
            if (order != 0)
            {
                m_NotedInOrder.push_back(
                    {order, container, container->GetIBuffContainerPtr(), container->GetIDamagePtr()});
            }
        }
        m_Noted.clear();
        std::sort(m_NotedInOrder.begin(), m_NotedInOrder.end(), &IsBefore<Buffed>);
        if (m_Buffed.empty())
        {
            // The first step after a set-up: the noted containers are the
            // whole list, and a merge would copy them into fresh pages.
            m_NotedInOrder.erase(std::unique(m_NotedInOrder.begin(), m_NotedInOrder.end(), &IsSameContainer<Buffed>),
                                 m_NotedInOrder.end());
            m_Buffed.swap(m_NotedInOrder);
            return;
        }
        m_Merged.clear();
        m_Merged.reserve(m_Buffed.size() + m_NotedInOrder.size());
        std::merge(m_Buffed.begin(), m_Buffed.end(), m_NotedInOrder.begin(), m_NotedInOrder.end(),
                   std::back_inserter(m_Merged), &IsBefore<Buffed>);
        m_Merged.erase(std::unique(m_Merged.begin(), m_Merged.end(), &IsSameContainer<Buffed>), m_Merged.end());
        m_Buffed.swap(m_Merged);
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
            const bool wasEmpty = buffs->GetBuffs().IsEmpty();
            for (Entity* buff : buffs->GetAddedBuffs())
            {
                ListHeldEntities(*buff);
            }
            buffs->MergeAddedBuffs();
            if (wasEmpty && !buffs->GetBuffs().IsEmpty())
            {
                NoteMayCarryBuffs(*container);
            }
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
            if (!buffs->GetBuffs().IsEmpty())
            {
                NoteMayCarryBuffs(container);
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
                ListOfHeld(*entity).push_back(&buff);
            }
        }
    }

    std::vector<Entity*>& BuffSystem::ListOfHeld(const Entity& entity)
    {
        bool isNew = false;
        std::vector<Entity*>& buffs = m_BuffsHolding.Insert(&entity, &isNew);
        if (isNew && !m_SpareHolderLists.empty())
        {
            buffs = std::move(m_SpareHolderLists.back());
            m_SpareHolderLists.pop_back();
        }
        return buffs;
    }

    void BuffSystem::KeepSpare(std::vector<Entity*>&& list)
    {
        if (list.capacity() != 0)
        {
            list.clear();
            m_SpareHolderLists.push_back(std::move(list));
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
                std::vector<Entity*> emptied;
                m_BuffsHolding.Erase(entity, &emptied);
                KeepSpare(std::move(emptied));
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
        if (!released && !m_SpareHolderLists.empty())
        {
            kept = std::move(m_SpareHolderLists.back());
            m_SpareHolderLists.pop_back();
        }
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
        else
        {
            KeepSpare(std::move(kept));
        }
        KeepSpare(std::move(holders));
    }
}
