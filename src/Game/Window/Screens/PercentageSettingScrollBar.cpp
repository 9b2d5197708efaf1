/*
 * Keeps a scroll bar and a float setting in step both ways: OnSettingChanged moves the bar, and
 * Paint writes the bar's position back.
 */
#include "Game/Window/Screens/PercentageSettingScrollBar.h"

#include "Engine/Core/Settings.h"

#include <algorithm>

namespace Kvar
{
    PercentageSettingScrollBar::PercentageSettingScrollBar(const char16_t* windowName, ScreenScrollBarDef* scrollBarDef,
                                                           int setting)
        : ScreenScrollBar(windowName, scrollBarDef), settingIndex(setting)
    {
        g_Settings.AddCallback(this);
    }

    // The settings hold a pointer to this bar, so it must be removed before the object is gone.
    PercentageSettingScrollBar::~PercentageSettingScrollBar() { g_Settings.RemoveCallback(this); }

    void PercentageSettingScrollBar::OnSettingChanged(int index)
    {
        // Without the flag, the write in Paint would come back here and end the user's drag.
        if (m_IsUpdating || index != settingIndex)
        {
            return;
        }
        // The fraction is cut off, so 0.559 gives position 55.
        const float percent = g_Settings.GetFloat(settingIndex) * 100.0f;
        // Compared as a float first: a NaN or a huge value must not reach the
        // integer conversion.
        const int position = percent >= 100.0f ? 100 : (percent > 0.0f ? int(percent) : 0);
        scrollBar.isDragging = false;
        // Tells the bar's callback too.
        SetRange(0, 100, position);
    }

    void PercentageSettingScrollBar::Paint(const Point& cursorPosition)
    {
        ScreenScrollBar::Paint(cursorPosition);
        const int span = scrollBar.maximum - scrollBar.minimum;
        // An empty range gives 0 instead of dividing by zero.
        const float value = span > 0 ? float(scrollBar.position) / float(span) : 0.0f;
        m_IsUpdating = true;
        g_Settings.SetFloat(settingIndex, std::clamp(value, 0.0f, 1.0f));
        m_IsUpdating = false;
    }
}
