/*
 * Shows a lobby chat channel: its messages, its players, a text entry and the count of users
 * online. Chat events come in through OnChatChannelJoined, OnChatMessage and
 * RefreshChannelPlayers, while Enter sends the typed text through the entry. The selected row of
 * the player list is shared state: it decides whether the player info button is enabled and whose
 * info is opened. The lobby client is fetched from the services at each use and may be null, which
 * leaves the player list empty and the user count at zero.
 */
#include "Game/Window/Screens/OrvixChatContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The lobby server's count of its users, among its settings.
        constexpr int LOBBY_USERS_SETTING = 1;
    }

    // The page passes itself to the label and both buttons as their callback, so the label's text
    // and the button presses are answered by GetLabelText and OnButtonPressed below.
    OrvixChatContentWindow::OrvixChatContentWindow(OrvixScreenServices& services,
                                                   const SetupPanelServices& panelServices,
                                                   ScreenTextEntryDef* entryDef, ScreenTextEntryDef* chatEntryDef,
                                                   ScreenCheckBoxDef* checkBoxDef)
        : FixedIconAndTextTabContentWindow(u"OrvixChatContentWindow"),
          orvixUsersCountLabel(u"orvixUsersCountLabel", this),
          chatTextEntry(chatEntryDef, services), channelPlayerNameList(u"channelPlayerNameList"),
          channelNameWindow(services), changeChannelButton(u"changeChannelButton", this),
          showPlayerInfoButton(u"showPlayerInfoButton", this),
          showChannelPlayerChangesCheckBox(u"showChannelPlayerChangesCheckBox", checkBoxDef,
                                           int(Settings::Index::OrvixShowChannelPlayerChanges)),
          changeChannelDialog(entryDef, services), playerInfoDialog(true, panelServices), m_Services(services)
    {
        // The two dialogs are members but are not made children of the page here.
        for (Window* child : std::initializer_list<Window*>{&orvixUsersCountLabel, &chatMessageList, &chatTextEntry,
                                                            &channelPlayerNameList, &channelNameWindow,
                                                            &changeChannelButton, &showPlayerInfoButton,
                                                            &showChannelPlayerChangesCheckBox})
        {
            AddChild(child);
        }
    }

    // Detaches the children in the reverse of the order they were added, before the members are
    // destroyed.
    OrvixChatContentWindow::~OrvixChatContentWindow()
    {
        for (Window* child : std::initializer_list<Window*>{&showChannelPlayerChangesCheckBox, &showPlayerInfoButton,
                                                            &changeChannelButton, &channelNameWindow,
                                                            &channelPlayerNameList, &chatTextEntry, &chatMessageList,
                                                            &orvixUsersCountLabel})
        {
            RemoveChild(child);
        }
    }

    void OrvixChatContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"orvixUsersCountLabel", orvixUsersCountLabel);
        io.Object(u"chatMessageList", chatMessageList);
        io.Object(u"chatTextEntry", chatTextEntry);
        io.Object(u"channelPlayerNameList", channelPlayerNameList);
        io.Object(u"channelNameWindow", channelNameWindow);
        io.Object(u"changeChannelButton", changeChannelButton);
        io.Object(u"showPlayerInfoButton", showPlayerInfoButton);
        io.Object(u"showChannelPlayerChangesCheckBox", showChannelPlayerChangesCheckBox);
    }

    void OrvixChatContentWindow::OnChatChannelJoined(const char16_t* channel)
    {
        if (const OrvixClient* client = m_Services.GetLobbyClient())
        {
            chatMessageList.AddJoinedChannel(channel, *client);
        }
        // Runs even without a client, so the dialog learns of the channel although no line was
        // written for it.
        changeChannelDialog.AddVisitedChannel(channel);
    }

    void OrvixChatContentWindow::OnChatMessage(int kind, const char16_t* sender, const char16_t* text)
    {
        chatMessageList.AddChatMessage(sender, kind, text);
        // Names of players who whispered to the local player are passed to the entry's parser;
        // other kinds of message leave its recent names alone.
        if (kind == OrvixChatMessageKind::ReceivedWhisper)
        {
            chatTextEntry.parser.AddRecentName(sender);
        }
    }

    // Rebuilds the whole list from the client instead of adding or removing one row, then restores
    // the selection and the scroll position. A null name means a plain refresh that writes no
    // change line. The item count is tested before the list is cleared, so it tells whether
    // players were already listed.
    void OrvixChatContentWindow::RefreshChannelPlayers(const char16_t* name, bool added)
    {
        // The first filling after a join writes no join lines.
        if (name != nullptr && channelPlayerNameList.GetItemCount() > 0)
        {
            chatMessageList.AddChannelPlayerChange(name, added);
        }
        const char16_t* selected = GetSelectedPlayerName();
        // The name points into a list item's text, so it is copied before Clear removes the items.
        const FixedString<256> kept(selected != nullptr ? selected : u"");
        // Saved now because emptying and refilling the list can move the bar.
        const int scroll = channelPlayerNameList.scrollBar.position;
        channelPlayerNameList.ClearSelection();
        channelPlayerNameList.Clear();
        const OrvixClient* client = m_Services.GetLobbyClient();
        if (client != nullptr)
        {
            const bool isLoggedIn = client->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn;
            // The selected character is asked for just while the login status is LoggedIn.
            const char16_t* self = isLoggedIn ? client->GetSelectedCharacterName() : u"";
            const float alpha = GetColor().a;
            for (const OrvixText& player : client->GetChannelPlayers())
            {
                // The player's own name is tested first, so it gets the highlight colour even if
                // it also counts as a friend.
                const Color colour = String::IsEqual(player.Get(), self) ? g_HUDColor.GetHighlight(alpha)
                                     : client->IsFriend(player.Get())    ? g_HUDColor.GetPositive(alpha)
                                                                         : g_HUDColor.GetNormal(alpha);
                channelPlayerNameList.AddItem(TextListItem(player.Get(), colour, false));
            }
        }
        if (channelPlayerNameList.GetItemCount() > 0)
        {
            // Selection goes by text, not by index, because a player who joined or left can shift
            // the rows.
            channelPlayerNameList.SelectByText(kept.Get());
        }
        ScrollBar& bar = channelPlayerNameList.scrollBar;
        // The list may have become shorter, so the old position is limited to the last full page.
        // With a minimum of 0, a maximum of 50 and a page of 10, a saved 45 becomes 40. With a
        // maximum of 6 the upper end would be -4; the inner max raises it to 0, as std::clamp
        // needs an upper bound that is not below the lower one.
        bar.position = std::clamp(scroll, bar.minimum, std::max(bar.minimum, bar.maximum - bar.pageSize));
        // The position was assigned directly, so the list is told about it by hand.
        channelPlayerNameList.OnScrollPositionChanged(&bar);
    }

    // The pointer belongs to the list's item and must not be kept across a change of the list;
    // null means that no row is selected.
    const char16_t* OrvixChatContentWindow::GetSelectedPlayerName() const
    {
        const int index = channelPlayerNameList.GetFirstSelected();
        return index != -1 ? channelPlayerNameList.GetItem(index).text.Get() : nullptr;
    }

    void OrvixChatContentWindow::OnTabActivated() { chatTextEntry.FocusTextEntry(); }

    bool OrvixChatContentWindow::OnKey(const KeyEvent& event)
    {
        if (event.kind != KEY_ENTER)
        {
            return false;
        }
        // SendText reports through both arguments; the formatted line goes into the message list
        // just when handled comes back true.
        bool handled = false;
        ChatFormatter::FormattedText formatted;
        chatTextEntry.SendText(handled, formatted);
        if (handled)
        {
            chatMessageList.AddLine(formatted.text.Get(), formatted.color);
        }
        // Enter is consumed whether or not a line was added, while other keys are left to the
        // caller.
        return true;
    }

    // Activating the player list acts as a press of the player info button; other children get the
    // base class's treatment.
    void OrvixChatContentWindow::OnChildActivated(Window* child)
    {
        if (child != &channelPlayerNameList)
        {
            FixedIconAndTextTabContentWindow::OnChildActivated(child);
            return;
        }
        // The button is enabled exactly when a row is selected, so an activation without a
        // selection is reported and does nothing.
        if (VerifyText(showPlayerInfoButton.IsEnabled(), u"showPlayerInfoButton.IsEnabled()"))
        {
            showPlayerInfoButton.Press(ButtonPressSource::ENTER_KEY);
        }
    }

    // Worked out from the selection at each call, so no enabled flag has to be updated when the
    // list changes.
    bool OrvixChatContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &showPlayerInfoButton)
        {
            return GetSelectedPlayerName() != nullptr;
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void OrvixChatContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &changeChannelButton)
        {
            changeChannelDialog.Open();
        }
        else if (screenButton == &showPlayerInfoButton)
        {
            // The name is looked up again at the press, and without a selection no dialog opens.
            if (const char16_t* name = GetSelectedPlayerName())
            {
                playerInfoDialog.OpenForPlayer(name);
            }
        }
    }

    const char16_t* OrvixChatContentWindow::GetLabelText(ScreenLabel*)
    {
        const OrvixClient* client = m_Services.GetLobbyClient();
        // Without a client the label shows a count of 0.
        const int users = client != nullptr ? client->GetServerSettings().values[LOBBY_USERS_SETTING] : 0;
        // The table's text is a format of one integer, checked as it is used.
        String::Format(m_UsersCountText, g_StringSystem.GetString(u"IDSOrvixLobbyScreenOrvixUsersCountLabelFormat"),
                       users);
        // The text lives in a member buffer, so the pointer stays valid after the return, but the
        // next call overwrites what it points to.
        return m_UsersCountText.Get();
    }
}
