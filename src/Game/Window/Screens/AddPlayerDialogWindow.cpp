/*
 * Passes the typed name to the lobby client as a new character on accept, which is enabled only
 * while the entry holds text. The entry is reset both after an accept and at each opening.
 */
#include "Game/Window/Screens/AddPlayerDialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    AddPlayerDialogWindow::AddPlayerDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services)
        : FixedTitleDialogWindow(u"AddPlayerDialogWindow", BothButtons),
          nameTextEntry(u"nameTextEntry", entryDef, MAX_NAME_LENGTH), m_Services(services)
    {
        AddChild(&nameTextEntry);
    }

    AddPlayerDialogWindow::~AddPlayerDialogWindow() { RemoveChild(&nameTextEntry); }

    void AddPlayerDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"nameTextEntry", nameTextEntry);
    }

    bool AddPlayerDialogWindow::GetIsAcceptButtonEnabled() { return !nameTextEntry.textEntry.text.IsEmpty(); }

    bool AddPlayerDialogWindow::OnAccept()
    {
        if (OrvixClient* client = m_Services.GetLobbyClient())
        {
            client->AddCharacter(nameTextEntry.textEntry.text.Get());
        }
        nameTextEntry.textEntry.SetText(u"");
        return true;
    }

    // A dialog left without accepting keeps its typed text, since only OnAccept resets it
    // otherwise; this stops that text from showing at the next opening.
    void AddPlayerDialogWindow::OnDialogOpened() { nameTextEntry.textEntry.SetText(u""); }

    void AddPlayerDialogWindow::OnParentAreaChanged()
    {
        FixedTitleDialogWindow::OnParentAreaChanged();
        // Mapping starts from definitionArea, not from the current area, so repeated changes do
        // not add up.
        nameTextEntry.usesDefinitionArea = false;
        nameTextEntry.SetArea(MapRefArea(nameTextEntry.definitionArea));
    }
}
