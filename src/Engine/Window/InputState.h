#pragma once
// What the window toolkit reads of the input layer outside the events it is
// handed: where the cursor is, which cursor buttons are held and whether the
// shift modifier is held. The input layer implements it and installs its
// own; until then (the tool, most tests) the cursor is at (-1, -1) and
// nothing is held.

#include "Engine/Math/Point.h"

namespace Kvar
{
    class InputState
    {
    public:
        virtual Point GetCursorPosition() const = 0;
        // 0 primary, 1 secondary.
        virtual bool IsCursorButtonDown(int button) const = 0;
        virtual bool IsShiftHeld() const = 0;

        // The installed one, or the idle one when none is.
        static const InputState& Get();
        // NULL restores the idle one; the previous one is returned.
        static const InputState* Install(const InputState* state);

    protected:
        ~InputState() = default;
    };
}
