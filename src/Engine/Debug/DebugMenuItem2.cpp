/*
 * A label wins over GetDisplayText, even an empty one; only NULL falls through.
 */
#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    void DebugMenuItem2::GetMenuText(FixedString<256>& text) const
    {
        if (m_Label != nullptr)
        {
            text = m_Label;
            return;
        }
        GetDisplayText(text);
    }
}
