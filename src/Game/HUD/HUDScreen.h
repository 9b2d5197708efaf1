#pragma once
// A full-screen window the HUD opens and closes (the escape menu, the
// player, NPC, research and relationships screens) or the game-over dialog.
// Open sets the window's open flag, tells it OnOpenChanged and then that the
// screen opened; Close is the reverse. Opening an open screen and closing a
// closed one do nothing. The HUD holds one per kind, or none before its
// start-up made them (or a test set none), and skips a missing one. While a
// screen is open the HUD's keys go to it first (OnFocusKey).

namespace Kvar
{
    struct KeyEvent;

    class HUDScreen
    {
    public:
        virtual ~HUDScreen() = default;

        virtual bool IsOpen() const = 0;
        virtual void Open() = 0;
        virtual void Close() = 0;
        // The page or tab shown (the player screen: the player's index); -1
        // for a screen without pages. A page the screen does not have keeps
        // the current one.
        virtual int GetPage() const { return -1; }
        virtual void SetPage(int /*page*/) {}
        // The escape menu shows a page with a text entry.
        virtual bool IsTextEntryShown() const { return false; }
        // A key for the open screen's focus group; whether the screen took it.
        virtual bool OnFocusKey(const KeyEvent& event)
        {
            (void)event;
            return false;
        }
    };
}
