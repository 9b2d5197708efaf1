/*
 * Checks that chat events turn into the right text, context and colour. Each test puts a small
 * string table in place, calls the static formatters and hands the returned FormattedText to
 * ExpectLine or ExpectEmpty. A ReportCapture gathers the engine's reports meanwhile, which tells a
 * line left empty in silence from one that was reported as a fault. The expected texts are the
 * formats of ChatStrings with the arguments filled in, so a format and the rows that quote it have
 * to change together.
 */
#include "Game/Network/ChatFormatter.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Every format names its arguments' order, so a swapped argument shows.
        TestStringTable ChatStrings()
        {
            // The fixed characters around the arguments differ from key to key, so a formatter
            // that picks the wrong key shows too: kind 0 ends the name with ">", kind 1 with ":".
            return TestStringTable({
                {"IDSChatFormatOrvixSentChannelMessage", "[ch] %s> %s"},
                {"IDSChatFormatOrvixReceivedChannelMessage", "[ch] %s: %s"},
                {"IDSChatFormatOrvixSentFriendMessage", "[to friends] %s"},
                {"IDSChatFormatOrvixReceivedFriendMessage", "[friend] %s: %s"},
                {"IDSChatFormatOrvixSentWhisper", "[to %s] %s"},
                {"IDSChatFormatOrvixSentWhisperFailed", "[%s is away]"},
                {"IDSChatFormatOrvixReceivedWhisper", "[from %s] %s"},
                {"IDSChatFormatOrvixReceivedServerMessage", "[server] %s"},
                {"IDSChatFormatOrvixFriendLoggedIn", "%s is on"},
                {"IDSChatFormatOrvixFriendLoggedOut", "%s is off"},
                {"IDSChatFormatOrvixFriendChangedChannel", "%s went to %s"},
                {"IDSChatFormatOrvixChannelAddPlayer", "%s came"},
                {"IDSChatFormatOrvixChannelRemovePlayer", "%s left"},
                {"IDSChatFormatGameMessageSentSendToAll", "(all) %s"},
                {"IDSChatFormatGameMessageSentSendToAllies", "(allies) %s"},
                {"IDSChatFormatGameMessageSentSendToOne", "(one) %s"},
                {"IDSChatFormatGameMessageSentSendToOneAlly", "(ally) %s"},
                {"IDSChatFormatGameMessageReceivedSendToAll", "%s (all): %s"},
                {"IDSChatFormatGameMessageReceivedSendToAllies", "%s (allies): %s"},
                {"IDSChatFormatGameMessageReceivedSendToOne", "%s (one): %s"},
                {"IDSChatFormatGameMessageReceivedSendToOneAlly", "%s (ally): %s"},
                {"IDSChatFormatGameSetupChanged", "Setup changed"},
                {"IDSChatFormatIgnoreNameAdded", "Ignoring %s"},
                {"IDSChatFormatIgnoreNameRemoved", "Hearing %s"},
            });
        }

        // The expected colour is looked up from the context at run time, so a change of the HUD's
        // colours needs no edit here.
        void ExpectLine(const ChatFormatter::FormattedText& line, const std::u16string& text,
                        ChatTextContext::Enum context)
        {
            // The string object on the left makes this compare characters; two bare pointers would
            // compare addresses.
            EXPECT_EQ(text, line.text.Get());
            EXPECT_EQ(context, line.context);
            EXPECT_EQ(g_HUDColor.GetChatTextContextColor(context), line.color);
        }

        // An empty line has no text and a default Color. Its context is not compared, so table
        // rows without a line can hold any value there. On failure the text's length is printed.
        void ExpectEmpty(const ChatFormatter::FormattedText& line)
        {
            EXPECT_TRUE(line.text.IsEmpty()) << std::u16string(line.text.Get()).size();
            EXPECT_EQ(Color(), line.color);
        }

        // The name is the same in each record, so two of them differ in login state and channel
        // alone.
        OrvixPlayerInfo Friend(bool isLoggedIn, const char16_t* channel)
        {
            OrvixPlayerInfo info;
            info.name = u"Amigo";
            info.isLoggedIn = isLoggedIn;
            info.channelName = channel;
            return info;
        }
    }

    // A '%' in a name or a message is an argument, never a format.
    TEST(ChatFormatterTest, EveryKindAndMessageTypeHasItsFormatAndContext)
    {
        ReportCapture reports;
        // Nothing below uses this object by name. It has to stay alive while the formatters run,
        // because their texts come from it.
        TestStringTable strings = ChatStrings();
        using C = ChatTextContext;
        // Every row is formatted from the same name "Ann 100%" and message "hi %d". Kinds 2 and 7
        // must drop the name and kind 5 the message, while the percent signs come through
        // unchanged.
        const struct
        {
            int kind;
            const char16_t* text;
            C::Enum context;
        } KINDS[] = {
            {0, u"[ch] Ann 100%> hi %d", C::OrvixSentChannelMessage},
            {1, u"[ch] Ann 100%: hi %d", C::OrvixReceivedChannelMessage},
            {2, u"[to friends] hi %d", C::OrvixSentFriendMessage},
            {3, u"[friend] Ann 100%: hi %d", C::OrvixReceivedFriendMessage},
            {4, u"[to Ann 100%] hi %d", C::OrvixSentWhisper},
            {5, u"[Ann 100% is away]", C::OrvixSentWhisperFailed},
            {6, u"[from Ann 100%] hi %d", C::OrvixReceivedWhisper},
            {7, u"[server] hi %d", C::OrvixServerMessage},
        };
        for (const auto& k : KINDS)
        {
            SCOPED_TRACE(k.kind);
            ExpectLine(ChatFormatter::FormatOrvixChatMessage(k.kind, u"Ann 100%", u"hi %d"), k.text, k.context);
        }
        // The numbers just outside 0 to 7 give an empty line and no report, unlike a wrong message
        // type further down.
        ExpectEmpty(ChatFormatter::FormatOrvixChatMessage(8, u"Ann", u"hi"));
        ExpectEmpty(ChatFormatter::FormatOrvixChatMessage(-1, u"Ann", u"hi"));

        // A sent line shows the message alone, a received one puts the sender's name before it.
        // The valid numbers are not contiguous: 4 lies between them and serves below as a wrong
        // type.
        const struct
        {
            int type;
            const char16_t* sent;
            const char16_t* received;
            C::Enum sentContext;
            C::Enum receivedContext;
        } TYPES[] = {
            {2, u"(all) gg", u"Bo (all): gg", C::GameMessageToAllSent, C::GameMessageToAllReceived},
            {3, u"(allies) gg", u"Bo (allies): gg", C::GameMessageToAlliesSent, C::GameMessageToAlliesReceived},
            {5, u"(one) gg", u"Bo (one): gg", C::GameMessageToOneSent, C::GameMessageToOneReceived},
            {6, u"(ally) gg", u"Bo (ally): gg", C::GameMessageToOneAllySent, C::GameMessageToOneAllyReceived},
        };
        for (const auto& t : TYPES)
        {
            SCOPED_TRACE(t.type);
            ExpectLine(ChatFormatter::FormatGameMessageSent(t.type, u"gg"), t.sent, t.sentContext);
            ExpectLine(ChatFormatter::FormatGameMessageReceived(t.type, u"Bo", u"gg"), t.received, t.receivedContext);
        }
        // This has to come before the two wrong types below, whose reports would make it fail. It
        // also covers the unknown kinds 8 and -1.
        EXPECT_TRUE(reports.TakeAll().empty());

        // Any other message type is a fault of the caller: reported, nothing shown.
        ExpectEmpty(ChatFormatter::FormatGameMessageSent(4, u"gg"));
        ExpectEmpty(ChatFormatter::FormatGameMessageReceived(1, u"Bo", u"gg"));
        // One report for each of the two calls. They must be used up here, since the end of the
        // test wants the capture empty again.
        reports.Expect({u"false", u"false"});

        // The flag picks the text and the context together: true for a player who came, false for
        // one who left.
        ExpectLine(ChatFormatter::FormatOrvixChannelPlayerChange(u"Cy", true), u"Cy came", C::OrvixChannelAddedPlayer);
        ExpectLine(ChatFormatter::FormatOrvixChannelPlayerChange(u"Cy", false), u"Cy left",
                   C::OrvixChannelRemovedPlayer);
        ExpectLine(ChatFormatter::FormatIgnoreNameChange(u"Cy", true), u"Ignoring Cy", C::IgnoreNameAdded);
        ExpectLine(ChatFormatter::FormatIgnoreNameChange(u"Cy", false), u"Hearing Cy", C::IgnoreNameRemoved);
        ExpectLine(ChatFormatter::FormatGameSetupChanged(), u"Setup changed", C::GameSystemMessage);
        EXPECT_TRUE(reports.TakeAll().empty());
    }

    // Login state is weighed before the channel. A friend who goes from offline to online in "Hub"
    // gives "Amigo is on" and no second line about the channel, and one who logs out of "Hub"
    // gives just "Amigo is off".
    TEST(ChatFormatterTest, AFriendsStatusChangeGivesOneLineAtMost)
    {
        ReportCapture reports;
        TestStringTable strings = ChatStrings();
        using C = ChatTextContext;
        const struct
        {
            const char* name;
            OrvixPlayerInfo previous;
            OrvixPlayerInfo current;
            // True suppresses the line whatever changed: the last row has the same two records as
            // "logs in and changes channel", yet expects nothing.
            bool isNewEntry;
            const char16_t* text; // null: no line
            // Compared only when the row has a text; Invalid in the other rows is a filler.
            C::Enum context;
        } CASES[] = {
            {"logs in", Friend(false, u""), Friend(true, u""), false, u"Amigo is on", C::OrvixFriendLoggedIn},
            {"logs in and changes channel", Friend(false, u""), Friend(true, u"Hub"), false, u"Amigo is on",
             C::OrvixFriendLoggedIn},
            {"logs out", Friend(true, u"Hub"), Friend(false, u""), false, u"Amigo is off", C::OrvixFriendLoggedOut},
            {"changes channel", Friend(true, u"Hub"), Friend(true, u"Den"), false, u"Amigo went to Den",
             C::OrvixFriendChangedChannel},
            {"leaves every channel", Friend(true, u"Hub"), Friend(true, u""), false, nullptr, C::Invalid},
            {"stays", Friend(true, u"Hub"), Friend(true, u"Hub"), false, nullptr, C::Invalid},
            {"channel differs only in case", Friend(true, u"Hub"), Friend(true, u"hub"), false,
             u"Amigo went to hub", C::OrvixFriendChangedChannel},
            {"was just added", Friend(false, u""), Friend(true, u"Hub"), true, nullptr, C::Invalid},
        };
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(c.name);
            const ChatFormatter::FormattedText line =
                ChatFormatter::FormatOrvixFriendStatusChange(c.previous, c.current, c.isNewEntry);
            if (c.text != nullptr)
            {
                ExpectLine(line, c.text, c.context);
            }
            else
            {
                ExpectEmpty(line);
            }
        }
        // Changes that give no line are ordinary events, so they must not be reported either.
        EXPECT_TRUE(reports.TakeAll().empty());
    }

    // A damaged string table cannot turn the arguments into a format: the
    // engine reports the bad conversion and shows its placeholder.
    TEST(ChatFormatterTest, AFormatTextWithAWrongConversionShowsThePlaceholder)
    {
        ReportCapture reports;
        // The format asks for a number while the formatter passes a name, which is the mismatch
        // under test.
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDSChatFormatIgnoreNameAdded", "Ignoring %d"}});
        const ChatFormatter::FormattedText line = ChatFormatter::FormatIgnoreNameChange(u"Cy", true);
        // Only the conversion is replaced: "Ignoring " stays, "(?)" stands where %d was, and "Cy"
        // does not appear.
        EXPECT_EQ(std::u16string(u"Ignoring (?)"), line.text.Get());
        // Any report will do; its wording and number are left open.
        EXPECT_FALSE(reports.TakeAll().empty());
    }
}
