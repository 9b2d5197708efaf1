#pragma once
// The lobby chat's received lines, each in its colour: chat messages, the
// joined channel, players joining and leaving the channel (only while
// "OrvixShowChannelPlayerChanges" is on) and the lobby's notices. Each new
// line is scrolled into view unless the user holds the list's scroll bar.

#include "Engine/Render/Color.h"
#include "Game/Window/ScreenTextList.h"

namespace Kvar
{
    class OrvixClient;

    class OrvixChatReceivedList final : public ScreenTextList
    {
    public:
        OrvixChatReceivedList() : ScreenTextList(u"OrvixChatReceivedList", ChatFont{}) {}
        ~OrvixChatReceivedList() override = default;

        void AddChatMessage(const char16_t* name, int kind, const char16_t* message);
        void AddJoinedChannel(const char16_t* channel, const OrvixClient& client);
        void AddChannelPlayerChange(const char16_t* name, bool added);
        // An empty text adds nothing.
        void AddLine(const char16_t* text, const Color& colour);
    };
}
