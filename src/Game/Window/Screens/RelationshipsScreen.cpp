/*
 * Keeps one page per player in two parallel lists: m_Pages owns the pages, while the tab window
 * only shows them. A rebuild deletes every page and makes new ones, so pointers to pages do not
 * survive it. Both lists are filled in the same order, which lets the active tab's index be turned
 * into a player. The pages have to be removed before the screen is destroyed.
 */
#include "Game/Window/Screens/RelationshipsScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/WidgetPaint.h"
#include "Game/Window/Screens/InGameScreenServices.h"

namespace Kvar
{
    RelationshipsScreen::RelationshipsScreen() : InGameScreen(u"RelationshipsScreen", MAX_PAGES) {}

    RelationshipsScreen::~RelationshipsScreen()
    {
        // The pages are expected to be gone by now. If some are left this is reported, and they
        // are still taken off the tabs and deleted.
        if (!VerifyText(m_Pages.Size() == 0, u"tabContentWindows.Size() == 0"))
        {
            RemoveAllPages();
        }
    }

    void RelationshipsScreen::Read(Archive& archive)
    {
        archive.ReadObject(u"tabWindow", tabWindow);
        archive.ReadObject(u"relationshipsTabContentWindowDef", m_PageDef);
    }

    void RelationshipsScreen::Rebuild() { Rebuild(PlayerSystem::GetGamePlayerSystem()); }

    void RelationshipsScreen::Rebuild(const PlayerSystem* players)
    {
        // The old pages go even when no new ones follow, so without an active player the screen
        // ends up empty.
        RemoveAllPages();
        const int active = players != nullptr ? players->GetActivePlayerIndex() : -1;
        if (active == -1)
        {
            return;
        }
        // The active player's page is added first and the loop below skips that slot, so nobody
        // gets two pages. With player 3 active and slots 0, 3 and 5 in the game, the pages are 3,
        // 0, 5.
        AddPage(*players, active);
        const PlayerSetup& setup = players->GetPlayerSetup();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            if (i != active && setup.GetSlot(i).IsInGame())
            {
                AddPage(*players, i);
            }
        }
        // A definition with too few frames shows the players it has room for; said once.
        int missing = 0;
        for (const RelationshipTabContentWindow* page : m_Pages)
        {
            // Every page counts its own gaps. With four players and two frame entries, each of the
            // four pages lacks one frame, so the sum is 4, yet only one report is made.
            missing += page->GetMissingFrameCount();
        }
        VerifyText(missing == 0, u"the definition holds a frame for every other player");
    }

    void RelationshipsScreen::AddPage(const PlayerSystem& players, int playerIndex)
    {
        // Checked before the page is made, so a full list creates nothing that would have no
        // owner.
        if (!VerifyText(!m_Pages.IsFull(), u"tabContentWindows.Size() < 10"))
        {
            return;
        }
        auto* page = new RelationshipTabContentWindow(m_PageDef, players, playerIndex,
                                                      GetScreenServices().GetBrushAnimations());
        m_Pages.Add(page);
        tabWindow.AddTab(page);
    }

    void RelationshipsScreen::RemoveAllPages()
    {
        // The tabs must go first, as they point to the pages deleted below.
        tabWindow.RemoveAllTabs();
        for (RelationshipTabContentWindow* page : m_Pages)
        {
            delete page;
        }
        m_Pages.Clear();
    }

    RelationshipTabContentWindow* RelationshipsScreen::FindPage(int playerIndex) const
    {
        for (RelationshipTabContentWindow* page : m_Pages)
        {
            if (page->GetPlayerIndex() == playerIndex)
            {
                return page;
            }
        }
        return nullptr;
    }

    void RelationshipsScreen::ShowPlayerPage(int playerIndex)
    {
        if (const RelationshipTabContentWindow* page = FindPage(playerIndex))
        {
            tabWindow.SelectTabOfContent(page);
        }
    }

    void RelationshipsScreen::SetPlayerNews(int playerIndex)
    {
        if (RelationshipTabContentWindow* page = FindPage(playerIndex))
        {
            // The page itself drops the mark when its tab is activated or deactivated.
            page->hasNews = true;
        }
    }

    bool RelationshipsScreen::HasNews() const
    {
        for (const RelationshipTabContentWindow* page : m_Pages)
        {
            if (page->hasNews)
            {
                return true;
            }
        }
        return false;
    }

    int RelationshipsScreen::GetPage() const
    {
        // With pages for players 3, 0 and 5, active tab 1 gives player 0. An index outside the
        // page list gives -1.
        const int active = tabWindow.activeTab;
        // Pages are added in tab order, one tab each.
        return active >= 0 && active < m_Pages.Size() ? m_Pages[active]->GetPlayerIndex() : -1;
    }

    void RelationshipsScreen::OnCursorButtonUp(const Point& position, int)
    {
        // As the research screen: the quick market over the screen keeps it open too.
        if (WidgetPaint::IsStrictlyInside(area, position))
        {
            return;
        }
        const QuickMarketWindow* market = g_HUD.GetQuickMarketWindow();
        // A hidden market keeps its area, so visibility is tested before the position.
        if (market != nullptr && market->isVisible && WidgetPaint::IsStrictlyInside(market->area, position))
        {
            return;
        }
        Close();
    }
}
