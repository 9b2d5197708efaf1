#include "Game/Window/Screens/EscapeMenuScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        constexpr int MAX_TABS = 13;
    }

    EscapeMenuScreen::EscapeMenuScreen() : InGameScreen(u"EscapeMenuScreen", MAX_TABS), quitPage(*this)
    {
        tabWindow.AddTab(&quitPage);
        tabWindow.AddTab(&savePage);
        tabWindow.AddTab(&loadPage);
        tabWindow.AddTab(&recordPage);
        tabWindow.AddTab(&watchPage);
        tabWindow.AddTab(&networkStatusPage);
        // Neutral until S9: no option pages follow the game pages.
        // The question draws over every page.
        AddChild(&overwriteDialog);
    }

    EscapeMenuScreen::~EscapeMenuScreen()
    {
        RemoveChild(&overwriteDialog);
        tabWindow.RemoveAllTabs();
    }

    void EscapeMenuScreen::RegisterWindowDefs(WindowDefs& windowDefs)
    {
        windowDefs.Register(&overwriteDialog, &overwriteDialog, u"AskToOverwriteFileDialog");
    }

    void EscapeMenuScreen::UnregisterWindowDefs(WindowDefs& windowDefs)
    {
        windowDefs.Unregister(&overwriteDialog);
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
    }

    void EscapeMenuScreen::SelectPage(int page)
    {
        switch (page)
        {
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
        return content == &networkStatusPage ? NetworkStatus : -1;
    }

    bool EscapeMenuScreen::IsFilePageCurrent() const
    {
        const TabContentWindow* content = const_cast<TabWindow&>(tabWindow).GetActiveContent();
        return IsOpen() && (content == &savePage || content == &recordPage || content == &loadPage ||
                            content == &watchPage);
    }

    void EscapeMenuScreen::OnScreenOpened()
    {
        tabWindow.ReactivateActiveTab();
        networkStatusPage.AssignRows(nullptr);
        GetScreenServices().ChangePauseCount(true);
    }

    void EscapeMenuScreen::OnScreenClosed()
    {
        m_IsOpenedForNetworkStatus = false;
        GetScreenServices().ChangePauseCount(false);
    }
}
