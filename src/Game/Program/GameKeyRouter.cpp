/*
 * Turns host key messages into key events and hands each to a single receiver, chosen by what is
 * open at that moment. DeliverHostKeys drains the queue, ToKeyEvent translates or rejects a
 * message, and Deliver walks the receivers from the topmost down, ending in DeliverToHUD. Once an
 * open receiver is found its answer is final, even if it did not use the key; only the debug menu
 * lets unused keys pass on.
 */
#include "Game/Program/GameKeyRouter.h"

#include "Engine/Core/Core.h"
#include "Engine/Platform/HostWindow.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/ProfilerCard.h"
#include "Game/HUD/ChangeNameWindow.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Program/Game.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/StatsScreen.h"

namespace Kvar
{
    namespace
    {
        // Answers -1 for keys that also type something; they arrive again as characters, and
        // taking both messages would handle one press twice.
        int KindOfKeyDown(uint32_t key)
        {
            switch (key)
            {
            case Platform::HostKey::UP: return KeyKind::UP;
            case Platform::HostKey::DOWN: return KeyKind::DOWN;
            case Platform::HostKey::LEFT: return KeyKind::LEFT;
            case Platform::HostKey::RIGHT: return KeyKind::RIGHT;
            case Platform::HostKey::DELETE_KEY: return KeyKind::DELETE_KEY;
            case Platform::HostKey::HOME: return KeyKind::HOME;
            case Platform::HostKey::END: return KeyKind::END;
            default: return -1;
            }
        }

        // Ctrl with a letter types that letter's place in the alphabet: X is the 24th letter,
        // hence 0x18 for cut, and C is the 3rd, hence 0x03 for copy. Codes above 0xFFFF give -1
        // because the event holds a single char16_t: 0x1F600 would be cut to 0xF600, a different
        // character.
        int KindOfCharacter(uint32_t character)
        {
            switch (character)
            {
            case 0x08: return KeyKind::BACKSPACE;
            case 0x0D: return KeyKind::ENTER;
            case 0x1B: return KeyKind::ESCAPE;
            case 0x09: return KeyKind::TAB;
            case 0x20: return KeyKind::SPACE;
            case 0x18: return KeyKind::CUT;
            case 0x03: return KeyKind::COPY;
            case 0x16: return KeyKind::PASTE;
            default:
                // No other control character types anything.
                return character < 0x20 || character == 0x7F || character > 0xFFFF ? -1 : KeyKind::CHARACTER;
            }
        }

        // The topmost shown window at or below this one that owns a focus
        // group: an open dialog over its screen, else the screen.
        FocusWindow* FindKeyGroup(Window& window)
        {
            // Later children lie on top, so the walk runs backwards. It goes depth first, so a
            // group inside a child wins over this window's own, and a hidden child is skipped with
            // everything in it.
            for (int i = window.children.Size() - 1; i >= 0; --i)
            {
                Window* child = window.children[i];
                if (child != nullptr && child->isVisible)
                {
                    if (FocusWindow* group = FindKeyGroup(*child))
                    {
                        return group;
                    }
                }
            }
            FocusWindow* group = window.focusWindow;
            // A window may point at a group that another window owns. Such a group does not count
            // here; it is found only when the search reaches its owner.
            return group != nullptr && group->owner == &window ? group : nullptr;
        }
    }

    bool GameKeyRouter::DeliverToHUD(HUD& hud, const KeyEvent& event)
    {
        // An open entry has every key: it alone knows Enter (send, rename).
        if (ChatWindow* chat = hud.GetChatWindow(); chat != nullptr && chat->IsTextEntryOpen())
        {
            return chat->GetEntry().OnKey(event);
        }
        // Asked after the chat entry, which wins if both are open. A key the name entry does not
        // use stops here and does not reach the HUD.
        if (ChangeNameWindow* rename = hud.GetRenameWindow(); rename != nullptr && rename->IsOpen())
        {
            return rename->GetEntry().OnKey(event);
        }
        return hud.OnKey(event);
    }

    bool GameKeyRouter::ToKeyEvent(const Platform::HostKeyMessage& message, KeyEvent& event)
    {
        const bool isCharacter = message.type == Platform::HostKeyMessage::Type::Character;
        const int kind = isCharacter ? KindOfCharacter(message.code) : KindOfKeyDown(message.code);
        if (kind < 0)
        {
            // The event is left unchanged on this path, so the caller must not read it after
            // false.
            return false;
        }
        event.kind = kind;
        // Space has a kind of its own but still types, so it carries its character too; Backspace,
        // Enter, the arrows and the like carry 0. Code 0x41 becomes kind CHARACTER with u'A'.
        event.character = kind == KeyKind::CHARACTER ? char16_t(message.code) : kind == KeyKind::SPACE ? u' ' : char16_t(0);
        // A message with a count of zero or less still stands for one press.
        event.repeatCount = message.repeatCount > 0 ? message.repeatCount : 1;
        return true;
    }

    bool GameKeyRouter::Deliver(Game& game, const KeyEvent& event)
    {
        // The only step that can decline: when the menu does not use the character, the key goes
        // on to the receivers below.
        if (game.debugMenu.IsVisible() && (event.kind == KeyKind::CHARACTER || event.kind == KeyKind::SPACE) &&
            game.debugMenu.OnKey(event.character, InputState::Get().IsShiftHeld()))
        {
            return true;
        }
        if (ProfilerCard* card = g_Core.GetProfilerCard(); card != nullptr && card->IsOpen())
        {
            return card->OnKey(event);
        }
        // The message box lies over every screen and the HUD.
        if (g_MessageWindow.IsOpen() && g_MessageWindow.IsVisibleRecursive())
        {
            return g_MessageWindow.DeliverKey(event);
        }
        if (StatsScreen* stats = game.GetStatsScreen(); stats != nullptr && stats->IsVisibleRecursive())
        {
            return stats->DeliverKey(event);
        }
        // A pending screen counts as well, so a key pressed before it appears is dropped here
        // rather than reaching the HUD behind it.
        if (game.frontEnd->IsScreenShownOrPending())
        {
            // Keys, like clicks, wait for a screen that takes input (not while it fades).
            Window* frontEnd = game.frontEnd->GetWindow();
            FocusWindow* group = frontEnd != nullptr && frontEnd->IsVisibleRecursive() ? FindKeyGroup(*frontEnd) : nullptr;
            // False without a group, and also while the group's owner or a window above it is
            // disabled.
            return group != nullptr && group->owner->IsEnabledRecursive() && group->DeliverKey(event);
        }
        HUD* hud = game.hud->GetHUD();
        return hud != nullptr && hud->IsVisibleRecursive() && DeliverToHUD(*hud, event);
    }

    void GameKeyRouter::DeliverHostKeys(Game& game)
    {
        Platform::HostWindow& window = Platform::GetHostWindow();
        Platform::HostKeyMessage message;
        while (window.TakeKeyMessage(message))
        {
            KeyEvent event;
            if (ToKeyEvent(message, event))
            {
                // Each message is routed afresh, as the one before may have opened or closed a
                // window: after an Enter that opens the chat line, the next character in the same
                // frame goes to its entry. The result is ignored, since an unused key has nowhere
                // else to go from here.
                Deliver(game, event);
            }
        }
    }
}
