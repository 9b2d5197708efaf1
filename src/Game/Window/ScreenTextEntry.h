#pragma once
// A text entry with a label at its left: the label (a string ID) takes
// "labelWidth", the child entry the rest. Keys: "area", "labelWidth",
// "labelText". The entry takes at most the length given to the constructor.

#include "Engine/String/FixedString.h"
#include "Engine/Window/TextEntry.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class ScreenTextEntryDef;

    class ScreenTextEntry : public ScreenWindow
    {
    public:
        ScreenTextEntry(const char16_t* windowName, ScreenTextEntryDef* textEntryDef, int maxTextLength);
        ~ScreenTextEntry() override;

        void Read(Archive& archive) override;
        // Reports "false"; nothing is written.
        void Write(Archive& archive) override;

        // Makes the child entry its focus group's focused window.
        void FocusTextEntry();

        void OnAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        // Not owned.
        ScreenTextEntryDef* def;
        int labelWidth = 0;
        FixedString<256> labelText;
        TextEntry textEntry;
    };
}
