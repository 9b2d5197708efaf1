#pragma once
// A front-end screen whose own issue has not built it yet: a named, empty
// screen that keeps the last lobby chat line routed to it, so the routing
// can be seen before the lobby screens exist.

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
