#pragma once
// Where the entity interfaces post game events before the game core exists.
// Here an event goes nowhere; the game core's event system derives from this
// class (filtering by type, throttling, sounds, the HUD's categories).

namespace Kvar
{
    class GameEvent;

    class GameEventSystem
    {
    public:
        virtual ~GameEventSystem() = default;
        virtual void AddGameEvent(const GameEvent&) {}
    };
}
