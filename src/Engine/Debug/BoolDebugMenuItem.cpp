/*
 * Draws and flips one bool held in memory; colour and text are worked out from m_Value at each
 * call, so direct writes to it show at once.
 */
#include "Engine/Debug/BoolDebugMenuItem.h"

#include "Engine/String/String.h"

namespace Kvar
{
    Color BoolDebugMenuItem::GetColor() const
    {
        return m_Value ? Color(0.0f, 0.5f, 0.0f, 1.0f) : Color(0.83f, 0.83f, 0.83f, 1.0f);
    }

    void BoolDebugMenuItem::Execute(bool /*forward*/)
    {
        m_Value = !m_Value;
    }

    void BoolDebugMenuItem::GetDisplayText(FixedString<256>& text) const
    {
        String::Format(text, u"%-*s %s", NAME_WIDTH, m_Name, m_Value ? u"true" : u"false");
    }
}
