/*
 * Walks the entity system's manifest and zeroes the counter kept in each definition; without an
 * entity system it does nothing.
 */
#include "Game/Debug/ResetEntityCreateCountsDebugMenuItem.h"

#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"

namespace Kvar
{
    void ResetEntityCreateCountsDebugMenuItem::Execute(bool /*forward*/)
    {
        if (g_EntitySystem == nullptr)
        {
            return;
        }
        for (int i = 0; i < g_EntitySystem->GetManifestCount(); ++i)
        {
            // A manifest entry may hold no definition and is then passed over.
            if (EntityDef* def = g_EntitySystem->GetManifest(i).def)
            {
                def->instanceCount = 0;
            }
        }
    }
}
