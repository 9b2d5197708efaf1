/*
 * Moves the colour index in the active player's current setup slot on by one, once the player is
 * known to be in the game; a missing slot changes nothing.
 */
#include "Game/Debug/ChangePlayerColorDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void ChangePlayerColorDebugMenuItem::Execute(bool /*forward*/)
    {
        Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const int active = DebugMenuGame::GetActivePlayerIndex();
        if (players == nullptr || DebugMenuGame::GetPlayerInGame(active) == nullptr)
        {
            return;
        }
        if (PlayerSetupSlot* slot = players->GetCurrentSlot(active))
        {
            // A colour outside the ten (never set) starts again at the first.
            const int current = slot->colorIndex >= 0 && slot->colorIndex < COLOR_COUNT ? slot->colorIndex : -1;
            // Stays within 0 to 9: 4 gives 5, 9 wraps to 0, and the -1 from above gives 0.
            slot->colorIndex = (current + 1) % COLOR_COUNT;
        }
    }
}
