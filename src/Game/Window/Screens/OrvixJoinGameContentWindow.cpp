/*
 * Lets a player browse the lobby's custom games, look at one and join it by name. RequestGameList
 * sends the filter, RefreshGameList later rebuilds the rows from the client's list, and each row
 * carries its index into that list. Selecting a row fills the info window and the name entry and
 * asks for a newer record, which returns through OnCustomGameInfoChanged. Joining uses the name
 * entry, except that a selected game with a password goes through the dialog first. The lobby
 * client is fetched anew for each operation and may be null.
 */
#include "Game/Window/Screens/OrvixJoinGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        // The server settings' counts after the hosting notice's value:
        // lobby users, joinable custom games, started custom games.
        constexpr int JOINABLE_GAME_COUNT = 2;
        constexpr int STARTED_GAME_COUNT = 3;
    }

    OrvixJoinGameContentWindow::OrvixJoinGameContentWindow(const SetupPanelServices& services,
                                                           ScreenTextEntryDef* textEntryDef)
        : FixedIconAndTextTabContentWindow(u"OrvixJoinGameContentWindow")
        , gameNameTextEntry(u"gameNameTextEntry", textEntryDef, MAX_GAME_NAME_LENGTH)
        , passwordDialog(this, textEntryDef)
        , minPlayerCountTextEntry(u"minPlayerCountTextEntry", textEntryDef, MAX_COUNT_LENGTH)
        , maxPlayerCountTextEntry(u"maxPlayerCountTextEntry", textEntryDef, MAX_COUNT_LENGTH)
        , m_Services(services)
    {
        // Starting filter: anyone's games, 1 to 10 players. GetFilter reads these controls
        // directly, so they need usable values before the first list request.
        friendsOnlyButton.value = OrvixFriendsOnlyState::Anyone;
        gameNameTextList.callback = this;
        minPlayerCountTextEntry.textEntry.SetText(u"1");
        maxPlayerCountTextEntry.textEntry.SetText(u"10");
        // The casts give the braced list a single element type, which the loop needs. The
        // destructor repeats this list, so a child added here must be added there too.
        for (Window* child : {static_cast<Window*>(&gamesAvailableToJoinCountLabel),
                              static_cast<Window*>(&gamesStartedCountLabel), static_cast<Window*>(&joinGameButton),
                              static_cast<Window*>(&refreshButton), static_cast<Window*>(&gameNameTextListLabel),
                              static_cast<Window*>(&gameNameTextList), static_cast<Window*>(&gameNameTextEntryLabel),
                              static_cast<Window*>(&gameNameTextEntry), static_cast<Window*>(&friendsOnlyButton),
                              static_cast<Window*>(&customGameInfoWindow),
                              static_cast<Window*>(&minPlayerCountTextEntry),
                              static_cast<Window*>(&maxPlayerCountTextEntry), static_cast<Window*>(&filtersLabel)})
        {
            AddChild(child);
        }
    }

    OrvixJoinGameContentWindow::~OrvixJoinGameContentWindow()
    {
        for (Window* child : {static_cast<Window*>(&gamesAvailableToJoinCountLabel),
                              static_cast<Window*>(&gamesStartedCountLabel), static_cast<Window*>(&joinGameButton),
                              static_cast<Window*>(&refreshButton), static_cast<Window*>(&gameNameTextListLabel),
                              static_cast<Window*>(&gameNameTextList), static_cast<Window*>(&gameNameTextEntryLabel),
                              static_cast<Window*>(&gameNameTextEntry), static_cast<Window*>(&friendsOnlyButton),
                              static_cast<Window*>(&customGameInfoWindow),
                              static_cast<Window*>(&minPlayerCountTextEntry),
                              static_cast<Window*>(&maxPlayerCountTextEntry), static_cast<Window*>(&filtersLabel)})
        {
            RemoveChild(child);
        }
        // Covers a page destroyed while the dialog still holds a typed password.
        EmptyPasswordEntry();
    }

    void OrvixJoinGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        // This hands out the address of a member, so UnregisterDefs has to be called while the
        // page still exists.
        defs.Register(&passwordDialog, &passwordDialog, u"EnterPasswordDialog");
    }

    void OrvixJoinGameContentWindow::UnregisterDefs(WindowDefs& defs) { defs.Unregister(&passwordDialog); }

    // The password dialog has no entry here, since it is registered as a definition of its own
    // under its own name.
    void OrvixJoinGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"gamesAvailableToJoinCountLabel", gamesAvailableToJoinCountLabel);
        io.Object(u"gamesStartedCountLabel", gamesStartedCountLabel);
        io.Object(u"joinGameButton", joinGameButton);
        io.Object(u"refreshButton", refreshButton);
        io.Object(u"gameNameTextListLabel", gameNameTextListLabel);
        io.Object(u"gameNameTextList", gameNameTextList);
        io.Object(u"gameNameTextEntryLabel", gameNameTextEntryLabel);
        io.Object(u"gameNameTextEntry", gameNameTextEntry);
        io.Object(u"friendsOnlyButton", friendsOnlyButton);
        io.Object(u"minPlayerCountTextEntry", minPlayerCountTextEntry);
        io.Object(u"maxPlayerCountTextEntry", maxPlayerCountTextEntry);
        io.Object(u"filtersLabel", filtersLabel);
        io.Object(u"customGameInfoWindow", customGameInfoWindow);
    }

    OrvixClient* OrvixJoinGameContentWindow::Lobby() const { return m_Services.GetNetwork().GetOrvixClient(); }

    // A missing client counts as not idle, which disables the controls that would need the lobby.
    bool OrvixJoinGameContentWindow::IsLobbyIdle() const
    {
        const OrvixClient* lobby = Lobby();
        return lobby != nullptr && lobby->CanJoinOrvixCustomGame();
    }

    // Takes the same path as the refresh button, so the list is asked for with whatever filter the
    // controls hold now.
    void OrvixJoinGameContentWindow::OnTabActivated() { RequestGameList(); }

    bool OrvixJoinGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &joinGameButton)
        {
            // Joining goes by the entry's text, so an empty name disables the button even when the
            // lobby is idle. Selecting a row fills the entry and so meets this condition.
            return !gameNameTextEntry.textEntry.text.IsEmpty() && IsLobbyIdle();
        }
        // The two player count entries are not in this test; their state is left to the base
        // class.
        if (window == &refreshButton || window == &gameNameTextList || window == &gameNameTextEntry ||
            window == &friendsOnlyButton)
        {
            return IsLobbyIdle();
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void OrvixJoinGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &joinGameButton)
        {
            JoinSelectedGame();
        }
        else if (screenButton == &refreshButton)
        {
            RequestGameList();
        }
    }

    void OrvixJoinGameContentWindow::OnChildActivated(Window* child)
    {
        if (child == &gameNameTextList)
        {
            // The selection is handled first so that the info window and the name entry describe
            // the activated row before JoinSelectedGame reads them.
            OnGameSelected();
            JoinSelectedGame();
        }
    }

    // Both count labels share m_CountText, so the returned pointer holds a label's text only until
    // the next call for either of them. Without a lobby the count is 0, and a label that is not
    // one of the two gets null.
    const char16_t* OrvixJoinGameContentWindow::GetLabelText(ScreenLabel* label)
    {
        const OrvixClient* lobby = Lobby();
        int count = 0;
        const char16_t* format = nullptr;
        if (label == &gamesAvailableToJoinCountLabel)
        {
            format = u"IDSOrvixLobbyScreenGamesAvailableToJoinCountLabelFormat";
            count = lobby != nullptr ? lobby->GetServerSettings().values[JOINABLE_GAME_COUNT] : 0;
        }
        else if (label == &gamesStartedCountLabel)
        {
            format = u"IDSOrvixLobbyScreenGamesStartedCountLabelFormat";
            count = lobby != nullptr ? lobby->GetServerSettings().values[STARTED_GAME_COUNT] : 0;
        }
        else
        {
            return nullptr;
        }
        // The table's text is a format of one integer, checked as it is used.
        String::Format(m_CountText, g_StringSystem.GetString(format), count);
        return m_CountText.Get();
    }

    void OrvixJoinGameContentWindow::OnTextListSelectionChanged(TextList* list)
    {
        if (list == &gameNameTextList)
        {
            OnGameSelected();
        }
    }

    // Reads the whole text or nothing: "10" gives 10, "-5" gives -5 and "+7" gives 7, while "5x",
    // a lone sign and an empty text all give 0.
    int OrvixJoinGameContentWindow::ReadCount(const char16_t* text)
    {
        if (text == nullptr)
        {
            return 0;
        }
        // The sign is kept apart and applied at the end, so the loop below sees digits alone.
        int sign = 1;
        if (*text == u'-' || *text == u'+')
        {
            sign = *text == u'-' ? -1 : 1;
            ++text;
        }
        int value = 0;
        // The entry holds two characters: no overflow to fear.
        for (; *text >= u'0' && *text <= u'9' && value < 100000; ++text)
        {
            // For "10" the value goes from 0 to 1, then to 1 * 10 + 0 = 10.
            value = value * 10 + (*text - u'0');
        }
        // If the loop stopped before the end of the text, a character was left over and the result
        // is 0. The limit in the loop works the same way: "1234567" stops at 123456 with the 7
        // unread, and so gives 0.
        return *text == 0 ? sign * value : 0;
    }

    // An untouched page gives a clear flag with 1 and 10. An emptied count entry is sent as 0, and
    // the two numbers are not compared with each other here.
    OrvixPackets::CustomGameListFilter OrvixJoinGameContentWindow::GetFilter() const
    {
        OrvixPackets::CustomGameListFilter filter;
        filter.flag = friendsOnlyButton.value == OrvixFriendsOnlyState::FriendsOnly;
        filter.firstValue = ReadCount(minPlayerCountTextEntry.textEntry.text.Get());
        filter.secondValue = ReadCount(maxPlayerCountTextEntry.textEntry.text.Get());
        return filter;
    }

    // The rows on screen stay as they are until RefreshGameList is called; without a lobby client
    // nothing is sent.
    void OrvixJoinGameContentWindow::RequestGameList()
    {
        if (OrvixClient* lobby = Lobby())
        {
            lobby->RequestCustomGameList(GetFilter());
        }
    }

    // Rebuilds the rows and tries to keep the selection. The game is looked up by name because its
    // index may differ in the new list.
    void OrvixJoinGameContentWindow::RefreshGameList()
    {
        const int selected = gameNameTextList.GetFirstSelected();
        // The name must be copied before Clear drops the rows. With nothing selected the earlier
        // name is kept, so a game missing from one list is looked for again in a later one.
        if (selected != -1)
        {
            rememberedGameName = gameNameTextList.GetItem(selected).text.Get();
        }
        gameNameTextList.Clear();
        gameNameTextList.ClearSelection();
        const OrvixClient* lobby = Lobby();
        if (lobby != nullptr)
        {
            const auto& games = lobby->GetCustomGames();
            for (int i = 0; i < games.Size(); ++i)
            {
                // The index i travels with the row and is read back as value1 to find the game's
                // record in the client's list.
                gameNameTextList.AddItem(TextListItem(games[i].gameName.Get(), i));
            }
        }
        if (gameNameTextList.GetItemCount() > 0)
        {
            gameNameTextList.SelectByText(rememberedGameName.Get());
            gameNameTextList.ScrollToItem(gameNameTextList.GetFirstSelected());
        }
    }

    void OrvixJoinGameContentWindow::OnCustomGameInfoChanged(int index)
    {
        const int selected = gameNameTextList.GetFirstSelected();
        const OrvixClient* lobby = Lobby();
        // A changed record matters here only if it belongs to the selected row: a change to index
        // 3 is ignored while the selected row carries 5. The bounds are checked against the
        // client's current list, which may be shorter than the one the rows were built from.
        if (selected == -1 || lobby == nullptr || gameNameTextList.GetItem(selected).value1 != index ||
            index < 0 || index >= lobby->GetCustomGames().Size())
        {
            return;
        }
        customGameInfoWindow.Show(&lobby->GetCustomGames()[index]);
    }

    void OrvixJoinGameContentWindow::OnGameSelected()
    {
        const int selected = gameNameTextList.GetFirstSelected();
        OrvixClient* lobby = Lobby();
        // No selection becomes -1, which the range check below rejects along with an index past
        // the end of the list.
        const int index = selected != -1 ? gameNameTextList.GetItem(selected).value1 : -1;
        if (lobby == nullptr || index < 0 || index >= lobby->GetCustomGames().Size())
        {
            // The info window is emptied, but the name entry keeps its text, so a typed name
            // survives losing the selection.
            customGameInfoWindow.Show(nullptr);
            return;
        }
        const OrvixCustomGameInfo& game = lobby->GetCustomGames()[index];
        customGameInfoWindow.Show(&game);
        // JoinSelectedGame sends the entry's text, so the name has to be copied there for the
        // selected game to be the one joined.
        gameNameTextEntry.textEntry.SetText(game.gameName.Get());
        // The listed record may be old: the answer replaces it and shows
        // through OnCustomGameInfoChanged.
        lobby->RequestCustomGameInfo(game.gameName.Get());
    }

    // Either opens the password dialog or sends the join at once. In the first case nothing is
    // sent until OnPasswordAccepted.
    void OrvixJoinGameContentWindow::JoinSelectedGame()
    {
        OrvixClient* lobby = Lobby();
        if (lobby == nullptr)
        {
            return;
        }
        const OrvixCustomGameInfo* shown = customGameInfoWindow.GetShownGame();
        // The dialog needs both a selected row and a shown record that says the game has a
        // password.
        if (gameNameTextList.GetFirstSelected() != -1 && shown != nullptr && shown->hasPassword)
        {
            // The name is copied, so a later selection or list refresh cannot change which game
            // the password is sent for. The entry is emptied before opening so that an earlier
            // password does not appear in it.
            m_PasswordGameName = shown->gameName;
            EmptyPasswordEntry();
            passwordDialog.Open();
            return;
        }
        lobby->JoinCustomGame(gameNameTextEntry.textEntry.text.Get(), u"");
    }

    void OrvixJoinGameContentWindow::OnPasswordAccepted(const char16_t* password)
    {
        // The client is fetched again because it may have gone while the dialog was open. An empty
        // name means there is no game to join.
        if (OrvixClient* lobby = Lobby(); lobby != nullptr && !m_PasswordGameName.IsEmpty())
        {
            lobby->JoinCustomGame(m_PasswordGameName.Get(), password);
        }
        // Cleared whether or not a request was sent, so neither the name nor the password carries
        // over to the next dialog.
        m_PasswordGameName.Clear();
        EmptyPasswordEntry();
    }

    // Drops the pending game without sending anything; the page's selection and name entry stay as
    // they were.
    void OrvixJoinGameContentWindow::OnPasswordCanceled()
    {
        m_PasswordGameName.Clear();
        EmptyPasswordEntry();
    }

    void OrvixJoinGameContentWindow::EmptyPasswordEntry()
    {
        passwordDialog.passwordTextEntry.textEntry.SetText(u"");
    }
}
