#pragma once
// A labelled scroll bar over a FLOAT setting whose values lie in 0..1, shown
// as 0..100. It listens to every setting, so a change made anywhere moves
// it at once (truncated, clamped into 0..100); every paint writes its
// position back as the setting (clamped into 0..1) without saving the
// settings file, so the value follows a drag frame by frame and the other
// listeners hear only real changes.

#include "Engine/Core/SettingsCallback.h"
#include "Game/Window/ScreenScrollBar.h"

namespace Kvar
{
    class PercentageSettingScrollBar : public ScreenScrollBar, public SettingsCallback
    {
    public:
        PercentageSettingScrollBar(const char16_t* windowName, ScreenScrollBarDef* scrollBarDef, int setting);
        ~PercentageSettingScrollBar() override;

        void OnSettingChanged(int index) override;
        void Paint(const Point& cursorPosition) override;

        const int settingIndex;

    private:
        bool m_IsUpdating = false;
    };
}
