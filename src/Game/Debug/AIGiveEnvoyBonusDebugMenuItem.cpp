/*
 * Applies the same signed change to the envoy bonus in both directions between the active player
 * and each other normal player in the game.
 */
#include "Game/Debug/AIGiveEnvoyBonusDebugMenuItem.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void AIGiveEnvoyBonusDebugMenuItem::Execute(bool forward)
    {
        const int active = DebugMenuGame::GetActivePlayerIndex();
        IPlayer* activePlayer = DebugMenuGame::GetPlayerInGame(active);
        if (activePlayer == nullptr)
        {
            return;
        }
        const float amount = forward ? AMOUNT : -AMOUNT;
        for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
        {
            IPlayer* other = index != active ? DebugMenuGame::GetPlayerInGame(index) : nullptr;
            if (other != nullptr)
            {
                // Each side is changed under the other's index: with active 2 and index 5, player
                // 5's AI changes its bonus for 2, and player 2's AI for 5.
                other->GetDiplomacyAI().ChangeEnvoyBonus(active, amount);
                activePlayer->GetDiplomacyAI().ChangeEnvoyBonus(index, amount);
            }
        }
    }
}
