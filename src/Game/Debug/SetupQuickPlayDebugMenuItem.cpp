/*
 * Turns on the switches, then runs the gift entries directly on the active player instead of on
 * all players.
 */
#include "Game/Debug/SetupQuickPlayDebugMenuItem.h"

#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Game/Debug/AllPlayersDebugMenuItem.h"
#include "Game/Debug/DebugMenuGame.h"

namespace Kvar
{
    void SetupQuickPlayDebugMenuItem::Execute(bool forward)
    {
        for (BoolDebugMenuItem* item : m_Switches)
        {
            item->m_Value = true;
        }
        IPlayer* player = DebugMenuGame::GetPlayerInGame(DebugMenuGame::GetActivePlayerIndex());
        // The switches are already on here, so without an active player only the gifts are left
        // out.
        if (player == nullptr)
        {
            return;
        }
        m_Gifts[0]->ExecuteOnPlayer(forward, *player);
        // The total of 1,000,000 comes from 1000 uses of 1000 each; research needs a single use.
        for (int i = 0; i < GIFT_COUNT; ++i)
        {
            m_Gifts[1]->ExecuteOnPlayer(forward, *player);
            m_Gifts[2]->ExecuteOnPlayer(forward, *player);
        }
    }
}
