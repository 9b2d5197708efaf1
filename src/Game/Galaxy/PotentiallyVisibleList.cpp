#include "Game/Galaxy/PotentiallyVisibleList.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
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
        m_CopiedFrom = nullptr;
        m_CopiedSlots = 0;
    }

    void PotentiallyVisibleList::CopyOf(const EntityList& source)
    {
        if (!IsCopyOf(source) || !AppendNewTailOf(source))
        {
            Clear();
            Reserve(source.Size());
            for (Entity* entity : PrefetchAheadRange(source))
            {
                PushBack(*entity);
            }
        }
        // Each release leaves a hole: they go once they outnumber the
        // entities, so the array stays within twice the source's length.
        if (m_Slots.size() - size_t(m_Size) > size_t(m_Size))
        {
            Compact();
        }
        m_CopiedFrom = &source;
        m_CopiedSlots = m_Slots.size();
    }

    bool PotentiallyVisibleList::AppendNewTailOf(const EntityList& source)
    {
        Truncate(m_CopiedSlots);
        // The list has no decrement: the walk back follows the ring's links.
        using Links = EntityList::Links;
        using Node = EntityList::Node;
        const Links* end = source.ConstEnd().GetInternalNodePtr();
        const Links* first = end;
        int appended = 0;
        for (const Links* node = end->m_pPrev; node != end; node = node->m_pPrev)
        {
            if (Contains(*static_cast<const Node*>(node)->m_Value))
            {
                break;
            }
            first = node;
            ++appended;
        }
        // Every entity listed is in the source, none of the tail is listed:
        // the two counts make the whole source exactly when the copy holds.
        if (m_Size + appended != source.Size())
        {
            return false;
        }
        for (const Links* node = first; node != end; node = node->m_pNext)
        {
            PushBack(*static_cast<const Node*>(node)->m_Value);
        }
        return true;
    }

    void PotentiallyVisibleList::Truncate(size_t count)
    {
        for (size_t slot = count; slot < m_Slots.size(); ++slot)
        {
            if (m_Slots[slot] != nullptr)
            {
                --m_Size;
            }
        }
        m_Slots.resize(std::min(count, m_Slots.size()));
    }

    void PotentiallyVisibleList::Reserve(int count)
    {
        m_Slots.reserve(std::min(size_t(std::max(count, 0)), size_t(Entity::POTENTIALLY_VISIBLE_SLOT_COUNT)));
    }

    void PotentiallyVisibleList::Compact()
    {
        // The entities before the first hole keep their slots; each one
        // after it is written, a few ahead loaded for the write.
        constexpr size_t AHEAD = 8;
        const size_t count = m_Slots.size();
        size_t kept = size_t(std::find(m_Slots.begin(), m_Slots.end(), nullptr) - m_Slots.begin());
        size_t copiedKept = std::min(kept, m_CopiedSlots);
        for (size_t slot = kept; slot < count; ++slot)
        {
            if (slot + AHEAD < count && m_Slots[slot + AHEAD] != nullptr)
            {
                __builtin_prefetch(m_Slots[slot + AHEAD], 1);
            }
            if (Entity* entity = m_Slots[slot])
            {
                entity->SetPotentiallyVisibleSlot(uint32_t(kept));
                m_Slots[kept++] = entity;
                copiedKept += slot < m_CopiedSlots ? 1 : 0;
            }
        }
        m_Slots.resize(kept);
        m_CopiedSlots = copiedKept;
    }
}
