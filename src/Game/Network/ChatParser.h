#pragma once
// The chat entries' reading of a typed line: "/command name message", where
// only the whispering and ignoring commands take a name, a name with a space
// is written between double quotes, and command letters ignore case (a
// capital W whispers). The parser builds such lines back, steps the name of a
// line through the candidates its entry offers (a key binding), and keeps
// the last 20 correspondents for the reply command "/r".
//
// The entry that owns a parser implements ChatParserCallback (its text and
// its candidate names) and decides what each command does; the parser keeps
// no pointer to a candidate beyond the call that gave it. Every text is cut
// silently at 255 units, as the entry holds no more.
//
// The HUD's and the lobby's chat entries (V and G7) implement
// ChatParserCallback. The ignore command's list is IgnoreSystem, one for the
// program (g_Game.ignoreSystem), read back at start-up (step 35) and
// forgotten at shut-down.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    // Filled by the entry for the length of one call.
    using ChatParserNameVector = DynamicVector<const char16_t*, 1>;

    class ChatParserCallback
    {
    public:
        virtual ~ChatParserCallback() = default;
        virtual const char16_t* GetText() = 0;
        virtual void SetText(const char16_t* text) = 0;
        // The candidates of a kind: 0 for "w", 1 for "wa", 2 for "wf".
        virtual void GetNames(int kind, ChatParserNameVector& names) = 0;
    };

    struct ParsedChatLine
    {
        FixedString<256> command;
        FixedString<256> name;
        FixedString<256> message;
    };

    namespace ChatCommandType
    {
        enum Enum
        {
            Invalid = -1,
            Unknown = 0,
            Help,
            Message,
            Allies,
            Friends,
            Whisper,
            WhisperAlly,
            WhisperFriend,
            Ignore,
        };
    }

    struct ChatCommand
    {
        ChatCommandType::Enum type = ChatCommandType::Invalid;
        FixedString<256> name;
        FixedString<256> message;
    };

    class ChatParser
    {
    public:
        static constexpr int MAX_RECENT_NAMES = 20;
        // The candidate kinds of stepping; the recent names are the parser's own.
        static constexpr int NAMES_WHISPER = 0;
        static constexpr int NAMES_WHISPER_ALLY = 1;
        static constexpr int NAMES_WHISPER_FRIEND = 2;
        static constexpr int NAMES_RECENT = 3;

        explicit ChatParser(ChatParserCallback* callback);

        ParsedChatLine Parse(const char16_t* text) const;
        static FixedString<256> Build(const char16_t* command, const char16_t* name, const char16_t* message);
        ChatCommand GetCommand(const char16_t* text) const;
        static bool TakesName(const char16_t* command);

        // Most recent last; a name already listed moves to the end.
        void AddRecentName(const char16_t* name);
        const FixedVector<FixedString<256>, MAX_RECENT_NAMES>& GetRecentNames() const { return m_RecentNames; }

        // Replaces the entry's text with the next (forward) or previous
        // candidate name. mode: 0 cycles plain whispers; 1 also turns a plain
        // line into a whisper, and stepping a whisper past either end gives
        // the plain line back; 2 turns a plain line into one to the allies.
        void StepName(bool forward, int mode);

    private:
        void GetCandidates(int kind, ChatParserNameVector& names);
        // Build(command, first or last candidate of kind, message); false when
        // the kind has no candidates.
        bool SwitchToWhisper(const char16_t* command, int kind, bool forward, const ParsedChatLine& line);
        void StepWithin(int kind, bool wrapsAtEnds, bool forward, const ParsedChatLine& line);
        void SetText(const FixedString<256>& text);

        ChatParserCallback* m_pCallback;
        FixedVector<FixedString<256>, MAX_RECENT_NAMES> m_RecentNames;
    };
}
