#pragma once
// The definition factory: for each EntityType, the function that builds an
// empty record of that type's class on the heap. The entity system builds
// every record through it (EntitySystem::CreateEntityDef), the tool's
// "entity" conversion included.
//
// How a record is registered. The table is filled at compile time from one
// row per type in EntityDefFactory.cpp. A record's own source file defines
// its create function:
//
//     KVAR_ENTITY_DEF_FACTORY(Frigate, FrigateDef)   // at file scope, after the includes
//
// and the record's row in EntityDefFactory.cpp is switched on by removing
// its comment marks:
//
//     KVAR_ENTITY_DEF_RECORD(Frigate)
//
// The row names the create function, which is what makes the linker keep
// the record's object file out of the static library (nothing else refers
// to it; a self-registering static object would be dropped, and libraries
// define no objects with dynamic initialisation). A row switched on without
// the factory line fails to link; a factory line without its row leaves the
// type without a record, which the record's own factory test shows. Rows are
// separated by blank lines so that records added on separate branches merge
// without conflicts.

#include "Game/Entity/Support/EntityType.h"

#include <type_traits>

namespace Kvar
{
    class EntityDef;

    namespace EntityDefFactory
    {
        using CreateFunction = EntityDef* (*)();

        // A new default record of the type's class, or NULL for a type
        // without one (-1, 29, 30, out of range, or not registered); the
        // caller reports.
        EntityDef* Create(int type);
        CreateFunction GetCreateFunction(int type);

        // Puts another function in a type's place and returns the one it
        // replaced, so that tests (and tools with records of their own) can
        // install a record and put the table back afterwards.
        CreateFunction Replace(EntityType::Enum type, CreateFunction create);
    }
}

#define KVAR_ENTITY_DEF_FACTORY(Type, Record)                                                   \
    namespace Kvar::EntityDefFactory::Detail                                                   \
    {                                                                                          \
        static_assert(std::is_base_of_v<EntityDef, Record>, #Record " derives from EntityDef"); \
        static_assert(EntityType::Type >= 0);                                                  \
        EntityDef* Create##Type();                                                             \
        EntityDef* Create##Type()                                                              \
        {                                                                                      \
            return new Record();                                                               \
        }                                                                                      \
    }
