#pragma once
// What the user actions read of the input update: whether the modifier key is
// held (the one held-key test of the player's side outside the bindings: it
// queues orders and picks large batches and amounts) and the counter the
// device-input layer raises at each update of its devices (handlers that run
// at most once per update compare it).

namespace Kvar
{
    // The user input system answers it once the game starts; until then
    // (the tool, tests that script none) the modifier key is up and no
    // update is counted (-1: every call counts as its own update).
    class InputUpdateState
    {
    public:
        virtual ~InputUpdateState() = default;

        virtual bool IsModifierKeyHeld() const { return false; }
        // -1 while no input update runs.
        virtual int GetInputUpdateCounter() const { return -1; }
    };
}
