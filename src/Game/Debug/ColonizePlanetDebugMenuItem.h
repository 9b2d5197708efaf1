#pragma once
// "Colonize Planet", for each selected planet that may be colonised: one
// without an owner is colonised by the active player at once, another
// player's is handed to the active player, the active player's own is
// taken away and colonised at once by player 1. Nothing without an active
// player.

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

        // Who colonises the active player's own planet again.
        static constexpr int RECOLONIZING_PLAYER_INDEX = 1;

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
