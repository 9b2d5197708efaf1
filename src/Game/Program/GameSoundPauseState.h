#pragma once
// The game's pause as the sound system reads it: the network system says
// whether the game client is disconnected, the game object holds the
// multiplayer pause flag and the single-player pause count. The game's
// start-up installs it (SoundSystem::SetPauseState).

#include "Engine/Sound/SoundPauseState.h"

namespace Kvar
{
    class Game;

    class GameSoundPauseState final : public SoundPauseState
    {
    public:
        explicit GameSoundPauseState(const Game& game) : m_Game(game) {}
        GameSoundPauseState(const GameSoundPauseState&) = delete;
        GameSoundPauseState& operator=(const GameSoundPauseState&) = delete;

        bool IsGameClientDisconnected() const override;
        bool IsMultiplayerPaused() const override;
        int GetSinglePlayerPauseCount() const override;

    private:
        const Game& m_Game;
    };
}
