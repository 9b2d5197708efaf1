#pragma once
// The button that hides the eight overlay options for screenshots and gives
// them back: "onIcon" and "onText" while they are hidden, "offIcon" and
// "offText" otherwise (after the button's own keys). It does not save the
// settings file.

#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class ToggleScreenShotModeButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        explicit ToggleScreenShotModeButton(const char16_t* windowName);

        void Read(Archive& archive) override;
        const char16_t* GetText() override;
        Brush* GetIconBrush() override;
        using ScreenButton::OnButtonPressed;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        BrushRef onIcon;
        BrushRef offIcon;
        FixedString<256> onText;
        FixedString<256> offText;
    };
}
