#pragma once
// What a galaxy holds once it runs: its entity lists, the lookup index and its
// systems (the orbit bodies are the orbit system's list). The galaxy makes it
// at its first start-up (or the first entity a load or an owner hands in), so
// that constructing a galaxy allocates nothing; it lives until the galaxy goes.
//
// The index keeps, per listed entity, its type, its places in the created
// list and its type list (so that no removal searches a list), its
// registration order and its creation and release marks; and per ID the
// records of the registered entities of that ID. Both are consulted by key
// only, never walked, so their order never reaches the simulation.

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/AddressMap.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/EntityType.h"
#include "Game/Galaxy/GalaxySystems.h"

#include <cstdint>
#include <deque>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace Kvar
{
    class Galaxy;

    struct GalaxyContents
    {
        struct Record
        {
            Entity* entity = nullptr;
            EntityType::Enum type = EntityType::Ability;
            // Its place in its type list once registered.
            EntityList::Iterator typePosition;
            uint64_t registration = 0;
            // Waiting in createdEntities, at createdPosition, for the flush.
            EntityList::Iterator createdPosition;
            bool isCreated = false;
            bool isRegistered = false;
            bool isBeingReleased = false;
        };

        // The records by entity: one flat probe per lookup and no allocation
        // once grown, for the lookups of every creation and release. A record
        // stays where it is from its entity's creation to its destruction, so
        // the ID index points at it; a destroyed entity's record is reused.
        class RecordIndex
        {
        public:
            Record* Find(const Entity* entity) const
            {
                Record* const* record = m_ByEntity.Find(entity);
                return record != nullptr ? *record : nullptr;
            }
            // The entity's record, a new one default-initialised; isNew says which.
            Record& Insert(const Entity* entity, bool* isNew = nullptr)
            {
                bool added = false;
                Record*& record = m_ByEntity.Insert(entity, &added);
                if (added)
                {
                    if (m_Free.empty())
                    {
                        record = &m_Store.emplace_back();
                    }
                    else
                    {
                        record = m_Free.back();
                        m_Free.pop_back();
                    }
                }
                if (isNew != nullptr)
                {
                    *isNew = added;
                }
                return *record;
            }
            void Prefetch(const Entity* entity) const { m_ByEntity.Prefetch(entity); }
            // One probe: the key leaves and hands back its record.
            void Erase(const Entity* entity)
            {
                Record* record = nullptr;
                if (m_ByEntity.Erase(entity, &record))
                {
                    *record = Record{};
                    m_Free.push_back(record);
                }
            }

        private:
            AddressMap<Record*> m_ByEntity;
            // Grows at the end only, so no record moves.
            std::deque<Record> m_Store;
            std::vector<Record*> m_Free;
        };

        explicit GalaxyContents(Galaxy& galaxy) : systems(galaxy) {}
        GalaxyContents(const GalaxyContents&) = delete;
        GalaxyContents& operator=(const GalaxyContents&) = delete;

        FixedArray<EntityList, EntityType::EnumSize> typeLists;
        EntityList createdEntities;
        EntityList releasedEntities;
        // The release flush's copy of what it destroys, kept for the next
        // flush so that a flush allocates nothing once it has grown; a flush
        // run inside another finds it taken and makes its own.
        std::vector<Entity*> releaseBatch;
        RecordIndex records;
        // The ID index's nodes come from a pool that keeps what an erase
        // gives back, so the registrations and releases of a running game
        // reuse the nodes instead of calling the heap for each entity.
        std::pmr::unsynchronized_pool_resource registeredByIDNodes;
        std::pmr::unordered_multimap<int, Record*> registeredByID{&registeredByIDNodes};
        uint64_t nextRegistration = 0;
        GalaxySystems systems;
    };
}
