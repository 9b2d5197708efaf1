#pragma once
// Which classes make up each entity type: the definition record read from the
// type's entity files, how that record reads and writes, the entity class the
// game builds from it and where that entity is allocated. One row per
// EntityType, in value order; a rule that depends on the type is read from
// here rather than written as a switch.
//
// The catalogue describes; it builds nothing. The records themselves are made
// by EntityDefFactory, which must agree with the record kinds below (a type
// of kind None has no record there either).

#include "Game/Entity/EntityPoolKind.h"
#include "Game/Entity/Support/EntityType.h"

#include <array>

namespace Kvar
{
    namespace EntityTypeCatalogue
    {
        enum class RecordKind
        {
            None,       // no record and no entity: the file yields nothing
            Empty,      // reads and writes nothing: the file is "entityType" alone
            Forwarding, // its single definition part is the whole file
            Own,        // its parts and own keys in the record's own order
        };

        enum class Allocation
        {
            NotCreated,
            Heap, // the general allocator
            Pool, // the entity pool of the row's pool column
        };

        struct Row
        {
            EntityType::Enum type;
            const char16_t* record; // NULL for kind None
            RecordKind kind;
            const char16_t* entityClass; // NULL for kind None
            Allocation allocation;
            EntityPoolKind::Enum pool; // None unless allocated from a pool
        };

        // The row of a type, or NULL for a value outside the enumeration.
        const Row* Find(int type);

        using Table = std::array<Row, EntityType::EnumSize>;
        const Table& GetTable();
    }
}
