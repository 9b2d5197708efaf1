/*
 * Sends the name typed into a child text entry to the lobby client on accept. Accept stays
 * disabled while the entry is empty, and the entry's area is mapped again from its definition area
 * whenever the parent's area changes.
 */
#include "Game/Window/Screens/AddFriendDialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    AddFriendDialogWindow::AddFriendDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services)
        : FixedTitleDialogWindow(u"AddFriendDialogWindow", BothButtons),
          friendNameTextEntry(u"friendNameTextEntry", entryDef, MAX_NAME_LENGTH), m_Services(services)
    {
        AddChild(&friendNameTextEntry);
        friendNameTextEntry.FocusTextEntry();
    }

    // The entry is a member, so it is unlinked here, while both it and the base window still
    // exist.
    AddFriendDialogWindow::~AddFriendDialogWindow() { RemoveChild(&friendNameTextEntry); }

    void AddFriendDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"friendNameTextEntry", friendNameTextEntry);
    }

    bool AddFriendDialogWindow::GetIsAcceptButtonEnabled() { return !friendNameTextEntry.textEntry.text.IsEmpty(); }

    bool AddFriendDialogWindow::OnAccept()
    {
        // Without a lobby client the name is dropped, but the entry is still reset and true
        // returned.
        if (OrvixClient* client = m_Services.GetLobbyClient())
        {
            client->AddFriend(friendNameTextEntry.textEntry.text.Get());
        }
        friendNameTextEntry.textEntry.SetText(u"");
        return true;
    }

    void AddFriendDialogWindow::OnParentAreaChanged()
    {
        FixedTitleDialogWindow::OnParentAreaChanged();
        friendNameTextEntry.usesDefinitionArea = false;
        friendNameTextEntry.SetArea(MapRefArea(friendNameTextEntry.definitionArea));
    }
}
