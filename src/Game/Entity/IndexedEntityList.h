#pragma once
// An entity list in order of appending that knows where each of its entities
// stands, for the systems whose lists are long and lose entities often: an
// entity leaves through its recorded position, never through a walk of the
// list, and membership is a lookup. An entity is listed at most once. The
// index is consulted by key only, never walked, so its order never reaches
// the simulation. Each entity also gets a number that grows with every
// append, so a few listed entities can be put in list order without a walk.
//
// The index is an AddressMap from each entity to its place, which keeps its
// table through Clear: a list emptied and refilled every pass, as the sensor
// system's is, allocates nothing once it has grown. The list's type says
// where its nodes come from: IndexedEntityList's from the entity list pool,
// which a full galaxy's lasting lists use up; a list that is refilled often
// may take a pool of its own.

#include "Game/Entity/AddressMap.h"
#include "Game/Entity/EntityList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Kvar
{
    class Entity;

    template <class ListType>
    class BasicIndexedEntityList
    {
    public:
        BasicIndexedEntityList() = default;
        BasicIndexedEntityList(const BasicIndexedEntityList&) = delete;
        BasicIndexedEntityList& operator=(const BasicIndexedEntityList&) = delete;

        // Appends the entity; false, changing nothing, when it is listed already.
        bool PushBack(Entity& entity)
        {
            bool isNew = false;
            Place& place = m_Index.Insert(&entity, &isNew);
            if (!isNew)
            {
                return false;
            }
            place.position = m_List.Insert(m_List.End(), &entity);
            place.order = ++m_LastOrder;
            return true;
        }

        // False when the entity is not listed.
        bool Erase(const Entity& entity)
        {
            Place place;
            if (!m_Index.Erase(&entity, &place))
            {
                return false;
            }
            m_List.Erase(place.position);
            return true;
        }

        bool Contains(const Entity& entity) const { return m_Index.Contains(&entity); }
        // Loads the entity's index slot ahead of a lookup (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const { m_Index.Prefetch(&entity); }

        // The entity's number in list order, never reused; 0 when it is not
        // listed. The address is only looked up, so it may be one that left.
        uint64_t GetOrder(const Entity* entity) const
        {
            const Place* place = m_Index.Find(entity);
            return place != nullptr ? place->order : 0;
        }

        void Clear()
        {
            m_Index.Clear();
            m_List.Clear();
        }

        // Room in the index for count entities, so that listing that many
        // rebuilds it at most once.
        void Reserve(int count) { m_Index.Reserve(size_t(std::max(count, 0))); }
        // Whether the entities listed now may double without the index
        // growing; MakeRoom, between a galaxy's ticks, gives it that room.
        bool HasRoomToDouble() const { return m_Index.HasRoomFor(2 * m_Index.Size()); }
        void MakeRoom() { m_Index.Reserve(2 * m_Index.Size()); }

        // The list itself, for a read that appends elements its fix-ups fill
        // later: the index leaves them out until Reindex.
        ListType& GetListToRead() { return m_List; }

        // The index again from the list, in list order, once a read's
        // fix-ups are resolved: a NULL element stays unindexed, and so does
        // an entity listed twice after its first place.
        void Reindex()
        {
            m_Index.Clear();
            Reserve(m_List.Size());
            for (auto i = m_List.Begin(); i != m_List.End(); ++i)
            {
                if (*i == nullptr)
                {
                    continue;
                }
                bool isNew = false;
                Place& place = m_Index.Insert(*i, &isNew);
                if (isNew)
                {
                    place = Place{i, ++m_LastOrder};
                }
            }
        }

        const ListType& GetList() const { return m_List; }
        int Size() const { return m_List.Size(); }
        bool IsEmpty() const { return m_List.IsEmpty(); }
        typename ListType::ConstIterator begin() const { return m_List.begin(); }
        typename ListType::ConstIterator end() const { return m_List.end(); }

    private:
        struct Place
        {
            typename ListType::Iterator position;
            uint64_t order = 0;
        };

        ListType m_List;
        AddressMap<Place> m_Index;
        uint64_t m_LastOrder = 0;
    };

    using IndexedEntityList = BasicIndexedEntityList<EntityList>;
}
