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
// The class is constructed from its own record type: the definition handed
// in was built by the definition factory for the same type, so it is that
// record (a Replace of one table and not the other breaks this).

#include "Game/Entity/Support/EntityType.h"

#include <type_traits>

namespace Kvar
{
    class Entity;
    class EntityDef;

    namespace EntityClassFactory
    {
        using CreateFunction = Entity* (*)(EntityDef& def);

        // A new entity of the definition's type, or NULL for a type without
        // an entity class; the caller reports.
        Entity* Create(EntityDef& def);
        CreateFunction GetCreateFunction(int type);
        // As EntityDefFactory::Replace.
        CreateFunction Replace(EntityType::Enum type, CreateFunction create);
    }
}

#define KVAR_ENTITY_CLASS_FACTORY(Type, Class, Record)                                          \
    namespace Kvar::EntityClassFactory::Detail                                                 \
    {                                                                                          \
        static_assert(std::is_base_of_v<Entity, Class>, #Class " derives from Entity");        \
        static_assert(std::is_base_of_v<EntityDef, Record>, #Record " derives from EntityDef"); \
        static_assert(EntityType::Type >= 0);                                                  \
        Entity* Create##Type(EntityDef& def);                                                  \
        Entity* Create##Type(EntityDef& def)                                                   \
        {                                                                                      \
            return new Class(static_cast<Record&>(def));                                       \
        }                                                                                      \
    }
