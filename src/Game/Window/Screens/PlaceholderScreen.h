#pragma once
// The stand-in for a front-end screen that a front end built without the
// program's services cannot make (the setup, lobby and options screens need
// the game's setup, devices and inputs): a named, empty screen that keeps the
// last lobby chat line routed to it, so the routing still holds there.

#include "Engine/String/FixedString.h"
#include "Game/Window/Screens/FrontEndScreen.h"

namespace Kvar
{
    class PlaceholderScreen final : public FrontEndScreen
    {
    public:
        explicit PlaceholderScreen(const char16_t* windowName) : FrontEndScreen(windowName) {}

        // "name: text", cut to fit.
        void AddChatLine(const char16_t* name, const char16_t* text);

        FixedString<256> lastChatLine;
        int chatLineCount = 0;
    };
}
