/*
 * Both lookups go through the entity's IChild interface and give NULL when either the entity or
 * that interface is absent, so a caller may pass NULL and test only the result.
 */
#include "Game/Entity/Support/EntityOrbitBody.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"

namespace Kvar
{
    Entity* GetEntityOrbitBody(const Entity* entity)
    {
        const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
        return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
    }

    Entity* GetEntityStar(const Entity* entity)
    {
        const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
        return child != nullptr ? child->GetStar() : nullptr;
    }
}
