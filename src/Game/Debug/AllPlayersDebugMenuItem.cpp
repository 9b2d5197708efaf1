/*
 * Passes each normal player found in the game to ExecuteOnPlayer, which the derived entry
 * supplies; an index whose lookup gives null is skipped.
 */
#include "Game/Debug/AllPlayersDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void AllPlayersDebugMenuItem::Execute(bool forward)
    {
        for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
        {
            if (IPlayer* player = DebugMenuGame::GetPlayerInGame(index))
            {
                ExecuteOnPlayer(forward, *player);
            }
        }
    }
}
