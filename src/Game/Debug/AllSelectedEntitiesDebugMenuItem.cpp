/*
 * Runs the derived entry's ExecuteOnEntity over a copy of the selection, and only while a galaxy
 * is running.
 */
#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/EntityList.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    void AllSelectedEntitiesDebugMenuItem::Execute(bool forward)
    {
        if (DebugMenuGame::Get().GetRunningGalaxy() == nullptr)
        {
            return;
        }
        // A copy: a killed entity may leave the selection on the way.
        const EntityList selected = g_Selection.GetSelectedEntities();
        for (Entity* entity : selected)
        {
            // ExecuteOnEntity takes a reference, so a null entry must be skipped here.
            if (entity != nullptr)
            {
                ExecuteOnEntity(forward, *entity);
            }
        }
    }
}
