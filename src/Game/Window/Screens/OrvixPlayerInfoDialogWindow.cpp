/*
 * Shows one lobby player's record in a dialog and turns its buttons into calls on the lobby client
 * or the owner. OpenForPlayer starts a blank record holding just the name, requests the rest and
 * opens at once; OnPlayerInfo later swaps in the answer. The information window, the title and the
 * enabled state of the buttons read that same record, so the answer needs no further update calls.
 */
#include "Game/Window/Screens/OrvixPlayerInfoDialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/SetupPanelServices.h"

namespace Kvar
{
    OrvixPlayerInfoDialogWindow::OrvixPlayerInfoDialogWindow(bool joinGameAllowed, const SetupPanelServices& services)
        : DialogWindow(u"OrvixPlayerInfoDialogWindow", CancelButtonOnly)
        , isJoinGameAllowed(joinGameAllowed)
        , m_Services(services)
    {
        for (Window* child : {static_cast<Window*>(&playerInfoWindow), static_cast<Window*>(&addFriendButton),
                              static_cast<Window*>(&joinChannelButton), static_cast<Window*>(&joinGameButton),
                              static_cast<Window*>(&sendWhisperButton)})
        {
            AddChild(child);
        }
    }

    OrvixPlayerInfoDialogWindow::~OrvixPlayerInfoDialogWindow()
    {
        // Takes out the same five children the constructor added, so the two lists must stay
        // equal. This body runs before the members are destroyed, so the base window is not left
        // with pointers to dead children.
        for (Window* child : {static_cast<Window*>(&playerInfoWindow), static_cast<Window*>(&addFriendButton),
                              static_cast<Window*>(&joinChannelButton), static_cast<Window*>(&joinGameButton),
                              static_cast<Window*>(&sendWhisperButton)})
        {
            RemoveChild(child);
        }
    }

    void OrvixPlayerInfoDialogWindow::Read(Archive& archive)
    {
        DialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"addFriendButton", addFriendButton);
        io.Object(u"joinChannelButton", joinChannelButton);
        io.Object(u"joinGameButton", joinGameButton);
        io.Object(u"sendWhisperButton", sendWhisperButton);
        io.Object(u"playerInfoWindow", playerInfoWindow);
    }

    void OrvixPlayerInfoDialogWindow::OnParentAreaChanged()
    {
        DialogWindow::OnParentAreaChanged();
        // The dialog's window is the whole screen: its parts sit in its box.
        for (FixedIconAndTextScreenButton* button : {&addFriendButton, &joinChannelButton, &joinGameButton,
                                                     &sendWhisperButton})
        {
            button->usesDefinitionArea = false;
            button->SetArea(MapRefArea(button->GetInternals().area));
        }
        // Replaces the place the information window gives itself, which is measured from its
        // parent's corner and not from the box. definitionArea itself stays unchanged, so repeated
        // calls do not add up.
        playerInfoWindow.SetArea(MapRefArea(playerInfoWindow.definitionArea));
    }

    OrvixClient* OrvixPlayerInfoDialogWindow::Lobby() const { return m_Services.GetNetwork().GetOrvixClient(); }

    bool OrvixPlayerInfoDialogWindow::IsWindowEnabled(const Window* window) const
    {
        const OrvixPlayerState::Enum state = m_Info.GetState();
        const bool isInALobby = state == OrvixPlayerState::InChatLobby || state == OrvixPlayerState::InGameLobby;
        if (window == &joinChannelButton || window == &sendWhisperButton)
        {
            return isInALobby;
        }
        // A player in a game lobby passes both tests, one in the chat lobby only the first. In a
        // started game none of these three buttons is enabled; addFriendButton is left to the
        // base's answer.
        if (window == &joinGameButton)
        {
            return isJoinGameAllowed && state == OrvixPlayerState::InGameLobby;
        }
        return DialogWindow::IsWindowEnabled(window);
    }

    // The four buttons of this dialog end at Close, even when there is no lobby client or owner to
    // act; other buttons go to the base and return before it.
    void OrvixPlayerInfoDialogWindow::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        OrvixClient* lobby = Lobby();
        if (screenButton == &addFriendButton)
        {
            if (lobby != nullptr)
            {
                lobby->AddFriend(m_Info.name.Get());
            }
        }
        else if (screenButton == &joinChannelButton)
        {
            if (lobby != nullptr)
            {
                lobby->JoinChatChannel(m_Info.channelName.Get());
            }
        }
        else if (screenButton == &joinGameButton)
        {
            if (lobby != nullptr)
            {
                lobby->JoinCustomGame(m_Info.gameName.Get(), u"");
            }
            if (owner != nullptr)
            {
                owner->ShowJoinGameTab(m_Info.gameName.Get());
            }
        }
        else if (screenButton == &sendWhisperButton)
        {
            if (owner != nullptr)
            {
                owner->StartWhisper(m_Info.name.Get());
            }
        }
        else
        {
            DialogWindow::OnButtonPressed(screenButton, source);
            return;
        }
        Close();
    }

    void OrvixPlayerInfoDialogWindow::OpenForPlayer(const char16_t* name)
    {
        // Starting from a blank record keeps the previous player's channel and game from showing
        // under the new name until the answer comes.
        m_Info = OrvixPlayerInfo();
        // A null name becomes an empty one. The stored, possibly shortened name is used for the
        // request and for matching the answer.
        m_Info.name.SetTruncated(name != nullptr ? name : u"");
        if (OrvixClient* lobby = Lobby())
        {
            lobby->RequestPlayerInfo(m_Info.name.Get());
        }
        Open();
    }

    void OrvixPlayerInfoDialogWindow::OnPlayerInfo(const OrvixPlayerInfo& info)
    {
        // Answers can arrive late: when the dialog was opened for A and then for B, A's answer is
        // dropped here.
        if (info.name == m_Info.name.Get())
        {
            m_Info = info;
        }
    }
}
