/*
 * Lets the user confirm a character's removal by typing its name. The accept button compares the
 * typed text with the name selected in the player list, and accepting sends that text to the lobby
 * client. The entry is emptied at each opening, so an earlier confirmation cannot carry over.
 */
#include "Game/Window/Screens/RemovePlayerDialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/String/String.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/OrvixPlayerList.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    RemovePlayerDialogWindow::RemovePlayerDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services,
                                                       const OrvixPlayerList& playerList)
        : FixedTitleDialogWindow(u"RemovePlayerDialogWindow", BothButtons),
          confirmNameTextEntry(u"confirmNameTextEntry", entryDef, MAX_NAME_LENGTH), m_Services(services),
          m_PlayerList(playerList)
    {
        AddChild(&confirmNameTextEntry);
    }

    // The entry is a member and is destroyed before the base class, so it has to leave the child
    // list here.
    RemovePlayerDialogWindow::~RemovePlayerDialogWindow() { RemoveChild(&confirmNameTextEntry); }

    void RemovePlayerDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"confirmNameTextEntry", confirmNameTextEntry);
    }

    bool RemovePlayerDialogWindow::GetIsAcceptButtonEnabled()
    {
        const char16_t* selected = m_PlayerList.GetSelectedName();
        // Without a selection the button stays disabled, whatever was typed.
        return selected != nullptr && String::IsEqual(selected, confirmNameTextEntry.textEntry.text.Get());
    }

    bool RemovePlayerDialogWindow::OnAccept()
    {
        // Without a lobby client no request is sent, but the result is still true.
        if (OrvixClient* client = m_Services.GetLobbyClient())
        {
            client->RemoveCharacter(confirmNameTextEntry.textEntry.text.Get());
        }
        return true;
    }

    void RemovePlayerDialogWindow::OnDialogOpened() { confirmNameTextEntry.textEntry.SetText(u""); }

    void RemovePlayerDialogWindow::OnParentAreaChanged()
    {
        FixedTitleDialogWindow::OnParentAreaChanged();
        // The entry gets an area mapped by the dialog instead of its definition's own. Mapping
        // always starts from definitionArea, so repeated changes of the parent do not add up.
        confirmNameTextEntry.usesDefinitionArea = false;
        confirmNameTextEntry.SetArea(MapRefArea(confirmNameTextEntry.definitionArea));
    }
}
