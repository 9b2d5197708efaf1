/*
 * Hashes entities and containers by address into one open-addressed table with linear probing. A
 * slot counts as taken only while its stamp equals m_Stamp, and an entity's slot heads a chain of
 * its containers through m_Entries, newest first.
 */
#include "Game/Entity/Support/PipCloudNotes.h"

#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    void PipCloudNotes::Clear()
    {
        m_Size = 0;
        m_Entries.clear();
        m_pLastContainer = nullptr;
        if (++m_Stamp == 0)
        {
            // After 2^32 refills the old stamps could come back: forget them.
            for (Slot& slot : m_Slots)
            {
                slot.stamp = 0;
            }
            m_Stamp = 1;
        }
    }

    void PipCloudNotes::Note(const Entity& entity, PipCloudContainer& container)
    {
        if (m_pLastContainer != &container)
        {
            Take(&container);
            m_pLastContainer = &container;
        }
        // Taken after the container's slot, because Take may grow the table and would leave an
        // earlier slot reference dangling.
        Slot& slot = Take(&entity);
        // Noting A twice keeps one entry, number 0; noting B next adds entry 1, whose next is 0.
        if (slot.first != -1 && m_Entries[std::size_t(slot.first)].container == &container)
        {
            return;
        }
        m_Entries.push_back(Entry{&container, slot.first});
        slot.first = int(m_Entries.size()) - 1;
    }

    bool PipCloudNotes::IsNoted(const PipCloudContainer& container) const
    {
        return !m_Slots.empty() && m_Slots[Find(&container)].stamp == m_Stamp;
    }

    std::size_t PipCloudNotes::Find(const void* key) const
    {
        // The mask needs a power of two, which Grow keeps: 64, 128, 256. The probe ends because
        // Take leaves at least half the slots free.
        const std::size_t mask = m_Slots.size() - 1;
        std::size_t index = HomeSlotOfAddress(key, m_Slots.size());
        while (m_Slots[index].stamp == m_Stamp && m_Slots[index].key != key)
        {
            index = (index + 1) & mask;
        }
        return index;
    }

    PipCloudNotes::Slot& PipCloudNotes::Take(const void* key)
    {
        // With 32 of 64 slots taken, 2 * 33 exceeds 64 and the table doubles.
        if (2 * (m_Size + 1) > m_Slots.size())
        {
            Grow();
        }
        Slot& slot = m_Slots[Find(key)];
        if (slot.stamp != m_Stamp)
        {
            slot.key = key;
            slot.stamp = m_Stamp;
            slot.first = -1;
            ++m_Size;
        }
        return slot;
    }

    void PipCloudNotes::Grow()
    {
        std::vector<Slot> old;
        old.swap(m_Slots);
        const uint32_t stamp = m_Stamp;
        m_Slots.assign(old.empty() ? std::size_t(64) : 2 * old.size(), Slot());
        // Fresh slots carry stamp 0, so 1 marks them all free. m_Size stays, since exactly the
        // live keys move over.
        m_Stamp = 1;
        for (const Slot& slot : old)
        {
            if (slot.stamp == stamp)
            {
                Slot& moved = m_Slots[Find(slot.key)];
                moved = slot;
                moved.stamp = m_Stamp;
            }
        }
    }
}
