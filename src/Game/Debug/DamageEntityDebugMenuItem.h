#pragma once
// "Damage": each selected entity that can take damage loses a fifth of its
// largest hull (a capital ability's physical hit on shields and hull); a
// selected planet without a damage part is bombed instead.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class DamageEntityDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        DamageEntityDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"Damage")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
