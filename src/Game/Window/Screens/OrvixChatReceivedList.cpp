/*
 * Turns lobby chat events into coloured lines at the end of a text list. The message, join and
 * player-change methods have ChatFormatter build the text, let ColourOf pick its colour and pass
 * both to AddLine, where the item is appended and scrolling is decided.
 */
#include "Game/Window/Screens/OrvixChatReceivedList.h"

#include "Engine/Core/Settings.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        Color ColourOf(const ChatFormatter::FormattedText& line)
        {
            // A line with a valid context takes the HUD's colour for that context; one marked
            // Invalid keeps the colour the formatter stored in it.
            return line.context != ChatTextContext::Invalid ? g_HUDColor.GetChatTextContextColor(line.context)
                                                              : line.color;
        }
    }

    void OrvixChatReceivedList::AddChatMessage(const char16_t* name, int kind, const char16_t* message)
    {
        const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixChatMessage(kind, name, message);
        AddLine(line.text.Get(), ColourOf(line));
    }

    void OrvixChatReceivedList::AddJoinedChannel(const char16_t* channel, const OrvixClient& client)
    {
        const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixJoinedChannel(channel, client);
        AddLine(line.text.Get(), ColourOf(line));
    }

    void OrvixChatReceivedList::AddChannelPlayerChange(const char16_t* name, bool added)
    {
        // The setting is read at each change, so switching it leaves the lines already listed as
        // they are.
        if (!g_Settings.GetBool(Settings::Index::OrvixShowChannelPlayerChanges))
        {
            return;
        }
        const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixChannelPlayerChange(name, added);
        AddLine(line.text.Get(), ColourOf(line));
    }

    void OrvixChatReceivedList::AddLine(const char16_t* text, const Color& colour)
    {
        if (text == nullptr || text[0] == u'\0')
        {
            return;
        }
        AddItem(TextListItem(text, colour, true));
        // During a drag the line is still added but the view stays put. Otherwise the last index
        // is shown: 4 when the list now holds 5 items.
        if (!scrollBar.isDragging)
        {
            ScrollToItem(GetItemCount() - 1);
        }
    }
}
