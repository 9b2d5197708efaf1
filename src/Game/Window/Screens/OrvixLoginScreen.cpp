/*
 * Ties the login page to the front end: it builds the page in a tab window, registers the
 * definitions, and maps opening and closing to the page's own methods. The page object holds the
 * dialogs, but the screen links, registers and unlinks them, so a new dialog needs a line in the
 * constructor, the destructor and both definition methods.
 */
#include "Game/Window/Screens/OrvixLoginScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // The page keeps a pointer to the shared entry look, so that member is declared before the
    // page and outlives it.
    OrvixLoginScreen::OrvixLoginScreen(FrontEnd& frontEnd, OrvixScreenServices& services)
        : FrontEndScreen(u"OrvixLoginScreen"), loginContentWindow(frontEnd, services, &textEntryDef),
          m_FrontEnd(frontEnd)
    {
        AddChild(&tabWindow);
        tabWindow.AddTab(&loginContentWindow);
        AddChild(&loginContentWindow.manageAccountDialog);
        AddChild(&loginContentWindow.addPlayerDialog);
        AddChild(&loginContentWindow.removePlayerDialog);
    }

    OrvixLoginScreen::~OrvixLoginScreen()
    {
        // Undoes the constructor in reverse while the page and its dialogs still exist.
        RemoveChild(&loginContentWindow.removePlayerDialog);
        RemoveChild(&loginContentWindow.addPlayerDialog);
        RemoveChild(&loginContentWindow.manageAccountDialog);
        tabWindow.RemoveAllTabs();
        RemoveChild(&tabWindow);
    }

    void OrvixLoginScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        defs.Register(&loginContentWindow.manageAccountDialog, &loginContentWindow.manageAccountDialog,
                      ManageAccountDialogWindow::DEF_NAME);
        defs.Register(&loginContentWindow.addPlayerDialog, &loginContentWindow.addPlayerDialog,
                      AddPlayerDialogWindow::DEF_NAME);
        defs.Register(&loginContentWindow.removePlayerDialog, &loginContentWindow.removePlayerDialog,
                      RemovePlayerDialogWindow::DEF_NAME);
    }

    void OrvixLoginScreen::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&loginContentWindow.removePlayerDialog);
        defs.Unregister(&loginContentWindow.addPlayerDialog);
        defs.Unregister(&loginContentWindow.manageAccountDialog);
        defs.Unregister(this);
    }

    void OrvixLoginScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"loginContentWindow", loginContentWindow);
    }

    void OrvixLoginScreen::OnScreenOpened()
    {
        tabWindow.SelectTab(0);
        // The login state may have changed while the screen was closed, so the page's controls are
        // brought up to date on each opening.
        loginContentWindow.UpdateControls();
    }

    void OrvixLoginScreen::OnTabWindowClosed()
    {
        // Does nothing when no connection exists, so closing works in any login state.
        loginContentWindow.DisconnectByUser();
        m_FrontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
    }
}
