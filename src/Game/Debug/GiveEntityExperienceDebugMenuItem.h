#pragma once
// "Give Experience": each selected capital ship below the last level (9)
// rises one level.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class GiveEntityExperienceDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        static constexpr int MAX_LEVEL = 9;

        GiveEntityExperienceDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"Give Experience")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
