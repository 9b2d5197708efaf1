#include "Game/Program/GameDebugMenuAnswers.h"

#include "Game/Core/SimulationInterfaceHooks.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HUD.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"

namespace Kvar
{
    Galaxy* GameDebugMenuAnswers::GetRunningGalaxy() const
    {
        return m_Game.m_IsGameCreated ? &m_Game.galaxy : nullptr;
    }

    bool GameDebugMenuAnswers::IsNetworkGame() const { return m_Game.IsNetworkGame(); }

    void GameDebugMenuAnswers::RequestSingleStep() { m_Game.RequestSingleStep(); }

    void GameDebugMenuAnswers::ForceShowLoadScreenStep() { g_GameLoadingSystem.ForceShowStep(); }

    void GameDebugMenuAnswers::RefreshInterfaceForNewRace()
    {
        // The chat's lines and entry, the empire window, the full-screen
        // windows and the tutorial go as for a new game.
        if (HUD* hud = m_Game.hud != nullptr ? m_Game.hud->GetHUD() : nullptr)
        {
            hud->ResetForNewGame();
        }
        g_DetailedInfoCardWindow.Hide();
        // The action grid, the empire window's rebuild and the research,
        // player and relationships screens, as for a new simulation.
        if (m_Game.interfaceHooks != nullptr)
        {
            m_Game.interfaceHooks->RefreshForNewSimulation();
        }
    }
}
