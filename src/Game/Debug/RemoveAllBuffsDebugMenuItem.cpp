/*
 * Asks the selected entity for its buff container and finishes the buffs through it; an entity
 * without that interface is left untouched.
 */
#include "Game/Debug/RemoveAllBuffsDebugMenuItem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"

namespace Kvar
{
    void RemoveAllBuffsDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        if (IBuffContainer* buffs = entity.GetIBuffContainerPtr())
        {
            buffs->RemoveAllBuffs(false);
        }
    }
}
