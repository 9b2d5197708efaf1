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
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/EntityType.h"
#include "Game/Galaxy/GalaxySystems.h"

#include <cstdint>
#include <unordered_map>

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

        explicit GalaxyContents(Galaxy& galaxy) : systems(galaxy) {}
        GalaxyContents(const GalaxyContents&) = delete;
        GalaxyContents& operator=(const GalaxyContents&) = delete;

        FixedArray<EntityList, EntityType::EnumSize> typeLists;
        EntityList createdEntities;
        EntityList releasedEntities;
        std::unordered_map<const Entity*, Record> records;
        // Records live in nodes that never move, so the ID index points at them.
        std::unordered_multimap<int, Record*> registeredByID;
        uint64_t nextRegistration = 0;
        GalaxySystems systems;
    };
}
