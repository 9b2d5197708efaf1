/*
 * Flips the active player's two AI controls, sets the difficulty in its current setup slot and
 * posts the new state to the chat.
 */
#include "Game/Debug/ChangeActivePlayerIsAIDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void ChangeActivePlayerIsAIDebugMenuItem::Execute(bool /*forward*/)
    {
        const int active = DebugMenuGame::GetActivePlayerIndex();
        IPlayer* player = DebugMenuGame::GetPlayerInGame(active);
        if (player == nullptr)
        {
            return;
        }
        const bool isAI = !player->IsPlayerAIControlActive();
        player->SetPlayerAIControlActive(isAI);
        // Flipped from its own state, apart from the player control: a player with just one of the
        // two on ends with just the other on.
        player->SetUnitAIControlActive(!player->IsUnitAIControlActive());
        Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        if (PlayerSetupSlot* slot = galaxy->GetPlayerSystem()->GetCurrentSlot(active))
        {
            // Written whichever way the control was flipped, so also when the player is handed
            // back.
            slot->aiDifficulty = PlayerAIDifficulty::Hard;
        }
        FixedString<256> text;
        String::Format(text, u"%s changed to %s", player->GetName().Get(), isAI ? u"AI" : u"NotAI");
        DebugMenuGame::PostChatMessage(text.Get());
    }
}
