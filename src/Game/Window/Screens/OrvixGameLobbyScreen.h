#pragma once
// The online lobby's game lobby (screen 11): the waiting room of a custom
// game hosted or joined through the lobby service. It shows the game setup's
// player setup table, the lobby chat of the current channel and the buttons
// back (leaves the game), start and game options. Like the single-player
// lobby it holds no copy of the setups: what it shows is the game setup's.
// Its enable rules, backdrop and option rights are the local-network
// lobby's: back while the local slot is not marked ready, start while the
// player setup can start, options editable on the host (odd setup types).
//
// The chat: the front end hands it the lobby client's joined channel, chat
// lines and notices, and the game setup's setup changes. A setup change
// writes a notice only when its options differ from those shown before,
// and never for the first setup after the screen was made or closed.
// Every appended line scrolls the list to the newest line. A whisper chosen
// in a slot's player dialog starts in this screen's chat entry.

#include "Engine/Window/BrushRef.h"
#include "Game/Core/GameOptions.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/Screens/ChangeChannelDialogWindow.h"
#include "Game/Window/Screens/ChannelNameWindow.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindowCallback.h"
#include "Game/Window/Screens/OrvixChatTextEntry.h"
#include "Game/Window/Screens/OrvixPlayerInfoDialogWindow.h"
#include "Game/Window/Screens/PlayerSetupWindow.h"
#include "Game/Window/WindowDef.h"

#include <array>

namespace Kvar
{
    class GalaxySetup;
    class LobbyScreenSetup;
    class OrvixScreenServices;
    class WindowDefs;

    class OrvixGameLobbyScreen final : public WindowDef,
                                       public FrontEndScreen,
                                       public ScreenButtonCallback,
                                       public GameOptionsDialogWindowCallback,
                                       public OrvixPlayerInfoDialogWindow::Owner
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixGameLobbyScreen";
        // Lines kept in the chat list.
        static constexpr int MAX_CHAT_LINES = 200;

        OrvixGameLobbyScreen(LobbyScreenSetup& setup, OrvixScreenServices& services);
        ~OrvixGameLobbyScreen() override;

        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void Read(Archive& archive) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void Paint(const Point& cursorPosition) override;
        bool IsWindowEnabled(const Window* window) const override;
        bool OnKey(const KeyEvent& event) override;
        void OnScreenOpened() override;
        void OnScreenClosed() override;

        // GameOptionsDialogWindowCallback.
        bool UsesRememberedOptions() override { return false; }
        bool AreOptionsReadOnly() override;
        void OnGameOptionsChanged() override;

        // OrvixPlayerInfoDialogWindow::Owner.
        void StartWhisper(const char16_t* playerName) override;

        // From the front end and the game setup.
        void AddChatLine(const char16_t* text, const Color& colour);
        void OnChatChannelJoined(const char16_t* channel);
        void OnChatMessage(const char16_t* name, int kind, const char16_t* message);
        void OnGameSetupChanged(const GalaxySetup& setup);
        // The lobby server's player information: the slot dialog's player's.
        void OnPlayerInfo(const OrvixPlayerInfo& info);

        BrushRef backdrop;
        ScreenTextEntryDef textEntryDef;
        FixedIconAndTextScreenButton backButton;
        FixedIconAndTextScreenButton startGameButton;
        FixedIconAndTextScreenButton openGameOptionsDialogButton;
        ScreenTextList chatReceivedTextList;
        OrvixChatTextEntry chatEntry;
        PlayerSetupWindow playerSetupWindow;
        // Its saved games are the front end's (none until it hands them).
        GalaxyInfoWindow galaxyInfoWindow{false, nullptr};
        ChannelNameWindow channelNameWindow;
        FixedIconAndTextScreenButton changeChannelButton;
        ChangeChannelDialogWindow changeChannelDialog;
        GameOptionsDialogWindow gameOptionsDialog;
        Rectangle playerSetupWindowArea;
        bool isFirstChange = true;

    private:
        // In painting order, the dialogs last.
        std::array<Window*, 13> Children();

        LobbyScreenSetup& m_Setup;
    };
}
