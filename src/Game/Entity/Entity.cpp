/*
 * Gives the entity base its defaults: each interface accessor answers NULL unless a derived class
 * overrides it, and the debug name is put together from definition and ID.
 */
#include "Game/Entity/Entity.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    // A pure virtual destructor still needs a body, because every derived destructor calls it.
    Entity::~Entity() = default;

#define KVAR_ENTITY_ACCESSOR_DEFINE_NAMED(Name, Type)  \
    Type* Entity::Get##Name##Ptr() { return nullptr; } \
    const Type* Entity::Get##Name##Ptr() const { return nullptr; }
#define KVAR_ENTITY_ACCESSOR_DEFINE(Interface) KVAR_ENTITY_ACCESSOR_DEFINE_NAMED(Interface, Interface)
    KVAR_ENTITY_INTERFACES(KVAR_ENTITY_ACCESSOR_DEFINE, KVAR_ENTITY_ACCESSOR_DEFINE_NAMED)
#undef KVAR_ENTITY_ACCESSOR_DEFINE
#undef KVAR_ENTITY_ACCESSOR_DEFINE_NAMED

    void Entity::GetDebugName(StringBuffer debugName) const
    {
        const char16_t* name = Verify(m_pDef != NULL) ? m_pDef->name.GetText() : u"";
        String::Format(debugName, u"%s:%d", name, m_EntityID);
    }
}
