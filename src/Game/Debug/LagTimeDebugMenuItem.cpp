/*
 * Steps a delay up or down within its limits, and derives the entry's colour and text from the
 * current value.
 */
#include "Game/Debug/LagTimeDebugMenuItem.h"

#include "Engine/Debug/BoolDebugMenuItem.h"
#include "Engine/String/String.h"

#include <algorithm>

namespace Kvar
{
    Color LagTimeDebugMenuItem::GetColor() const
    {
        return m_Value == 0 ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(1.0f, 0.0f, 0.0f, 1.0f);
    }

    void LagTimeDebugMenuItem::Execute(bool forward)
    {
        // With a value of 100 and a step of 300, going back gives -200, which becomes 0.
        m_Value = std::clamp(forward ? m_Value + m_Step : m_Value - m_Step, 0, MAX_VALUE);
    }

    void LagTimeDebugMenuItem::GetDisplayText(FixedString<256>& text) const
    {
        String::Format(text, u"%-*s %d (ms)", BoolDebugMenuItem::NAME_WIDTH, m_Name, m_Value);
    }
}
