#pragma once
// The LAN game lobby (screen 7), opened on the host and on every client once
// the host accepted the machine's player. It reads and changes the game
// setup in place, so every machine shows a setup change as soon as its
// command ran. Players chat in a short list, mark themselves ready, and the
// host starts. It is its own definition, registered as
// "MultiPlayerGameLobbyScreen".
//
// Enable rules: back is disabled while the local slot is marked ready;
// start follows PlayerSetup::CanStartGame, which a client's setup never
// meets. Enter in the chat entry sends the entry's text (even empty) as a
// chat command for the local slot; without a local slot nothing is sent.
// The first galaxy setup after the screen was made or closed shows no
// notice; a later one whose game options differ from those shown adds the
// "setup changed" line to the chat. Closing empties the entry and the chat.

#include "Engine/Window/BrushRef.h"
#include "Game/Core/GameOptions.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindowCallback.h"
#include "Game/Window/Screens/PlayerSetupWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class GalaxySetup;
    class LanScreenSetup;
    class LobbyScreenSetup;
    class WindowDefs;

    class MultiPlayerGameLobbyScreen final : public WindowDef,
                                             public FrontEndScreen,
                                             public ScreenButtonCallback,
                                             public GameOptionsDialogWindowCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"MultiPlayerGameLobbyScreen";
        static constexpr int MAX_CHAT_LENGTH = 200;

        MultiPlayerGameLobbyScreen(LobbyScreenSetup& setup, LanScreenSetup& lan);
        ~MultiPlayerGameLobbyScreen() override;

        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void Read(Archive& archive) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        bool OnKey(const KeyEvent& event) override;
        void Paint(const Point& cursorPosition) override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnScreenClosed() override;

        // A formatted chat line ("name: text"), appended and scrolled to.
        void AddChatLine(const char16_t* line);
        void OnGalaxySetupChanged(const GalaxySetup& setup);
        // Enter in the chat entry.
        void SendChatLine();

        // GameOptionsDialogWindowCallback.
        bool UsesRememberedOptions() override { return false; }
        bool AreOptionsReadOnly() override;
        void OnGameOptionsChanged() override;

        BrushRef backdrop;
        ScreenTextEntryDef textEntryDef;
        FixedIconAndTextScreenButton backButton;
        FixedIconAndTextScreenButton startGameButton;
        FixedIconAndTextScreenButton openGameOptionsDialogButton;
        ScreenTextList chatReceivedTextList;
        ScreenTextEntry chatEntry;
        PlayerSetupWindow playerSetupWindow;
        GameOptionsDialogWindow gameOptionsDialog;
        Rectangle playerSetupWindowArea;
        // The galaxy setup received last, without the description; it keeps
        // the game options it showed.
        GalaxyInfoWindow galaxyInfoWindow{false, nullptr};
        bool isFirstUpdate = true;

    private:
        LobbyScreenSetup& m_Setup;
        LanScreenSetup& m_Lan;
    };
}
