#pragma once
// The game's one message box (g_MessageWindow, made with the program): a
// title and a message, shown exactly as given (never looked up, never used
// as a format), word-wrapped in the dialog's content area in the font
// given, with an accept button that closes it. Show does nothing until the
// game has hung the message window into its window tree.

#include "Engine/String/FixedString.h"
#include "Game/Window/DialogWindow.h"

namespace Kvar
{
    class MessageWindow : public DialogWindow
    {
    public:
        MessageWindow();
        ~MessageWindow() override = default;

        // Each text is cut to 255 characters; NULL is taken as empty.
        void Show(const char16_t* titleText, const char16_t* messageText, int font);

        const char16_t* GetTitleText() override { return title.Get(); }
        bool GetIsAcceptButtonEnabled() override { return true; }
        bool OnAccept() override { return true; }
        bool OnCancel() override { return true; }
        void Paint(const Point& cursorPosition) override;

        FixedString<256> title;
        FixedString<256> message;
        int fontId = -1;
    };

    extern MessageWindow g_MessageWindow;
}
