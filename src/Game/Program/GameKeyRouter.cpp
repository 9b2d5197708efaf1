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
        // The toolkit's key kinds.
        namespace Kind
        {
            constexpr int CHARACTER = 0;
            constexpr int BACKSPACE = 1;
            constexpr int ENTER = 2;
            constexpr int ESCAPE = 3;
            constexpr int TAB = 4;
            constexpr int UP = 6;
            constexpr int DOWN = 7;
            constexpr int LEFT = 8;
            constexpr int RIGHT = 9;
            constexpr int DELETE_KEY = 10;
            constexpr int HOME = 11;
            constexpr int END = 12;
            constexpr int SPACE = 14;
            constexpr int CUT = 15;
            constexpr int COPY = 16;
            constexpr int PASTE = 17;
        }

        int KindOfKeyDown(uint32_t key)
        {
            switch (key)
            {
            case Platform::HostKey::UP: return Kind::UP;
            case Platform::HostKey::DOWN: return Kind::DOWN;
            case Platform::HostKey::LEFT: return Kind::LEFT;
            case Platform::HostKey::RIGHT: return Kind::RIGHT;
            case Platform::HostKey::DELETE_KEY: return Kind::DELETE_KEY;
            case Platform::HostKey::HOME: return Kind::HOME;
            case Platform::HostKey::END: return Kind::END;
            default: return -1;
            }
        }

        int KindOfCharacter(uint32_t character)
        {
            switch (character)
            {
            case 0x08: return Kind::BACKSPACE;
            case 0x0D: return Kind::ENTER;
            case 0x1B: return Kind::ESCAPE;
            case 0x09: return Kind::TAB;
            case 0x20: return Kind::SPACE;
            case 0x18: return Kind::CUT;
            case 0x03: return Kind::COPY;
            case 0x16: return Kind::PASTE;
            default:
                // No other control character types anything.
                return character < 0x20 || character == 0x7F || character > 0xFFFF ? -1 : Kind::CHARACTER;
            }
        }

        // The topmost shown window at or below this one that owns a focus
        // group: an open dialog over its screen, else the screen.
        FocusWindow* FindKeyGroup(Window& window)
        {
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
            return false;
        }
        event.kind = kind;
        event.character = kind == Kind::CHARACTER ? char16_t(message.code) : kind == Kind::SPACE ? u' ' : char16_t(0);
        event.repeatCount = message.repeatCount > 0 ? message.repeatCount : 1;
        return true;
    }

    bool GameKeyRouter::Deliver(Game& game, const KeyEvent& event)
    {
        if (game.debugMenu.IsVisible() && (event.kind == Kind::CHARACTER || event.kind == Kind::SPACE) &&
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
        if (game.frontEnd->IsScreenShownOrPending())
        {
            // Keys, like clicks, wait for a screen that takes input (not while it fades).
            Window* frontEnd = game.frontEnd->GetWindow();
            FocusWindow* group = frontEnd != nullptr && frontEnd->IsVisibleRecursive() ? FindKeyGroup(*frontEnd) : nullptr;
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
                Deliver(game, event);
            }
        }
    }
}
