#include "Game/Galaxy/PotentiallyVisibleList.h"

#include "Engine/Debug/Verify.h"

#include <algorithm>
#include <cstddef>

namespace Kvar
{
    bool PotentiallyVisibleList::PushBack(Entity& entity)
    {
        if (Contains(entity))
        {
            return false;
        }
        // Only a list that lost more entities than a pool holds between two
        // passes gets here; the holes go, the order stays.
        if (m_Slots.size() >= Entity::POTENTIALLY_VISIBLE_SLOT_COUNT)
        {
            Compact();
            if (!VerifyText(m_Slots.size() < Entity::POTENTIALLY_VISIBLE_SLOT_COUNT, u"potentially-visible slot left"))
            {
                return false;
            }
        }
        entity.SetPotentiallyVisibleSlot(uint32_t(m_Slots.size()));
        m_Slots.push_back(&entity);
        ++m_Size;
        return true;
    }

    bool PotentiallyVisibleList::Erase(const Entity& entity)
    {
        if (!Contains(entity))
        {
            return false;
        }
        m_Slots[entity.GetPotentiallyVisibleSlot()] = nullptr;
        --m_Size;
        return true;
    }

    void PotentiallyVisibleList::Clear()
    {
        m_Slots.clear();
        m_Size = 0;
    }

    void PotentiallyVisibleList::Reserve(int count)
    {
        m_Slots.reserve(std::min(size_t(std::max(count, 0)), size_t(Entity::POTENTIALLY_VISIBLE_SLOT_COUNT)));
    }

    void PotentiallyVisibleList::Compact()
    {
        size_t kept = 0;
        for (Entity* entity : m_Slots)
        {
            if (entity != nullptr)
            {
                entity->SetPotentiallyVisibleSlot(uint32_t(kept));
                m_Slots[kept++] = entity;
            }
        }
        m_Slots.resize(kept);
    }
}
