/*
 * Splits a typed line into command, name and message, and joins such parts back into one line.
 * GetCommand reads a line through Parse and turns the command letters into a type, taking a
 * reply's name from the recent names. StepName asks the callback for the entry's text, parses it,
 * picks another candidate and hands the rebuilt line back through SetText. No stepping position is
 * kept between calls: the name standing in the text is the position. The recent names are the only
 * state that changes after construction.
 */
#include "Game/Network/ChatParser.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // Typed lines and built lines are cut at the entry's capacity without
        // a word: what does not fit was never in the entry.
        void AppendCut(FixedString<256>& text, const char16_t* more)
        {
            // AppendChar's false ends the loop at the first unit that does not fit, so a text that
            // is too long keeps its beginning.
            for (const char16_t* c = more; *c != 0 && String::AppendChar(text, *c); ++c)
            {
            }
        }

        bool Is(const FixedString<256>& command, const char16_t* name)
        {
            return String::IsEqualNoCase(command.Get(), name);
        }

        // Drops the first unit of a text.
        void DropFirst(FixedString<256>& text)
        {
            // The tail is copied out first because it lies in the text's own storage, which the
            // next line overwrites. The text must not be empty, or the tail would start past the
            // terminator; Parse tests the first unit before each call.
            const FixedString<256> rest(text.Get() + 1);
            text = rest;
        }

        bool ContainsSpace(const char16_t* text)
        {
            for (const char16_t* c = text; *c != 0; ++c)
            {
                if (*c == u' ')
                {
                    return true;
                }
            }
            return false;
        }

        // The sum, over the positions of the longer name, of the distances of
        // the two units there, ASCII letters folded and a name's end counting
        // as 0: how far a typed name is from a candidate. (A measure of the
        // last position alone would rank "Cid" above "Bob" for "bod".)
        int CharacterDistanceNoCase(const char16_t* a, const char16_t* b)
        {
            const int lengthA = String::GetLength(a);
            const int lengthB = String::GetLength(b);
            const int length = lengthA > lengthB ? lengthA : lengthB;
            auto upperAt = [](const char16_t* s, int sLength, int i) {
                // Past the end of the shorter name each extra letter adds its whole code: "Bo"
                // against "Bob" is 66 apart.
                int c = i < sLength ? s[i] : 0;
                if (c >= u'a' && c <= u'z')
                {
                    c -= 32;
                }
                return c;
            };
            int distance = 0;
            for (int i = 0; i < length; ++i)
            {
                // For "bod", "Bob" gives 0 + 0 + 2 = 2 (D is 68, B is 66) and "Cid" gives 1 + 6 +
                // 0 = 7, so "Bob" is the closer.
                const int difference = upperAt(a, lengthA, i) - upperAt(b, lengthB, i);
                distance += difference < 0 ? -difference : difference;
            }
            return distance;
        }

        // Parse reads neither the callback nor the recent names, so the constructor can already
        // run this on itself.
        bool IsParsedAs(const ChatParser& parser, const char16_t* text, const char16_t* command, const char16_t* name,
                        const char16_t* message)
        {
            const ParsedChatLine line = parser.Parse(text);
            return line.command == command && line.name == name && line.message == message;
        }
    }

    ChatParser::ChatParser(ChatParserCallback* callback) : m_pCallback(callback)
    {
        // The forms every chat entry relies on; a fault here shows at once.
        Verify(IsParsedAs(*this, u"testing", u"", u"", u"testing"));
        Verify(IsParsedAs(*this, u"/w name message", u"w", u"name", u"message"));
        Verify(IsParsedAs(*this, u"/w \"name\" message", u"w", u"name", u"message"));
        // The reply command takes no name, so all that follows its space is message.
        Verify(IsParsedAs(*this, u"/r name message", u"r", u"", u"name message"));
        Verify(IsParsedAs(*this, u"/wa name message", u"wa", u"name", u"message"));
        Verify(Build(u"w", u"name", u"message") == u"/w name message");
        Verify(Build(u"w", u"name 2", u"message") == u"/w \"name 2\" message");
        Verify(Build(u"", u"", u"message") == u"message");
        // The space after the name stays even without a message: it ends the name when the line is
        // parsed again or typed on.
        Verify(Build(u"w", u"name", u"") == u"/w name ");
    }

    bool ChatParser::TakesName(const char16_t* command)
    {
        for (const char16_t* withName : {u"w", u"wf", u"wa", u"wr", u"ignore"})
        {
            if (String::IsEqualNoCase(command, withName))
            {
                return true;
            }
        }
        return false;
    }

    ParsedChatLine ChatParser::Parse(const char16_t* text) const
    {
        ParsedChatLine line;
        // Null is reported, an empty text is not; both give three empty parts.
        if (!Verify(text != nullptr) || text[0] == 0)
        {
            return line;
        }
        enum class Part
        {
            Command,
            Name,
            Message,
        };
        Part part = Part::Message;
        const char16_t* c = text;
        // Only a slash in first place opens a command; "a/b" is all message.
        if (*c == u'/')
        {
            part = Part::Command;
            ++c;
        }
        for (; *c != 0; ++c)
        {
            switch (part)
            {
            case Part::Command:
                if (*c == u' ')
                {
                    // The space itself is stored nowhere. A lone "/w" never gets here and leaves
                    // name and message empty.
                    part = TakesName(line.command.Get()) ? Part::Name : Part::Message;
                }
                else
                {
                    String::AppendChar(line.command, *c);
                }
                break;
            case Part::Name:
            {
                // An opening quote is stored as the name's first unit, and that makes the next
                // quote, not a space, the end. For a quoted "name 2" the name gathers the quote
                // and both words, and the message starts with the space after the closing quote;
                // both extra units are dropped after the loop.
                const char16_t terminator = line.name.Get()[0] == u'"' ? u'"' : u' ';
                if (*c == terminator)
                {
                    part = Part::Message;
                }
                else
                {
                    // A full name takes no more, but the scan goes on to its terminator, so the
                    // message still starts in the right place.
                    String::AppendChar(line.name, *c);
                }
                break;
            }
            case Part::Message:
                String::AppendChar(line.message, *c);
                break;
            }
        }
        if (line.name.Get()[0] == u'"')
        {
            DropFirst(line.name);
        }
        // At most one space goes. It parts a quoted name from its message, but a plain line that
        // starts with a space loses one as well.
        if (line.message.Get()[0] == u' ')
        {
            DropFirst(line.message);
        }
        return line;
    }

    FixedString<256> ChatParser::Build(const char16_t* command, const char16_t* name, const char16_t* message)
    {
        FixedString<256> text;
        if (command[0] != 0)
        {
            AppendCut(text, u"/");
            AppendCut(text, command);
            AppendCut(text, u" ");
        }
        if (name[0] != 0)
        {
            // Parse would end a bare name at its first space and push the rest into the message.
            const bool quoted = ContainsSpace(name);
            if (quoted)
            {
                AppendCut(text, u"\"");
            }
            AppendCut(text, name);
            AppendCut(text, quoted ? u"\" " : u" ");
        }
        AppendCut(text, message);
        return text;
    }

    ChatCommand ChatParser::GetCommand(const char16_t* text) const
    {
        // An empty text parses to an empty command and so comes out as a Message with nothing in
        // it.
        const ParsedChatLine line = Parse(text);
        ChatCommand result;
        result.name = line.name;
        result.message = line.message;
        const FixedString<256>& command = line.command;
        if (Is(command, u"?"))
        {
            result.type = ChatCommandType::Help;
        }
        else if (command.IsEmpty())
        {
            result.type = ChatCommandType::Message;
        }
        else if (Is(command, u"a"))
        {
            result.type = ChatCommandType::Allies;
        }
        else if (Is(command, u"f"))
        {
            result.type = ChatCommandType::Friends;
        }
        else if (Is(command, u"w") || Is(command, u"wr"))
        {
            // The two send alike; they differ only in the candidates StepName offers for them.
            result.type = ChatCommandType::Whisper;
        }
        else if (Is(command, u"wa"))
        {
            result.type = ChatCommandType::WhisperAlly;
        }
        else if (Is(command, u"wf"))
        {
            result.type = ChatCommandType::WhisperFriend;
        }
        else if (Is(command, u"r"))
        {
            // A reply goes to the last correspondent; with none yet it is no command.
            if (m_RecentNames.IsEmpty())
            {
                result.type = ChatCommandType::Unknown;
            }
            else
            {
                result.type = ChatCommandType::Whisper;
                // Parse gives no name for this command, so it is filled in here: "/r hi" after a
                // talk with "Ann" becomes a whisper of "hi" to "Ann".
                result.name = m_RecentNames[m_RecentNames.Size() - 1];
            }
        }
        else if (Is(command, u"ignore"))
        {
            result.type = ChatCommandType::Ignore;
        }
        else
        {
            result.type = ChatCommandType::Unknown;
        }
        return result;
    }

    void ChatParser::AddRecentName(const char16_t* name)
    {
        // A correspondent's name comes from a peer: cut, not reported.
        FixedString<256> entry;
        entry.SetTruncated(name);
        // A name already listed only moves to the end: the oldest goes only
        // to make room, never for a name the list holds.
        m_RecentNames.Remove(entry);
        // Tested after the removal: with 20 names held, hearing again from one of them leaves 19
        // and nobody is dropped, while a new name pushes out the front one.
        if (m_RecentNames.IsFull())
        {
            m_RecentNames.RemoveAt(m_RecentNames.begin());
        }
        m_RecentNames.Add(entry);
    }

    void ChatParser::GetCandidates(int kind, ChatParserNameVector& names)
    {
        names.Clear();
        if (kind == NAMES_RECENT)
        {
            // The loop variable must be a reference: the vector takes bare pointers, and a copy's
            // text would be gone after each pass. The pointers lead into the recent list and hold
            // only until it changes.
            for (const FixedString<256>& name : m_RecentNames)
            {
                names.Add(name.Get());
            }
        }
        else if (m_pCallback != nullptr)
        {
            m_pCallback->GetNames(kind, names);
        }
    }

    void ChatParser::SetText(const FixedString<256>& text)
    {
        if (m_pCallback != nullptr)
        {
            m_pCallback->SetText(text.Get());
        }
    }

    bool ChatParser::SwitchToWhisper(const char16_t* command, int kind, bool forward, const ParsedChatLine& line)
    {
        ChatParserNameVector names;
        GetCandidates(kind, names);
        if (names.IsEmpty())
        {
            // The text is left as it was, so the caller can try another kind or fall back to the
            // plain line.
            return false;
        }
        SetText(Build(command, names[forward ? 0 : names.Size() - 1], line.message.Get()));
        return true;
    }

    void ChatParser::StepWithin(int kind, bool wrapsAtEnds, bool forward, const ParsedChatLine& line)
    {
        ChatParserNameVector names;
        GetCandidates(kind, names);
        if (names.IsEmpty())
        {
            return;
        }
        int listed = -1;
        for (int i = 0; i < names.Size() && listed == -1; ++i)
        {
            if (String::IsEqualNoCase(line.name.Get(), names[i]))
            {
                listed = i;
            }
        }
        int next = 0;
        if (listed != -1)
        {
            // With three candidates, forward from index 2 gives 3 and backward from 0 gives -1.
            // Wrapping turns these into 0 and 2; otherwise the line loses its command and name and
            // keeps the message.
            next = listed + (forward ? 1 : -1);
            if (next < 0 || next >= names.Size())
            {
                if (!wrapsAtEnds)
                {
                    SetText(Build(u"", u"", line.message.Get()));
                    return;
                }
                next = next < 0 ? names.Size() - 1 : 0;
            }
        }
        else
        {
            // A name typed in part (or mistyped) becomes the closest candidate.
            int best = CharacterDistanceNoCase(line.name.Get(), names[0]);
            for (int i = 1; i < names.Size(); ++i)
            {
                const int distance = CharacterDistanceNoCase(line.name.Get(), names[i]);
                // Strictly less, so on a tie the earlier candidate stays; the direction plays no
                // part. An empty name is as far from a candidate as the sum of its letters: "Al"
                // is 141 and "Bob" 211, so "Al" wins.
                if (distance < best)
                {
                    best = distance;
                    next = i;
                }
            }
        }
        // The candidate goes into the text before the entry may drop it.
        SetText(Build(line.command.Get(), names[next], line.message.Get()));
    }

    void ChatParser::StepName(bool forward, int mode)
    {
        if (m_pCallback == nullptr)
        {
            return;
        }
        const ParsedChatLine line = Parse(m_pCallback->GetText());
        const FixedString<256>& command = line.command;
        if (Is(command, u"a") || Is(command, u"f"))
        {
            // Both commands become "w", and only the kind tells whose names are offered: "/f hi"
            // stepped forward turns into "/w Ann hi" if "Ann" is the first friend.
            if (!SwitchToWhisper(u"w", Is(command, u"a") ? NAMES_WHISPER : NAMES_WHISPER_FRIEND, forward, line))
            {
                SetText(Build(u"", u"", line.message.Get()));
            }
        }
        else if (Is(command, u"w"))
        {
            StepWithin(NAMES_WHISPER, mode == 0, forward, line);
        }
        else if (Is(command, u"wa"))
        {
            StepWithin(NAMES_WHISPER_ALLY, true, forward, line);
        }
        else if (Is(command, u"wf"))
        {
            StepWithin(NAMES_WHISPER_FRIEND, true, forward, line);
        }
        else if (Is(command, u"wr"))
        {
            StepWithin(NAMES_RECENT, true, forward, line);
        }
        else if (Is(command, u"r") || Is(command, u"ignore"))
        {
            // A reply's name is the parser's; an ignored name is typed whole.
        }
        else if (mode == 1)
        {
            // The friends are asked only when the plain whisper has no candidates, and the command
            // is then "wf", so later steps stay among them. A command not matched above also comes
            // here and is replaced.
            if (!SwitchToWhisper(u"w", NAMES_WHISPER, forward, line) &&
                !SwitchToWhisper(u"wf", NAMES_WHISPER_FRIEND, forward, line))
            {
                SetText(Build(u"", u"", line.message.Get()));
            }
        }
        else if (mode == 2)
        {
            SetText(Build(u"a", u"", line.message.Get()));
        }
    }
}
