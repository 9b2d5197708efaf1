#pragma once
// The one-line chat input of the lobby screens: a text entry of at most 199
// characters that owns the chat parser and answers it. The tab key steps the
// name of the line through the channel's players or the online friends
// (Shift backwards); the owning page calls SendText on Enter. The parser's
// recent names (the reply command's) are the whisper senders the owner adds.

#include "Game/Network/ChatFormatter.h"
#include "Game/Network/ChatParser.h"
#include "Game/Window/ScreenTextEntry.h"

namespace Kvar
{
    class OrvixScreenServices;
    class ScreenTextEntryDef;

    class OrvixChatTextEntry final : public ScreenTextEntry, public ChatParserCallback
    {
    public:
        static constexpr int MAX_TEXT_LENGTH = 199;
        static constexpr int KEY_TAB = 4;

        OrvixChatTextEntry(ScreenTextEntryDef* entryDef, OrvixScreenServices& services);
        ~OrvixChatTextEntry() override = default;

        // Carries out the typed line (sent to the lobby, or the ignore
        // command's local line: handled) and empties the entry. An empty
        // entry does nothing.
        void SendText(bool& handled, ChatFormatter::FormattedText& formatted);
        // A whisper line to the name with no message yet, the field focused.
        void StartWhisper(const char16_t* playerName);

        // ChatParserCallback.
        const char16_t* GetText() override { return textEntry.text.Get(); }
        void SetText(const char16_t* text) override;
        void GetNames(int kind, ChatParserNameVector& names) override;

        bool OnKey(const KeyEvent& event) override;

        ChatParser parser{this};

    private:
        OrvixScreenServices& m_Services;
    };
}
