#pragma once
// The LAN setup's join page: the host's address and port, the games LAN
// discovery found, and the join button. Both entries are kept in the
// settings as they change ("LastGameAddressConnectedTo",
// "LastGameHostPortConnectedTo"); choosing a found game overwrites both.
// Discovery runs while the page is shown: the page is the discovery
// client's callback only then, and StopDiscovery clears the callback,
// releases the socket and empties both lists.
//
// The port entry takes digits only and its text is read without overflow:
// only a port of 1 to 65535 is stored, otherwise the setting keeps the last
// valid port and join stays disabled. While the machine is busy (connecting,
// connected or hosting) every window of the page but the password dialog is
// disabled. When the host's game information arrives the page joins at once,
// or asks for the password first (kept nowhere once sent); cancelling that
// disconnects.

#include "Engine/Window/TextEntryCallback.h"
#include "Game/Network/GameBroadcastClient.h"
#include "Game/Window/EnterPasswordDialogWindow.h"
#include "Game/Window/EnterPasswordDialogWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextList.h"

namespace Kvar
{
    class LanScreenSetup;
    class ScreenTextEntryDef;
    class TabWindow;

    class MultiPlayerJoinGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                                   public ScreenButtonCallback,
                                                   public TextEntryCallback,
                                                   public GameBroadcastClientCallback,
                                                   public EnterPasswordDialogWindowCallback
    {
    public:
        static constexpr int MAX_ADDRESS_LENGTH = 128;
        static constexpr int MAX_PORT_LENGTH = 10;

        MultiPlayerJoinGameContentWindow(LanScreenSetup& setup, TabWindow& tabs,
                                         ScreenTextEntryDef* sharedTextEntryDef);
        ~MultiPlayerJoinGameContentWindow() override;

        void Read(Archive& archive) override;
        void OnTabActivated() override;
        bool IsTabEnabled() override;
        bool IsWindowEnabled(const Window* window) const override;

        void StopDiscovery();
        // Discovery from an empty list.
        void RestartDiscovery();
        // The host's game information has arrived.
        void OnGameInfoReceived();
        // 1 to 65535, or 0 for any other text (empty, zero, too long, too big).
        static int ParsePort(const char16_t* text);

        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        bool IsCharacterAllowed(TextEntry* entry, char16_t character) override;
        void OnTextChanged(TextEntry* entry) override;
        void OnGameBroadcastResponse(const GameBroadcastResponse& response, int index) override;
        bool IsPasswordAcceptable() override;
        void OnPasswordAccepted(const char16_t* password) override;
        void OnPasswordCanceled() override;
        // The response list's selection and its double click.
        void OnChildChanged(Window* child) override;
        void OnChildActivated(Window* child) override;

        ScreenTextEntry hostAddressTextEntry;
        ScreenTextEntry hostPortTextEntry;
        FixedTextScreenLabel gameBroadcastResponseLabel{u"gameBroadcastResponseLabel"};
        ScreenTextList gameBroadcastResponseList{u"gameBroadcastResponseList"};
        FixedIconAndTextScreenButton resetGameBroadcastButton{u"resetGameBroadcastButton", this};
        FixedIconAndTextScreenButton joinGameButton{u"joinGameButton", this};
        EnterPasswordDialogWindow passwordDialog;

    private:
        // Fills both entries and settings from the response of the line.
        bool TakeSelectedResponse();
        void Join();

        LanScreenSetup& m_Setup;
        TabWindow& m_Tabs;
    };
}
