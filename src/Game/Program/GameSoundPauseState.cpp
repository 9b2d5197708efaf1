/*
 * Reads the pause state from the game on each call and keeps no copy, so an answer cannot lag
 * behind the game.
 */
#include "Game/Program/GameSoundPauseState.h"

#include "Game/Network/GameNetwork.h"
#include "Game/Program/Game.h"

namespace Kvar
{
    bool GameSoundPauseState::IsGameClientDisconnected() const
    {
        return m_Game.networkSystem->IsGameClientDisconnected();
    }

    bool GameSoundPauseState::IsMultiplayerPaused() const { return m_Game.m_IsMultiPlayerPaused; }

    int GameSoundPauseState::GetSinglePlayerPauseCount() const { return m_Game.m_PauseCount; }
}
