#pragma once
// The lobby screen's chat page: the received lines of the current channel,
// the chat entry, the channel's players (the local player in HUD
// "highlight", friends in "positive"), the channel's name with the dialog
// that changes it, the lobby's user count, and the check box that shows or
// hides channel join and leave lines. Enter sends the typed line; only the
// ignore command's local line shows at once.

#include "Engine/String/FixedString.h"
#include "Game/Window/BoolSettingCheckBox.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/Screens/ChangeChannelDialogWindow.h"
#include "Game/Window/Screens/ChannelNameWindow.h"
#include "Game/Window/Screens/OrvixChatReceivedList.h"
#include "Game/Window/Screens/OrvixChatTextEntry.h"
#include "Game/Window/Screens/OrvixPlayerInfoDialogWindow.h"

namespace Kvar
{
    class OrvixScreenServices;
    class ScreenCheckBoxDef;
    class SetupPanelServices;

    class OrvixChatContentWindow final : public FixedIconAndTextTabContentWindow,
                                         public ScreenButtonCallback,
                                         public ScreenLabelCallback
    {
    public:
        static constexpr int KEY_ENTER = 2;

        OrvixChatContentWindow(OrvixScreenServices& services, const SetupPanelServices& panelServices,
                               ScreenTextEntryDef* entryDef, ScreenTextEntryDef* chatEntryDef,
                               ScreenCheckBoxDef* checkBoxDef);
        ~OrvixChatContentWindow() override;

        void Read(Archive& archive) override;

        // The lobby client's events.
        void OnChatChannelJoined(const char16_t* channel);
        // The sender is not on the ignore list (the network system drops those).
        void OnChatMessage(int kind, const char16_t* sender, const char16_t* text);
        // NULL name: the list was replaced as a whole (a channel joined or left).
        void RefreshChannelPlayers(const char16_t* name, bool added);
        // NULL when nothing is selected.
        const char16_t* GetSelectedPlayerName() const;

        void OnTabActivated() override;
        bool OnKey(const KeyEvent& event) override;
        void OnChildActivated(Window* child) override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;

        ScreenLabel orvixUsersCountLabel;
        OrvixChatReceivedList chatMessageList;
        OrvixChatTextEntry chatTextEntry;
        ScreenTextList channelPlayerNameList;
        ChannelNameWindow channelNameWindow;
        FixedIconAndTextScreenButton changeChannelButton;
        FixedIconAndTextScreenButton showPlayerInfoButton;
        BoolSettingCheckBox showChannelPlayerChangesCheckBox;
        // The dialogs are children of the screen, so that they cover it.
        ChangeChannelDialogWindow changeChannelDialog;
        OrvixPlayerInfoDialogWindow playerInfoDialog;

    private:
        OrvixScreenServices& m_Services;
        FixedString<256> m_UsersCountText;
    };
}
