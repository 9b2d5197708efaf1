#pragma once
// The base of the full-screen windows the HUD opens over a running game
// (escape menu, player and research screens): a tab window as first child
// whose close button closes the screen, the 1024 x 768 content rectangle
// centred horizontally at the top of the parent, and the open and close
// steps the HUD drives. Opening sets the open flag, tells OnOpenChanged and
// then OnScreenOpened; closing is the reverse; opening an open screen and
// closing a closed one do nothing. Every screen reads its definition from
// "<name>.window" (a WindowDef: writing it is refused).
//
// Each screen is the focus group of its widgets, modal: while it is open the
// HUD's keys go to it alone (OnFocusKey). The player, research, NPC and
// relationships screens take Enter before any widget to start a chat line
// (StartsChatOnEnter); the escape menu keeps its keys for its widgets.

#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/FocusWindowCallback.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/HUDScreen.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class HUDServices;
    class InGameScreenServices;

    class InGameScreen : public FocusWindow,
                         public FocusWindowCallback,
                         public Window,
                         public WindowDef,
                         public HUDScreen,
                         public TabWindowCallback
    {
    public:
        static constexpr int CONTENT_WIDTH = 1024;
        static constexpr int CONTENT_HEIGHT = 768;

        InGameScreen(const char16_t* windowName, int maxTabs);
        ~InGameScreen() override;

        // Both are the game's while the HUD runs; tests give their own.
        void SetServices(HUDServices* services, InGameScreenServices* screenServices);
        // NULL before SetServices.
        HUDServices* GetServices() const { return m_pServices; }
        // The neutral answers before SetServices.
        InGameScreenServices& GetScreenServices() const;

        // HUDScreen.
        bool IsOpen() const override { return isVisible; }
        void Open() override;
        void Close() override;

        // HUDScreen: the key through the screen's focus group.
        bool OnFocusKey(const KeyEvent& event) override { return DeliverKey(event); }

        // TabWindowCallback: the close button.
        void OnTabWindowClosed() override { Close(); }

        void OnParentAreaChanged() override;
        // The screen's outline over its children while "Show Window Areas" is on.
        void PaintContents(const Point& cursorPosition) override;

        // The outline's named colour (white).
        static constexpr int OUTLINE_COLOUR = 135;

        TabWindow tabWindow;

    protected:
        // The focus input of the screens that chat: Enter opens the HUD's chat
        // entry and is taken; any other key is not.
        static bool StartsChatOnEnter(const KeyEvent& event);

        virtual void OnScreenOpened() {}
        virtual void OnScreenClosed() {}

    private:
        HUDServices* m_pServices = nullptr;
        InGameScreenServices* m_pScreenServices = nullptr;
    };
}
