/*
 * Marks the entity dead through its damage interface; an entity without that interface is left as
 * it is.
 */
#include "Game/Debug/KillEntityDebugMenuItem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"

namespace Kvar
{
    void KillEntityDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        if (IDamage* damage = entity.GetIDamagePtr())
        {
            damage->SetIsDead();
        }
    }
}
