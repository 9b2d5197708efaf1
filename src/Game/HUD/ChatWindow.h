#pragma once
// The HUD's chat: coloured lines that stay fully visible for
// "messageVisibleTime" and then fade out over "messageFadeTime", above a
// one-line entry that opens on Enter. Every line is also written to the
// debug output as "Chat> %s". Texts added here are shown as given, never
// used as formats.
//
// A typed line is parsed (ChatParser) into a kind: a plain line, "a" and a
// whisper to a human player of the game ("w", "wr", "r", "wa") go out as one
// in-game chat command to their recipients, and the entry keeps the command
// for the next line; "ignore" changes the program's ignore list; "f", and
// whispers to no player of the game, go to the lobby when logged in. A
// player the user ignores adds no line and plays no sound, yet becomes the
// one "r" replies to.
//
// Clicks pass through the window, its list and its entry. The list is
// hidden while it holds no line or its newest line has faded.

#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/FocusWindowCallback.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/ChatWindowDef.h"
#include "Game/Network/ChatParser.h"

namespace Kvar
{
    class Color;
    class HUD;

    class ChatWindow final : public Window, public FocusWindow, public FocusWindowCallback
    {
    public:
        // The entry takes at most this many characters.
        static constexpr int MAX_ENTRY_LENGTH = 199;
        // Screens this high or lower use the low-resolution area.
        static constexpr int LOW_RES_MAX_HEIGHT = 768;

        explicit ChatWindow(HUD& hud);
        ~ChatWindow() override;

        void AddMessage(const char16_t* text, const Color& colour);
        void AddSystemMessage(const char16_t* text);
        // A player's line: the message type is its chat command kind (2, 3, 5 or 6).
        void AddPlayerMessage(int playerIndex, const char16_t* text, int messageType);
        // A lobby line during the game (a kind of the lobby client's).
        void AddLobbyMessage(int messageKind, const char16_t* text, const char16_t* name);

        void OpenTextEntry();
        void CloseTextEntry();
        bool IsTextEntryOpen() const { return m_Entry.isVisible; }
        void Clear();
        // Sends the entry's line (the Enter key) and closes the entry.
        void SendEnteredLine();

        ChatWindowDef& GetDef() { return m_Def; }
        TextList& GetList() { return m_List; }
        TextEntry& GetEntry() { return m_Entry; }
        ChatParser& GetParser() { return m_Entry.parser; }
        // The alpha of the newest line now; 0 without one.
        float GetNewestLineAlpha() const;

        bool OnCursorButtonDown(const Point&, int) override { return false; }
        bool OnCursorButtonClicked(const Point&, int) override { return false; }
        void Paint(const Point& cursorPosition) override;
        bool IsFocusModal() override { return false; }

    private:
        class CustomTextList final : public TextList
        {
        public:
            explicit CustomTextList(ChatWindow& chat);
            bool OnCursorButtonDown(const Point&, int) override { return false; }
            bool OnScrollWheel(const Point& position, float delta) override;

        private:
            ChatWindow& m_Chat;
        };

        class CustomTextEntry final : public TextEntry, public ChatParserCallback
        {
        public:
            explicit CustomTextEntry(ChatWindow& chat);
            bool OnCursorButtonDown(const Point&, int) override { return false; }
            bool OnCursorButtonClicked(const Point&, int) override { return false; }
            bool OnKey(const KeyEvent& event) override;

            const char16_t* GetText() override { return text.Get(); }
            void SetText(const char16_t* newText) override { TextEntry::SetText(newText); }
            void GetNames(int kind, ChatParserNameVector& names) override;

            ChatParser parser;

        private:
            ChatWindow& m_Chat;
            // The names handed out by the last GetNames.
            DynamicVector<FixedString<256>, 1> m_Names;
        };

        void RestartFades();
        void SetFade(TextListItem& line, float now) const;
        void Layout();
        // The line that is no in-game message: the ignore list, the lobby.
        void HandleOtherCommand(const ChatCommand& command);

        HUD& m_HUD;
        ChatWindowDef m_Def;
        CustomTextList m_List;
        CustomTextEntry m_Entry;
    };
}
