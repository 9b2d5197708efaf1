/*
 * Ties eight option pages to one tab window and to the window definitions they are read from. The
 * constructor builds the tree, Read fills the tab window and the look the pages share, and
 * RegisterWindowDefs hands over the pages' own definitions, which Read does not touch. Opening the
 * screen rescans the saved games, and closing it saves the settings.
 */
#include "Game/Window/Screens/OptionsScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Game/Window/Screens/OptionsScreenOwner.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // The pages keep references to sharedDef, which the class declares ahead of them so that it
    // exists first. The order of the AddTab calls is the order of the tabs, and their number has
    // to match TAB_COUNT.
    OptionsScreen::OptionsScreen(OptionsScreenOwner& owner, DeviceOptionLists deviceLists,
                                 const UserInputCatalog& catalog, KeyBindingsEditor& keyBindings,
                                 SavedGames& savedGames)
        : FrontEndScreen(DEF_NAME), tabWindow(this, TAB_COUNT), videoPage(sharedDef, deviceLists),
          keyBindingsPage(sharedDef, catalog, keyBindings), savedGamesPage(savedGames), m_Owner(owner)
    {
        AddChild(&tabWindow);
        tabWindow.AddTab(&userInterfacePage);
        tabWindow.AddTab(&videoPage);
        tabWindow.AddTab(&soundPage);
        tabWindow.AddTab(&effectPage);
        tabWindow.AddTab(&keyBindingsPage);
        tabWindow.AddTab(&savedGamesPage);
        tabWindow.AddTab(&cinematicPage);
        tabWindow.AddTab(&modsPage);
        // Over the pages.
        AddChild(&videoPage.confirmDialog);
    }

    // The child windows are members and are destroyed after this body, so they are detached here
    // while both sides still exist.
    OptionsScreen::~OptionsScreen()
    {
        tabWindow.RemoveAllTabs();
        RemoveChild(&videoPage.confirmDialog);
        RemoveChild(&tabWindow);
    }

    void OptionsScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"sharedDef", sharedDef);
    }

    void OptionsScreen::RegisterWindowDefs(WindowDefs& defs)
    {
        // The screen is both the definition and the window it belongs to, hence the same pointer
        // twice.
        defs.Register(this, this, DEF_NAME);
        defs.Register(&userInterfacePage.windowDef, &userInterfacePage,
                      UserInterfaceOptionsTabContentWindow::DEF_NAME);
        defs.Register(&videoPage.windowDef, &videoPage, VideoOptionsTabContentWindow::DEF_NAME);
        defs.Register(&videoPage.confirmDialog, &videoPage.confirmDialog,
                      VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::DEF_NAME);
        defs.Register(&soundPage.windowDef, &soundPage, SoundOptionsTabContentWindow::DEF_NAME);
        defs.Register(&effectPage.windowDef, &effectPage, EffectOptionsTabContentWindow::DEF_NAME);
        defs.Register(&keyBindingsPage.windowDef, &keyBindingsPage, KeyBindingsTabContentWindow::DEF_NAME);
        // This page registers its definitions itself, and UnregisterWindowDefs leaves their
        // removal to it as well.
        savedGamesPage.RegisterDefs(defs);
        defs.Register(&cinematicPage.windowDef, &cinematicPage, CinematicOptionsTabContentWindow::DEF_NAME);
        defs.Register(&modsPage.windowDef, &modsPage, ManageModsWindow::DEF_NAME);
    }

    // Definitions are removed by the pointer they were registered with, so a page added above
    // needs its line here too.
    void OptionsScreen::UnregisterWindowDefs(WindowDefs& defs)
    {
        defs.Unregister(this);
        defs.Unregister(&userInterfacePage.windowDef);
        defs.Unregister(&videoPage.windowDef);
        defs.Unregister(&videoPage.confirmDialog);
        defs.Unregister(&soundPage.windowDef);
        defs.Unregister(&effectPage.windowDef);
        defs.Unregister(&keyBindingsPage.windowDef);
        savedGamesPage.UnregisterDefs(defs);
        defs.Unregister(&cinematicPage.windowDef);
        defs.Unregister(&modsPage.windowDef);
    }

    void OptionsScreen::OnScreenOpened()
    {
        savedGamesPage.RefreshList();
    }

    void OptionsScreen::OnScreenClosed() { g_Settings.Save(); }

    // The screen does not hide itself; the owner decides what is shown next.
    void OptionsScreen::OnTabWindowClosed() { m_Owner.OnOptionsScreenClosed(); }
}
