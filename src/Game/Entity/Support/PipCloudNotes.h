#pragma once
// Which containers' clouds each entity joined since the last refill, so that
// an entity leaving the galaxy is taken out of those clouds alone instead of
// out of every orbit body's four.
//
// The pip cloud container system fills the orbit bodies' and the hyperspace
// node's clouds only in its refill, which empties them first; the notes start
// afresh there too. Between two refills every entity in one of those clouds
// is noted under its container, so the containers noted for an entity are the
// only ones that can hold it. A note may outlive its entry (an entity that
// already left a cloud): following it finds nothing. Clear moves a stamp on
// and keeps the storage, so a refill allocates nothing once the table has
// grown to the visible entities. Notes are looked up by key only, never
// walked as a whole: addresses decide no order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kvar
{
    class Entity;
    class PipCloudContainer;

    class PipCloudNotes
    {
    public:
        // Forgets every note (a refill starts).
        void Clear();
        // The entity joined a cloud of the container.
        void Note(const Entity& entity, PipCloudContainer& container);
        // Whether a cloud of the container may hold a noted entity.
        bool IsNoted(const PipCloudContainer& container) const;
        // Calls visit(PipCloudContainer&) once for each container noted for the entity.
        template <class Visit>
        void ForEachContainer(const Entity& entity, Visit visit) const;

    private:
        struct Slot
        {
            const void* key = nullptr;
            uint32_t stamp = 0;
            // The entity's latest entry; -1 for a container's slot.
            int first = -1;
        };
        struct Entry
        {
            PipCloudContainer* container;
            int next;
        };

        // The slot holding the key, else the free slot ending its probe run.
        std::size_t Find(const void* key) const;
        // The key's slot, taken when it was free.
        Slot& Take(const void* key);
        void Grow();

        std::vector<Slot> m_Slots;
        std::vector<Entry> m_Entries;
        std::size_t m_Size = 0;
        uint32_t m_Stamp = 1;
        // A refill fills container by container: the last one is not looked up again.
        const PipCloudContainer* m_pLastContainer = nullptr;
    };

    template <class Visit>
    void PipCloudNotes::ForEachContainer(const Entity& entity, Visit visit) const
    {
        if (m_Slots.empty())
        {
            return;
        }
        const Slot& slot = m_Slots[Find(&entity)];
        if (slot.stamp != m_Stamp)
        {
            return;
        }
        for (int entry = slot.first; entry != -1; entry = m_Entries[std::size_t(entry)].next)
        {
            visit(*m_Entries[std::size_t(entry)].container);
        }
    }
}
