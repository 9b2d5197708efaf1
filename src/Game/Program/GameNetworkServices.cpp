/*
 * Forwards the network system's questions to the game object's own members, reading them at each
 * call and keeping no copy.
 */
#include "Game/Program/GameNetworkServices.h"

#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HUD.h"
#include "Game/Program/Game.h"

namespace Kvar
{
    CommandSystem& GameNetworkServices::GetCommandSystem() { return m_Game.commandSystem; }

    bool GameNetworkServices::IsSimulationRunning() const { return m_Game.IsSimulationRunning(); }

    const IgnoreSystem& GameNetworkServices::GetIgnoreSystem() const { return m_Game.ignoreSystem; }

    int GameNetworkServices::GetServerTicksQueued() const { return m_Game.multiPlayerUpdate.serverUpdateTicksQueued; }

    // Null until the game is created, although the galaxy member itself exists throughout, so
    // callers must test the result.
    Galaxy* GameNetworkServices::GetRunningGalaxy() { return m_Game.m_IsGameCreated ? &m_Game.galaxy : nullptr; }

    void GameNetworkServices::ShowNetworkPage()
    {
        if (HUD* hud = m_Game.hud->GetHUD())
        {
            hud->OpenEscapeMenu(HUD::ESCAPE_MENU_NETWORK_PAGE);
        }
    }
}
