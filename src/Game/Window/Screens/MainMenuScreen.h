#pragma once
// The main menu (screen 3): a backdrop, a logo, a title with its overlay,
// and the buttons to the single-player setup (4), the LAN setup (6), the
// online lobby's login (9) and the options (8), an update button and quit.
// It is its own definition, registered as "SteamMainmenuScreen".
//
// Nothing is ever started from a definition: there is no updater, so the
// update button (present only with "hasUpdateButton") is shown disabled and
// does nothing, and "hasUpgradeButtons" adds no buttons and no keys. Quit
// asks the host window to close; the program's usual shut-down follows.
// The first opening after start-up has the HUD fade the screen in.

#include "Engine/Render/Font/FontID.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class FrontEnd;

    class MainMenuScreen final : public WindowDef, public FrontEndScreen, public ScreenButtonCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"SteamMainmenuScreen";

        explicit MainMenuScreen(FrontEnd& frontEnd);
        ~MainMenuScreen() override;

        void Read(Archive& archive) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnScreenOpened() override;
        void Paint(const Point& cursorPosition) override;
        // Every button but the update button.
        bool IsWindowEnabled(const Window* window) const override;

        BrushRef backdrop;
        Rectangle logoIconRefArea;
        BrushRef logoIcon;
        BrushRef logoIconAlternate;
        Rectangle titleRefArea;
        FixedString<256> titleStringId;
        int titleFont = 0;
        Rectangle titleOverlayRefArea;
        BrushRef titleOverlay;
        bool hasUpdateButton = false;
        bool hasUpgradeButtons = false;

        FixedIconAndTextScreenButton singlePlayerButton;
        FixedIconAndTextScreenButton multiPlayerButton;
        FixedIconAndTextScreenButton orvixButton;
        FixedIconAndTextScreenButton optionsButton;
        FixedIconAndTextScreenButton updateButton;
        FixedIconAndTextScreenButton quitButton;

    private:
        Rectangle Offset(const Rectangle& refArea) const;
        void ShowUpdateButton(bool isShown);

        FrontEnd& m_FrontEnd;
        bool m_IsUpdateButtonAdded = false;
    };
}
