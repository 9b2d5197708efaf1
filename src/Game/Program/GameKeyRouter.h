#pragma once
// The host window's key messages to the window tree, once a frame before the
// game's update. A key-down becomes a key event only for the keys that type
// nothing (the arrows, Home, End, Delete); everything else arrives as a
// typed character, the control characters standing for Backspace, Enter,
// Escape, Tab and Ctrl+X, Ctrl+C, Ctrl+V.
//
// One key goes to the first that is there, in this order: the game's debug
// menu while shown (its page keys, typed characters only), the profiler card
// while open (every key), the message box while open, the stats screen while
// shown, the front end's current screen (or an open dialog on it, topmost
// first) while a screen is shown or pending, then the HUD: the chat line
// while its entry is open, the rename window's name while it is open, else
// the HUD's own key handling (an open full screen, then Enter opening the
// chat line). Focus groups take keys through FocusWindow::DeliverKey.
//
// The keys reach the user inputs' hot keys on their own way (the keyboard
// device, read in the frame's render): a window that uses a key does not
// take it from them, and the user actions refuse keyboard hot keys while a
// text entry of the HUD is active.

namespace Kvar
{
    class Game;
    class HUD;
    struct KeyEvent;

    namespace Platform
    {
        struct HostKeyMessage;
    }

    class GameKeyRouter
    {
    public:
        // False for a message that is no key of the windows (a key-down that
        // also types, an unknown control character).
        static bool ToKeyEvent(const Platform::HostKeyMessage& message, KeyEvent& event);
        // Whether a window used the key.
        static bool Deliver(Game& game, const KeyEvent& event);
        // The HUD's part of Deliver.
        static bool DeliverToHUD(HUD& hud, const KeyEvent& event);
        // Every waiting message of the host window, in order.
        static void DeliverHostKeys(Game& game);
    };
}
