/*
 * Assembles the escape menu from its pages and passes them to the tab window, the definition
 * registry and the archive reader. The option pages exist only when the screen is built with
 * sources, so code that touches them tests optionPages first. Opening the screen refreshes the
 * active tab and the network rows and changes the pause count, which closing changes back.
 * SelectPage and GetPage translate between page numbers and tabs for four of the pages.
 */
#include "Game/Window/Screens/EscapeMenuScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        // The constructor adds 6 tabs, plus 5 when there are option pages, so at most 11 of these
        // 13 are used.
        constexpr int MAX_TABS = 13;
    }

    // A nullptr cannot bind to the reference overload, so this reaches the pointer one and leaves
    // optionPages empty.
    EscapeMenuScreen::EscapeMenuScreen() : EscapeMenuScreen(nullptr) {}

    EscapeMenuScreen::EscapeMenuScreen(const OptionPageSources& sources) : EscapeMenuScreen(&sources) {}

    EscapeMenuScreen::EscapeMenuScreen(const OptionPageSources* sources)
        : InGameScreen(u"EscapeMenuScreen", MAX_TABS), quitPage(*this),
          optionPages(sources != nullptr ? std::make_unique<OptionPages>(*sources) : nullptr)
    {
        tabWindow.AddTab(&quitPage);
        tabWindow.AddTab(&savePage);
        tabWindow.AddTab(&loadPage);
        tabWindow.AddTab(&recordPage);
        tabWindow.AddTab(&watchPage);
        tabWindow.AddTab(&networkStatusPage);
        if (optionPages != nullptr)
        {
            tabWindow.AddTab(&optionPages->userInterfacePage);
            tabWindow.AddTab(&optionPages->videoPage);
            tabWindow.AddTab(&optionPages->soundPage);
            tabWindow.AddTab(&optionPages->effectPage);
            tabWindow.AddTab(&optionPages->keyBindingsPage);
        }
        // The questions draw over every page.
        AddChild(&overwriteDialog);
        if (optionPages != nullptr)
        {
            AddChild(&optionPages->videoPage.confirmDialog);
        }
    }

    EscapeMenuScreen::~EscapeMenuScreen()
    {
        // Undoes the constructor in reverse order. The dialogs and pages are destroyed before the
        // base class, so they have to be detached while they still exist.
        if (optionPages != nullptr)
        {
            RemoveChild(&optionPages->videoPage.confirmDialog);
        }
        RemoveChild(&overwriteDialog);
        tabWindow.RemoveAllTabs();
    }

    void EscapeMenuScreen::RegisterWindowDefs(WindowDefs& windowDefs)
    {
        windowDefs.Register(&overwriteDialog, &overwriteDialog, u"AskToOverwriteFileDialog");
        savePage.RegisterDefs(windowDefs);
        recordPage.RegisterDefs(windowDefs);
        loadPage.RegisterDefs(windowDefs);
        watchPage.RegisterDefs(windowDefs);
        if (optionPages == nullptr)
        {
            return;
        }
        OptionPages& pages = *optionPages;
        // An option page is registered with two different objects, its windowDef and the page
        // itself, whereas a dialog passes itself for both. The first pointer is the one
        // UnregisterWindowDefs needs.
        windowDefs.Register(&pages.userInterfacePage.windowDef, &pages.userInterfacePage,
                            UserInterfaceOptionsTabContentWindow::DEF_NAME);
        windowDefs.Register(&pages.videoPage.windowDef, &pages.videoPage, VideoOptionsTabContentWindow::DEF_NAME);
        windowDefs.Register(&pages.videoPage.confirmDialog, &pages.videoPage.confirmDialog,
                            VideoOptionsTabContentWindow::ConfirmVideoChangesDialogWindow::DEF_NAME);
        windowDefs.Register(&pages.soundPage.windowDef, &pages.soundPage, SoundOptionsTabContentWindow::DEF_NAME);
        windowDefs.Register(&pages.effectPage.windowDef, &pages.effectPage, EffectOptionsTabContentWindow::DEF_NAME);
        windowDefs.Register(&pages.keyBindingsPage.windowDef, &pages.keyBindingsPage,
                            KeyBindingsTabContentWindow::DEF_NAME);
    }

    void EscapeMenuScreen::UnregisterWindowDefs(WindowDefs& windowDefs)
    {
        // Each entry is given up by the first pointer it was registered with, so a definition
        // added to RegisterWindowDefs needs its counterpart here.
        windowDefs.Unregister(&overwriteDialog);
        savePage.UnregisterDefs(windowDefs);
        recordPage.UnregisterDefs(windowDefs);
        loadPage.UnregisterDefs(windowDefs);
        watchPage.UnregisterDefs(windowDefs);
        if (optionPages == nullptr)
        {
            return;
        }
        OptionPages& pages = *optionPages;
        windowDefs.Unregister(&pages.userInterfacePage.windowDef);
        windowDefs.Unregister(&pages.videoPage.windowDef);
        windowDefs.Unregister(&pages.videoPage.confirmDialog);
        windowDefs.Unregister(&pages.soundPage.windowDef);
        windowDefs.Unregister(&pages.effectPage.windowDef);
        windowDefs.Unregister(&pages.keyBindingsPage.windowDef);
    }

    void EscapeMenuScreen::UpdateFrame()
    {
        if (optionPages != nullptr)
        {
            // This runs without asking which tab is active, so the video page gets its update
            // while another page is showing too.
            optionPages->videoPage.UpdateFrame();
        }
    }

    void EscapeMenuScreen::Read(Archive& archive)
    {
        archive.ReadObject(u"tabWindow", tabWindow);
        archive.ReadObject(u"sharedScreenTextEntryDef", sharedTextEntryDef);
        archive.ReadObject(u"quitGame", quitPage);
        archive.ReadObject(u"saveGame", savePage);
        archive.ReadObject(u"recordGame", recordPage);
        archive.ReadObject(u"loadGame", loadPage);
        archive.ReadObject(u"watchGame", watchPage);
        archive.ReadObject(u"networkStatus", networkStatusPage);
        if (optionPages != nullptr)
        {
            // Only the definition shared by the option pages is read here; the pages themselves
            // are registered under their own names in RegisterWindowDefs.
            archive.ReadObject(u"optionsScreenSharedDef", optionPages->sharedDef);
        }
    }

    void EscapeMenuScreen::SelectPage(int page)
    {
        switch (page)
        {
        // Leaves the current tab alone. GetPage returns -1 for pages without a number, so its
        // result can be passed back here, while any other unknown number fails the Verify below.
        case -1:
            return;
        case Quit:
            tabWindow.SelectTabOfContent(&quitPage);
            return;
        case Save:
            tabWindow.SelectTabOfContent(&savePage);
            return;
        case Load:
            tabWindow.SelectTabOfContent(&loadPage);
            return;
        case NetworkStatus:
            tabWindow.SelectTabOfContent(&networkStatusPage);
            return;
        default:
            Verify(false);
            return;
        }
    }

    int EscapeMenuScreen::GetPage() const
    {
        // The cast is there to call GetActiveContent from a const method; the result is only
        // compared with page addresses.
        const TabContentWindow* content = const_cast<TabWindow&>(tabWindow).GetActiveContent();
        if (content == &quitPage)
        {
            return Quit;
        }
        if (content == &savePage)
        {
            return Save;
        }
        if (content == &loadPage)
        {
            return Load;
        }
        // The record, watch and option pages have no number and give -1, as does having no active
        // content.
        return content == &networkStatusPage ? NetworkStatus : -1;
    }

    bool EscapeMenuScreen::IsFilePageCurrent() const
    {
        const TabContentWindow* content = const_cast<TabWindow&>(tabWindow).GetActiveContent();
        // The active content alone does not settle it, because a tab can stay active while the
        // screen is closed; OnScreenOpened counts on that.
        return IsOpen() && (content == &savePage || content == &recordPage || content == &loadPage ||
                            content == &watchPage);
    }

    void EscapeMenuScreen::OnScreenOpened()
    {
        tabWindow.ReactivateActiveTab();
        // Rows are handed out once per opening, whichever tab is active.
        networkStatusPage.AssignRows(nullptr);
        GetScreenServices().ChangePauseCount(true);
    }

    void EscapeMenuScreen::OnScreenClosed()
    {
        // The flag lasts for one opening at most, so the next one starts without it.
        m_IsOpenedForNetworkStatus = false;
        // Balances the call in OnScreenOpened; if either were skipped, the pause count would stay
        // off after the menu is gone.
        GetScreenServices().ChangePauseCount(false);
    }
}
