#pragma once
// "Remove all buffs": every buff of each selected entity finishes.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class RemoveAllBuffsDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        RemoveAllBuffsDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"Remove all buffs")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
