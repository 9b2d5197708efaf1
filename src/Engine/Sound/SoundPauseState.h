#pragma once
// What the sound system needs to know of the game's pause: in a networked
// game (the game client connecting or connected) the game's multiplayer pause
// flag decides, otherwise the single-player pause counter. The game core
// implements it; without one nothing is paused.

namespace Kvar
{
    class SoundPauseState
    {
    public:
        virtual bool IsGameClientDisconnected() const = 0;
        virtual bool IsMultiplayerPaused() const = 0;
        virtual int GetSinglePlayerPauseCount() const = 0;

    protected:
        ~SoundPauseState() = default;
    };
}
