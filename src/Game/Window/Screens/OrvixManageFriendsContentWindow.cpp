/*
 * Shows the friend list and lets the user add, remove or follow a friend into a channel or game.
 * RefreshFriendList rebuilds the list from the lobby client, and each change of selection ends in
 * UpdateSelectedFriend, which copies that friend's record into selectedFriend. The join buttons
 * and their enabling work from this copy, not from the client, so it must be renewed when the
 * records change.
 */
#include "Game/Window/Screens/OrvixManageFriendsContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/OrvixLobbyScreen.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

#include <algorithm>

namespace Kvar
{
    OrvixManageFriendsContentWindow::OrvixManageFriendsContentWindow(OrvixLobbyScreen& screen,
                                                                     OrvixScreenServices& services,
                                                                     ScreenTextEntryDef* entryDef)
        : FixedIconAndTextTabContentWindow(u"OrvixManageFriendsContentWindow"),
          friendNameListLabel(u"friendNameListLabel"), friendNameList(u"friendNameList"),
          addFriendButton(u"addFriendButton", this), removeFriendButton(u"removeFriendButton", this),
          joinFriendChannel(u"joinFriendChannel", this), joinFriendGame(u"joinFriendGame", this),
          addFriendDialog(entryDef, services), m_Screen(screen), m_Services(services)
    {
        // Routes the list's selection changes to OnTextListSelectionChanged below.
        friendNameList.callback = this;
        for (Window* child : std::initializer_list<Window*>{&friendNameListLabel, &friendNameList, &addFriendButton,
                                                            &removeFriendButton, &joinFriendChannel, &joinFriendGame,
                                                            &friendInfoWindow})
        {
            AddChild(child);
        }
        // Nothing is selected yet, so this hides the join buttons and the friend's information
        // from the start.
        UpdateSelectedFriend();
    }

    OrvixManageFriendsContentWindow::~OrvixManageFriendsContentWindow()
    {
        for (Window* child : std::initializer_list<Window*>{&friendInfoWindow, &joinFriendGame, &joinFriendChannel,
                                                            &removeFriendButton, &addFriendButton, &friendNameList,
                                                            &friendNameListLabel})
        {
            RemoveChild(child);
        }
    }

