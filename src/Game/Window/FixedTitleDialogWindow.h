#pragma once
// A dialog whose title is a string ID from its definition ("titleTextId",
// after the dialog's keys), shown through the string table.

#include "Engine/String/FixedString.h"
#include "Game/Window/DialogWindow.h"

namespace Kvar
{
    class FixedTitleDialogWindow : public DialogWindow
    {
    public:
        FixedTitleDialogWindow(const char16_t* windowName, int buttonSet) : DialogWindow(windowName, buttonSet) {}
        ~FixedTitleDialogWindow() override = default;

        void Read(Archive& archive) override;
        const char16_t* GetTitleText() override;

        FixedString<256> titleTextId;
    };
}
