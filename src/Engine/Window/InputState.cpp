#include "Engine/Window/InputState.h"

namespace Kvar
{
    namespace
    {
        // While no game has installed its input state (the tool, most
        // tests): no cursor, no button, no shift.
        class IdleInputState final : public InputState
        {
        public:
            Point GetCursorPosition() const override { return Point(-1, -1); }
            bool IsCursorButtonDown(int) const override { return false; }
            bool IsShiftHeld() const override { return false; }
        };

        constinit const IdleInputState g_IdleInputState;
        constinit const InputState* g_pInstalledInputState = nullptr;
    }

    const InputState& InputState::Get()
    {
        return g_pInstalledInputState != nullptr ? *g_pInstalledInputState : g_IdleInputState;
    }

    const InputState* InputState::Install(const InputState* state)
    {
        const InputState* previous = g_pInstalledInputState;
        g_pInstalledInputState = state;
        return previous;
    }
}
