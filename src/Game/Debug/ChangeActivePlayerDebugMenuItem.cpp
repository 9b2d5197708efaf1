/*
 * Searches the indices after the active one for the next player in the game, posts the change to
 * the chat and gives the new index to the player system. With no other player in the game, nothing
 * changes.
 */
#include "Game/Debug/ChangeActivePlayerDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void ChangeActivePlayerDebugMenuItem::Execute(bool /*forward*/)
    {
        DebugMenuGame& game = DebugMenuGame::Get();
        if (game.IsNetworkGame())
        {
            DebugMenuGame::PostChatMessage(u"Sorry, can't change active player in a multiplayer game.");
            return;
        }
        Galaxy* galaxy = game.GetRunningGalaxy();
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const int active = DebugMenuGame::GetActivePlayerIndex();
        const IPlayer* oldPlayer = DebugMenuGame::GetPlayerInGame(active);
        // A null oldPlayer does not stop the change, it only leaves the first name in the message
        // empty.
        if (players == nullptr || active < 0)
        {
            return;
        }
        constexpr int COUNT = PlayerSystem::NORMAL_PLAYER_COUNT;
        // Steps 1 to COUNT - 1 try each other index once and never the active one. If COUNT were
        // 10 and active 8, they would try 9, 0, 1 and so on up to 7.
        for (int step = 1; step < COUNT; ++step)
        {
            const int candidate = (active + step) % COUNT;
            if (const IPlayer* newPlayer = DebugMenuGame::GetPlayerInGame(candidate))
            {
                FixedString<256> text;
                String::Format(text, u"Active Player changed from '%s' to '%s'.",
                               oldPlayer != nullptr ? oldPlayer->GetName().Get() : u"", newPlayer->GetName().Get());
                DebugMenuGame::PostChatMessage(text.Get());
                players->SetActivePlayerIndex(candidate);
                return;
            }
        }
    }
}
