#pragma once
// The local viewer's potentially-visible entities (SensorSystem), in order of
// appending. The detection pass refills it from scratch with every unit of
// each well the viewer detects, tens of thousands late in a game, so an
// append is a store into a flat array and a store into the entity itself:
// the entity keeps its slot (Entity::GetPotentiallyVisibleSlot), and a
// lookup or a removal goes through that slot, never through a walk or a
// table. A slot is only believed while the array holds that very entity
// there, so a slot left by an earlier fill, by another galaxy's list or by a
// freshly built entity answers "not listed" and needs no clearing.
//
// A removal leaves a hole that the walks pass over; the next Clear drops
// the holes with everything else. The array keeps its room through Clear,
// so a list refilled every pass stops allocating once it has grown.
// Nothing here reaches the simulation: it is the viewer's alone.
//
// A viewer who sees everything lists every placed entity, the spatial
// system's list, at every pass (CopyOf). That list only appends and loses
// entities, and an entity it loses is released and leaves this list too, so
// between two passes this list still holds the earlier copy less what left:
// the pass appends the source's new tail alone, found by a walk back from
// the source's end to the last entity listed, and writes nothing else. What
// was appended since the copy (a launched fighter) goes first, so the copy
// keeps the source's order; a copy whose count does not add up is made
// again by a walk of the source, and holes outnumbering the listed entities
// are dropped.

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Kvar
{
    class PotentiallyVisibleList
    {
    public:
        // Walks the listed entities in list order, loading each a few
        // entities ahead: every reader goes on to read the entity itself,
        // and the entities lie scattered over the heap.
        class Iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Entity*;
            using difference_type = std::ptrdiff_t;
            using pointer = Entity* const*;
            using reference = Entity*;

            Iterator(Entity* const* at, Entity* const* end) : m_At(at), m_End(end) { SkipHoles(); }
            Entity* operator*() const { return *m_At; }
            Iterator& operator++()
            {
                ++m_At;
                SkipHoles();
                return *this;
            }
            bool operator==(const Iterator& other) const { return m_At == other.m_At; }
            bool operator!=(const Iterator& other) const { return m_At != other.m_At; }

        private:
            static constexpr int PREFETCH_DISTANCE = 4;

            void SkipHoles()
            {
                while (m_At != m_End && *m_At == nullptr)
                {
                    ++m_At;
                }
                if (m_End - m_At > PREFETCH_DISTANCE)
                {
                    __builtin_prefetch(m_At[PREFETCH_DISTANCE]);
                }
            }

            Entity* const* m_At;
            Entity* const* m_End;
        };

        PotentiallyVisibleList() = default;
        PotentiallyVisibleList(const PotentiallyVisibleList&) = delete;
        PotentiallyVisibleList& operator=(const PotentiallyVisibleList&) = delete;

        // Appends the entity; false, changing nothing, when it is listed
        // already, or (reported) when the list has no slot left to give.
        bool PushBack(Entity& entity);
        // False when the entity is not listed.
        bool Erase(const Entity& entity);
        bool Contains(const Entity& entity) const
        {
            const uint32_t slot = entity.GetPotentiallyVisibleSlot();
            return slot < m_Slots.size() && m_Slots[slot] == &entity;
        }
        // Loads the slot a lookup of the entity reads first, without
        // waiting for it.
        static void Prefetch(const Entity& entity) { __builtin_prefetch(&entity); }

        void Clear();
        // Room for count appends without growing.
        void Reserve(int count);
        // Makes the list the entities of source, in source's order: from
        // what the last copy of that same list left when it can (above),
        // else by a walk of source.
        void CopyOf(const EntityList& source);
        // Whether the list is still what a copy made of source, less what
        // left since, plus what was appended.
        bool IsCopyOf(const EntityList& source) const { return m_CopiedFrom == &source; }
        // Ends the list's standing as a copy: the next CopyOf walks its source.
        void ForgetCopy() { m_CopiedFrom = nullptr; }

        int Size() const { return m_Size; }
        bool IsEmpty() const { return m_Size == 0; }
        Iterator begin() const { return Iterator(m_Slots.data(), m_Slots.data() + m_Slots.size()); }
        Iterator end() const
        {
            Entity* const* last = m_Slots.data() + m_Slots.size();
            return Iterator(last, last);
        }

    private:
        // Drops the holes, renumbering the slots in list order.
        void Compact();
        // Brings the copy of source up to date; false, the list then being
        // partly brought, where the counts tell that it is not the copy.
        bool AppendNewTailOf(const EntityList& source);
        // Drops the slots from count on.
        void Truncate(size_t count);

        // The listed entities by slot; NULL where one was erased.
        std::vector<Entity*> m_Slots;
        int m_Size = 0;
        // The list the last CopyOf copied (NULL when there was none since the
        // last Clear), and the slots that copy filled; the ones past them were
        // appended since.
        const EntityList* m_CopiedFrom = nullptr;
        size_t m_CopiedSlots = 0;
    };
}
