#pragma once
// The single-player game lobby (screen 5): the player setup table over the
// game setup's player setup, the game options dialog, and the buttons back
// to the single-player setup, to the options and to the start. It holds no
// copy of the setups: what it shows and changes is the game setup's. It is
// its own definition, registered as "SinglePlayerGameLobbyScreen".
//
// The options are editable exactly for the setups this machine hosts (odd
// setup types); an accepted dialog copies its options into the galaxy setup
// and sends the host setup again, even when nothing changed.

#include "Engine/Window/BrushRef.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindowCallback.h"
#include "Game/Window/Screens/PlayerSetupWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class FrontEnd;
    class LobbyScreenSetup;
    class WindowDefs;

    class SinglePlayerGameLobbyScreen final : public WindowDef,
                                              public FrontEndScreen,
                                              public ScreenButtonCallback,
                                              public GameOptionsDialogWindowCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"SinglePlayerGameLobbyScreen";

        SinglePlayerGameLobbyScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup);
        ~SinglePlayerGameLobbyScreen() override;

        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void Read(Archive& archive) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void Paint(const Point& cursorPosition) override;
        // The start button only while the player setup can start.
        bool IsWindowEnabled(const Window* window) const override;

        // GameOptionsDialogWindowCallback.
        bool UsesRememberedOptions() override { return false; }
        bool AreOptionsReadOnly() override;
        void OnGameOptionsChanged() override;

        BrushRef backdrop;
        FixedIconAndTextScreenButton backButton;
        FixedIconAndTextScreenButton startGameButton;
        FixedIconAndTextScreenButton openGameOptionsDialogButton;
        PlayerSetupWindow playerSetupWindow;
        // Without the description; the front end gives it the saved games
        // and shows the game setup's galaxy on it.
        GalaxyInfoWindow galaxyInfoWindow{false, nullptr};
        GameOptionsDialogWindow gameOptionsDialog;
        // The table places itself by its own definition ("PlayerSetup"); the
        // screen's key keeps its area.
        Rectangle playerSetupWindowArea;

    private:
        FrontEnd& m_FrontEnd;
        LobbyScreenSetup& m_Setup;
    };
}