    void OrvixManageFriendsContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"friendNameListLabel", friendNameListLabel);
        io.Object(u"friendNameList", friendNameList);
        io.Object(u"addFriendButton", addFriendButton);
        io.Object(u"removeFriendButton", removeFriendButton);
        io.Object(u"joinFriendChannel", joinFriendChannel);
        io.Object(u"joinFriendGame", joinFriendGame);
        io.Object(u"friendInfoWindow", friendInfoWindow);
    }

    // Rebuilds the whole list, since colours as well as names may have changed, and carries the
    // selection over by name and the scroll position by value. Row numbers would not do, as a
    // friend added or removed shifts them.
    void OrvixManageFriendsContentWindow::RefreshFriendList()
    {
        const int selected = friendNameList.GetFirstSelected();
        // A copy, because clearing the list destroys the item that holds the text.
        const FixedString<256> kept(selected != -1 ? friendNameList.GetItem(selected).text.Get() : u"");
        const int scroll = friendNameList.scrollBar.position;
        // Silenced during the rebuild, so that emptying the list does not report a lost selection
        // and update the page halfway through.
        friendNameList.callback = nullptr;
        friendNameList.ClearSelection();
        friendNameList.Clear();
        const OrvixClient* client = m_Services.GetLobbyClient();
        if (client != nullptr)
        {
            const float alpha = GetColor().a;
            for (const OrvixText& name : client->GetFriends())
            {
                const OrvixPlayerInfo* found = client->FindPlayerInfo(name.Get());
                // A friend the client has no record of gets a default record, so the row is still
                // listed.
                const OrvixPlayerInfo info = found != nullptr ? *found : OrvixPlayerInfo();
                // Not logged in takes the first colour, logged in with a game name the second, and
                // logged in without a game the third. The login is tested first, so a game name
                // left in an offline record has no effect.
                const Color colour = !info.isLoggedIn           ? g_HUDColor.GetSubValue(alpha)
                                     : !info.gameName.IsEmpty() ? g_HUDColor.GetPositive(alpha)
                                                                : g_HUDColor.GetNormal(alpha);
                friendNameList.AddItem(TextListItem(name.Get(), colour, false));
            }
        }
        friendNameList.callback = this;
        if (selected != -1 && friendNameList.GetItemCount() > 0)
        {
            friendNameList.SelectByText(kept.Get());
        }
        // Whatever the selection now, the stored record is renewed.
        UpdateSelectedFriend();
        ScrollBar& bar = friendNameList.scrollBar;
        // The last valid position is the maximum less one page, but not below the minimum. With a
        // range of 0 to 10 and a page of 4, an old position of 8 becomes 6; with a maximum of 3
        // the limit would be -1, so it is raised to 0, which also keeps the clamp's bounds in
        // order.
        bar.position = std::clamp(scroll, bar.minimum, std::max(bar.minimum, bar.maximum - bar.pageSize));
        // The position was written directly, so the list is told to follow it.
        friendNameList.OnScrollPositionChanged(&bar);
    }

    // Starts from an empty record, so a friend without one, or no selection at all, never leaves
    // the previous friend's channel and game behind. Visibility follows the selection and not the
    // record: an unknown friend still shows the controls.
    void OrvixManageFriendsContentWindow::UpdateSelectedFriend()
    {
        selectedFriend = OrvixPlayerInfo();
        const int selected = friendNameList.GetFirstSelected();
        if (selected != -1)
        {
            const OrvixClient* client = m_Services.GetLobbyClient();
            const OrvixPlayerInfo* info =
                client != nullptr ? client->FindPlayerInfo(friendNameList.GetItem(selected).text.Get()) : nullptr;
            if (info != nullptr)
            {
                selectedFriend = *info;
            }
        }
        for (Window* control : std::initializer_list<Window*>{&joinFriendChannel, &joinFriendGame, &friendInfoWindow})
        {
            control->isVisible = selected != -1;
            control->OnOpenChanged();
        }
    }

    // Changing the friend list needs a login and a chosen character; an empty character name
    // counts as none.
    bool OrvixManageFriendsContentWindow::HasSelectedCharacter() const
    {
        const OrvixClient* client = m_Services.GetLobbyClient();
        return client != nullptr && client->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn &&
               client->GetSelectedCharacterName()[0] != u'\0';
    }

    bool OrvixManageFriendsContentWindow::IsWindowEnabled(const Window* window) const
    {
        // Taken from the stored copy, so the join buttons change only after UpdateSelectedFriend
        // has run.
        const OrvixPlayerState::Enum state = selectedFriend.GetState();
        if (window == &addFriendButton)
        {
            return HasSelectedCharacter();
        }
        if (window == &removeFriendButton)
        {
            return HasSelectedCharacter() && friendNameList.GetFirstSelected() != -1;
        }
        if (window == &joinFriendChannel)
        {
            // A friend in a game lobby can be followed into the channel or the game, one in a chat
            // lobby only into the channel.
            return state == OrvixPlayerState::InChatLobby || state == OrvixPlayerState::InGameLobby;
        }
        if (window == &joinFriendGame)
        {
            return state == OrvixPlayerState::InGameLobby;
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void OrvixManageFriendsContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        OrvixClient* client = m_Services.GetLobbyClient();
        if (client == nullptr)
        {
            return;
        }
        if (screenButton == &addFriendButton)
        {
            addFriendDialog.Open();
        }
        else if (screenButton == &removeFriendButton)
        {
            const int selected = friendNameList.GetFirstSelected();
            if (selected != -1)
            {
                // Only asks the client; the row stays until RefreshFriendList runs.
                client->RemoveFriend(friendNameList.GetItem(selected).text.Get());
            }
        }
        else if (screenButton == &joinFriendChannel)
        {
            // Joins with the stored record's channel, then shows the chat page, where the
            // channel's talk appears.
            client->JoinChatChannel(selectedFriend.channelName.Get());
            m_Screen.ShowChatTab();
        }
        else if (screenButton == &joinFriendGame)
        {
            // The join is requested first, and the join page is then shown with the same game name
            // filled in.
            client->JoinCustomGame(selectedFriend.gameName.Get(), u"");
            m_Screen.ShowJoinGameTab(selectedFriend.gameName.Get());
        }
    }

    void OrvixManageFriendsContentWindow::OnTextListSelectionChanged(TextList*) { UpdateSelectedFriend(); }
}
