/*
 * Follows an entity to its frigate part, then to that part's definition, and asks the definition
 * about the role; a null at any step answers false.
 */
#include "Game/Entity/IsFrigateWithRole.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"

namespace Kvar
{
    bool IsFrigateWithRole::operator()(const Entity* entity) const
    {
        const IFrigate* frigate = entity != nullptr ? entity->GetIFrigatePtr() : nullptr;
        const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
        return def != nullptr && def->HasRole(FrigateRoleType::Enum(role));
    }
}
