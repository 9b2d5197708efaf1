#pragma once
// The cursor, its primary button and Shift, as the input layer would report
// them; installed while it lives.

#include "Engine/Math/Point.h"
#include "Engine/Window/InputState.h"

namespace Kvar::Test
{
    class ScriptedInput final : public InputState
    {
    public:
        ScriptedInput() : m_pPrevious(InputState::Install(this)) {}
        ~ScriptedInput() { InputState::Install(m_pPrevious); }
        ScriptedInput(const ScriptedInput&) = delete;
        ScriptedInput& operator=(const ScriptedInput&) = delete;

        Point GetCursorPosition() const override { return cursor; }
        bool IsCursorButtonDown(int button) const override { return button == 0 && isButton0Down; }
        bool IsShiftHeld() const override { return isShiftHeld; }

        Point cursor{-1, -1};
        bool isButton0Down = false;
        bool isShiftHeld = false;

    private:
        const InputState* m_pPrevious;
    };
}
