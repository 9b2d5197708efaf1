#include "Game/Program/GameDebugMenuAnswers.h"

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
}
