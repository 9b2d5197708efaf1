#pragma once
// "Kill": each selected entity that can take damage dies.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class KillEntityDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        KillEntityDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"Kill")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
