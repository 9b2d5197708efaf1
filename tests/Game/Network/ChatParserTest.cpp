// The chat line parser on a recording chat entry: typed lines read into
// command, name and message and built back, the commands they name, the
// reply's recent names, and stepping a line's name through the entry's
// candidates.

#include "Support/ReportCapture.h"

#include "Game/Network/ChatParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class RecordingChatEntry final : public ChatParserCallback
        {
        public:
            const char16_t* GetText() override { return text.c_str(); }
            void SetText(const char16_t* newText) override { text = newText; }
            void GetNames(int kind, ChatParserNameVector& out) override
            {
                askedKinds.push_back(kind);
                for (const std::u16string& name : names[kind])
                {
                    out.Add(name.c_str());
                }
            }

            std::u16string text;
            std::map<int, std::vector<std::u16string>> names;
            std::vector<int> askedKinds;
        };

        std::u16string Text(const FixedString<256>& text) { return text.Get(); }
    }

    TEST(ChatParser, ParsesAndBuildsTheTypedForms)
    {
        ReportCapture capture;
        RecordingChatEntry entry;
        ChatParser parser(&entry);
        struct Case
        {
            const char16_t* text;
            const char16_t* command;
            const char16_t* name;
            const char16_t* message;
        };
        const Case cases[] = {
            {u"testing", u"", u"", u"testing"},
            {u"/w name message", u"w", u"name", u"message"},
            {u"/w \"name\" message", u"w", u"name", u"message"},
            {u"/w \"name 2\" message", u"w", u"name 2", u"message"},
            // The reply takes no name: all of it is the message.
            {u"/r name message", u"r", u"", u"name message"},
            {u"/wa name message", u"wa", u"name", u"message"},
            {u"/w", u"w", u"", u""},
            // Command letters keep their case here; names always do.
            {u"/W NaMe hello there", u"W", u"NaMe", u"hello there"},
            // A quoted name without its closing quote takes the rest of the line.
            {u"/w \"name 2 message", u"w", u"name 2 message", u""},
            // The message loses one leading space.
            {u"/a  two spaces", u"a", u"", u"two spaces"},
            {u"/w name   three", u"w", u"name", u" three"},
            {u"", u"", u"", u""},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
            const ParsedChatLine line = parser.Parse(c.text);
            EXPECT_EQ(std::u16string(c.command), Text(line.command));
            EXPECT_EQ(std::u16string(c.name), Text(line.name));
            EXPECT_EQ(std::u16string(c.message), Text(line.message));
        }

        EXPECT_EQ(u"/w name message", Text(ChatParser::Build(u"w", u"name", u"message")));
        EXPECT_EQ(u"/w \"name 2\" message", Text(ChatParser::Build(u"w", u"name 2", u"message")));
        EXPECT_EQ(u"message", Text(ChatParser::Build(u"", u"", u"message")));
        EXPECT_EQ(u"/w name ", Text(ChatParser::Build(u"w", u"name", u"")));
        // A built line longer than the entry holds is cut, not reported.
        const std::u16string longMessage(300, u'x');
        EXPECT_EQ(255, ChatParser::Build(u"w", u"name", longMessage.c_str()).GetLength());
        EXPECT_EQ(255, parser.Parse(longMessage.c_str()).message.GetLength());
        capture.ExpectNone();
    }

    TEST(ChatParser, CommandsIgnoreCaseAndTheReplyNeedsARecentName)
    {
        ReportCapture capture;
        ChatParser parser(nullptr);
        struct Case
        {
            const char16_t* text;
            ChatCommandType::Enum type;
            const char16_t* name;
            const char16_t* message;
        };
        const Case cases[] = {
            {u"/? ", ChatCommandType::Help, u"", u""},
            {u"hello", ChatCommandType::Message, u"", u"hello"},
            {u"/A attack now", ChatCommandType::Allies, u"", u"attack now"},
            {u"/f hi", ChatCommandType::Friends, u"", u"hi"},
            {u"/W Vossa hi", ChatCommandType::Whisper, u"Vossa", u"hi"},
            {u"/wr Vossa hi", ChatCommandType::Whisper, u"Vossa", u"hi"},
            {u"/wa Vossa hi", ChatCommandType::WhisperAlly, u"Vossa", u"hi"},
            {u"/wF Vossa hi", ChatCommandType::WhisperFriend, u"Vossa", u"hi"},
            {u"/IGNORE Vossa", ChatCommandType::Ignore, u"Vossa", u""},
            {u"/dance now", ChatCommandType::Unknown, u"", u"now"},
            {u"/r hi", ChatCommandType::Unknown, u"", u"hi"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
            const ChatCommand command = parser.GetCommand(c.text);
            EXPECT_EQ(c.type, command.type);
            EXPECT_EQ(std::u16string(c.name), Text(command.name));
            EXPECT_EQ(std::u16string(c.message), Text(command.message));
        }

        parser.AddRecentName(u"Tarrow");
        parser.AddRecentName(u"Vossa");
        const ChatCommand reply = parser.GetCommand(u"/R hi there");
        EXPECT_EQ(ChatCommandType::Whisper, reply.type);
        EXPECT_EQ(u"Vossa", Text(reply.name));
        EXPECT_EQ(u"hi there", Text(reply.message));
        capture.ExpectNone();
    }

    TEST(ChatParser, TheTwentyFirstRecentNamePushesOutTheFirstAndARepeatMovesToTheEnd)
    {
        ReportCapture capture;
        ChatParser parser(nullptr);
        for (int i = 0; i < ChatParser::MAX_RECENT_NAMES; ++i)
        {
            parser.AddRecentName((u"Pilot" + std::u16string(1, char16_t(u'A' + i))).c_str());
        }
        // A repeat in a full list moves the name and keeps every other one.
        parser.AddRecentName(u"PilotB");
        ASSERT_EQ(20, parser.GetRecentNames().Size());
        EXPECT_EQ(u"PilotA", Text(parser.GetRecentNames()[0]));
        EXPECT_EQ(u"PilotB", Text(parser.GetRecentNames()[19]));

        parser.AddRecentName(u"Newcomer");
        ASSERT_EQ(20, parser.GetRecentNames().Size());
        EXPECT_EQ(u"PilotC", Text(parser.GetRecentNames()[0])) << "the oldest went";
        EXPECT_EQ(u"Newcomer", Text(parser.GetRecentNames()[19]));
        // Names compare exactly here: another case is another correspondent.
        parser.AddRecentName(u"newcomer");
        EXPECT_EQ(u"Newcomer", Text(parser.GetRecentNames()[18]));
        capture.ExpectNone();
    }

    TEST(ChatParser, SteppingCyclesTheCandidatesOfTheCommand)
    {
        ReportCapture capture;
        RecordingChatEntry entry;
        entry.names[ChatParser::NAMES_WHISPER] = {u"Ann", u"Bob", u"Cid"};
        entry.names[ChatParser::NAMES_WHISPER_ALLY] = {u"Ann", u"Bob"};
        ChatParser parser(&entry);
        parser.AddRecentName(u"Dara");
        parser.AddRecentName(u"Eno");
        struct Case
        {
            const char16_t* text;
            bool forward;
            int mode;
            const char16_t* expected;
        };
        const Case cases[] = {
            // Past the end of "/wa" wraps to the first, matching ignoring case.
            {u"/wa bob hi", true, 0, u"/wa Ann hi"},
            {u"/wa Ann hi", false, 0, u"/wa Bob hi"},
            {u"/w Ann hi", true, 0, u"/w Bob hi"},
            {u"/w Cid hi", true, 0, u"/w Ann hi"},
            // In mode 1 a plain whisper stepped past an end becomes the plain line.
            {u"/w Cid hi", true, 1, u"hi"},
            {u"/w Ann hi", false, 1, u"hi"},
            // A name no candidate has becomes the closest one, the first on ties.
            {u"/w bod hi", true, 0, u"/w Bob hi"},
            {u"/W cie hi", true, 0, u"/W Cid hi"},
            {u"/w Bnn hi", true, 0, u"/w Ann hi"},
            // "/wr" steps through the parser's own recent names.
            {u"/wr Eno hi", true, 0, u"/wr Dara hi"},
            // To the allies or friends: switch to whispering the first or last.
            {u"/a hi", true, 0, u"/w Ann hi"},
            {u"/a hi", false, 0, u"/w Cid hi"},
            {u"/f hi", true, 0, u"hi"},
            // A plain line: mode 1 whispers, mode 2 speaks to the allies, 0 leaves it.
            {u"hi", true, 1, u"/w Ann hi"},
            {u"hi", true, 2, u"/a hi"},
            {u"hi", true, 0, u"hi"},
            {u"/r Bob hi", true, 1, u"/r Bob hi"},
            {u"/ignore Bob", true, 1, u"/ignore Bob"},
            // No candidates: nothing changes.
            {u"/wf Bob hi", true, 0, u"/wf Bob hi"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
            entry.text = c.text;
            parser.StepName(c.forward, c.mode);
            EXPECT_EQ(std::u16string(c.expected), entry.text);
        }

        // Without whisper candidates, mode 1 turns to the friends.
        entry.names[ChatParser::NAMES_WHISPER].clear();
        entry.names[ChatParser::NAMES_WHISPER_FRIEND] = {u"Fenn", u"Gale"};
        entry.text = u"hi";
        parser.StepName(false, 1);
        EXPECT_EQ(u"/wf Gale hi", entry.text);
        entry.askedKinds.clear();
        entry.text = u"/wr Dara hi";
        parser.StepName(true, 0);
        EXPECT_EQ(u"/wr Eno hi", entry.text);
        EXPECT_TRUE(entry.askedKinds.empty()) << "the recent names are the parser's own";
        capture.ExpectNone();
    }
}
