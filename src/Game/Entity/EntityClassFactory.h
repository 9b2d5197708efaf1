#pragma once
// The entity class of each EntityType, built on the heap from its
// definition record: the reference entity of every loaded definition comes
// from here (EntitySystem::CreateReferenceEntity). The game's own entities
// come from the entity pools instead.
//
// Registered the way records are (EntityDefFactory.h): the entity class's
// source file defines
//
//     KVAR_ENTITY_CLASS_FACTORY(Frigate, Frigate, FrigateDef)   // type, class, record
//
// and the type's row in EntityClassFactory.cpp is switched on:
//
//     KVAR_ENTITY_CLASS(Frigate)
//
// The row gives the class's size and its construction on the heap and in a
// pool slot (EntityPool builds the game's entities in place). The class is
// constructed from its own record type: the definition handed in was built by
// the definition factory for the same type, so it is that record (a Replace
// of one table and not the other breaks this).

#include "Engine/DataStructures/Pool.h"
#include "Game/Entity/Support/EntityType.h"

#include <cstddef>
#include <type_traits>

namespace Kvar
{
    class Entity;
    class EntityDef;

    namespace EntityClassFactory
    {
        using CreateFunction = Entity* (*)(EntityDef& def);
        using NewFunction = Entity* (*)(Pool& pool, EntityDef& def);
        using DeleteFunction = void (*)(Pool& pool, Entity* entity);

        // Everything the system needs of one entity class: its construction
        // on the heap (reference entities, and the types that have no pool)
        // and in a pool slot, its destruction from a slot, and its size,
        // which sizes the slots of its pool.
        struct Row
        {
            CreateFunction create = nullptr;
            size_t size = 0;
            NewFunction newInPool = nullptr;
            DeleteFunction deleteFromPool = nullptr;
        };

        // A new entity of the definition's type, or NULL for a type without
        // an entity class; the caller reports.
        Entity* Create(EntityDef& def);
        CreateFunction GetCreateFunction(int type);
        // NULL for a type without an entity class.
        const Row* GetRow(int type);
        // As EntityDefFactory::Replace; the row must outlive its use (NULL
        // takes the type's class away).
        const Row* Replace(EntityType::Enum type, const Row* row);

        // The row of a class built from its record type (see above).
        template <class Class, class Record>
        constexpr Row MakeRow()
        {
            static_assert(std::is_base_of_v<Entity, Class>, "an entity class derives from Entity");
            static_assert(std::is_base_of_v<EntityDef, Record>, "a record derives from EntityDef");
            Row row;
            row.create = [](EntityDef& def) -> Entity* { return new Class(static_cast<Record&>(def)); };
            row.size = sizeof(Class);
            row.newInPool = [](Pool& pool, EntityDef& def) -> Entity*
            { return pool.New<Class>(static_cast<Record&>(def)); };
            // The slot is the class's own address, which need not be the
            // Entity base's: the cast finds it before the slot is returned.
            row.deleteFromPool = [](Pool& pool, Entity* entity) { pool.Delete(static_cast<Class*>(entity)); };
            return row;
        }
    }
}

#define KVAR_ENTITY_CLASS_FACTORY(Type, Class, Record)             \
    namespace Kvar::EntityClassFactory::Detail                     \
    {                                                              \
        static_assert(EntityType::Type >= 0);                      \
        extern const Row ROW_##Type;                               \
        constinit const Row ROW_##Type = MakeRow<Class, Record>(); \
    }
