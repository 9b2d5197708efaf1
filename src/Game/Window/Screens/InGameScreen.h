#pragma once
// The base of the full-screen windows the HUD opens over a running game
// (escape menu, player and research screens): a tab window as first child
// whose close button closes the screen, the 1024 x 768 content rectangle
// centred horizontally at the top of the parent, and the open and close
// steps the HUD drives. Opening sets the open flag, tells OnOpenChanged and
// then OnScreenOpened; closing is the reverse; opening an open screen and
// closing a closed one do nothing. Every screen reads its definition from
// "<name>.window" (a WindowDef: writing it is refused).

#include "Engine/Window/Window.h"
#include "Game/HUD/HUDScreen.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class HUDServices;
    class InGameScreenServices;

    class InGameScreen : public Window, public WindowDef, public HUDScreen, public TabWindowCallback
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

        // TabWindowCallback: the close button.
        void OnTabWindowClosed() override { Close(); }

        void OnParentAreaChanged() override;
        // The screen's outline over its children while "Show Window Areas" is on.
        void PaintContents(const Point& cursorPosition) override;

        // The outline's named colour (white).
        static constexpr int OUTLINE_COLOUR = 135;

        TabWindow tabWindow;

    protected:
        virtual void OnScreenOpened() {}
        virtual void OnScreenClosed() {}

    private:
        HUDServices* m_pServices = nullptr;
        InGameScreenServices* m_pScreenServices = nullptr;
    };
}
