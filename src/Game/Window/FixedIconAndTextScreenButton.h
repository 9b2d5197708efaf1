#pragma once
// A screen button with one icon and one text from its definition: after the
// button's own keys, "icon" (a brush name) and "text" (a string ID, shown
// through the string table; an empty ID shows no text).

#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenButton.h"

namespace Kvar
{
    class FixedIconAndTextScreenButton : public ScreenButton
    {
    public:
        FixedIconAndTextScreenButton(const char16_t* windowName, ScreenButtonCallback* screenButtonCallback);
        ~FixedIconAndTextScreenButton() override = default;

        void Read(Archive& archive) override;

        const char16_t* GetText() override;
        Brush* GetIconBrush() override;

        BrushRef icon;
        FixedString<256> text;
    };
}
