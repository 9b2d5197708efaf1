#pragma once
// "Colonize Planet", for each selected planet that may be colonised: one
// without an owner is colonised by the active player at once, another
// player's is handed to the active player, the active player's own loses
// its owner. Nothing without an active player.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class ColonizePlanetDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        ColonizePlanetDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"Colonize Planet")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
