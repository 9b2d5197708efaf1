/*
 * Keeps the diplomacy pages and the tabs that show them in step. A rebuild empties both through
 * ClearTabs, then AddPage puts each new page into m_Pages and into tabWindow, so a tab number also
 * serves as an index into m_Pages; the methods that ask for the active tab rely on this. Lookups
 * by player go through FindPage, because a page's position depends on who the local player is.
 * Pages are built from m_PageDef, so Read has to run before the first rebuild.
 */
#include "Game/Window/Screens/PlayerScreen.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    PlayerScreen::PlayerScreen() : InGameScreen(u"PlayerScreen", MAX_PAGES) {}

    PlayerScreen::~PlayerScreen()
    {
        // The game clears the pages when a game ends; any left are still ours.
        if (!VerifyText(m_Pages.Size() == 0, u"tabContentWindows.Size() == 0"))
        {
            ClearTabs();
        }
    }

    void PlayerScreen::Read(Archive& archive)
    {
        archive.ReadObject(u"tabWindow", tabWindow);
        archive.ReadObject(u"playerTabContentWindowDef", m_PageDef);
    }

    void PlayerScreen::Rebuild() { Rebuild(PlayerSystem::GetGamePlayerSystem()); }

    void PlayerScreen::Rebuild(const PlayerSystem* players)
    {
        ClearTabs();
        const int active = players != nullptr ? players->GetActivePlayerIndex() : -1;
        if (active == -1)
        {
            return;
        }
        AddPage(active);
        const PlayerSetup& setup = players->GetPlayerSetup();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            // The active player already has the first page. With player 2 active and slots 0, 2
            // and 3 in the game, the pages are for 2, 0 and 3.
            if (i != active && setup.GetSlot(i).IsInGame())
            {
                AddPage(i);
            }
        }
    }

    void PlayerScreen::AddPage(int playerIndex)
    {
        // Tested before the page is allocated, so a full list leaves neither an unowned page nor a
        // tab without an entry in m_Pages.
        if (!VerifyText(!m_Pages.IsFull(), u"tabContentWindows.Size() < 10"))
        {
            return;
        }
        PlayerTabContentWindow* page = new PlayerTabContentWindow(m_PageDef, playerIndex, this);
        m_Pages.Add(page);
        tabWindow.AddTab(page);
    }

    void PlayerScreen::ClearTabs()
    {
        // The tabs go first, so that tabWindow is not left holding pages that are already deleted.
        tabWindow.RemoveAllTabs();
        for (PlayerTabContentWindow* page : m_Pages)
        {
            delete page;
        }
        m_Pages.Clear();
    }

    PlayerTabContentWindow* PlayerScreen::FindPage(int playerIndex) const
    {
        for (PlayerTabContentWindow* page : m_Pages)
        {
            if (page->GetPlayerIndex() == playerIndex)
            {
                return page;
            }
        }
        return nullptr;
    }

    void PlayerScreen::OpenOnPlayer(int playerIndex)
    {
        for (PlayerTabContentWindow* page : m_Pages)
        {
            page->isPactPanelOpen = false;
            page->wasPactPanelOpen = false;
            page->isComposerOpen = false;
        }
        // Without a page for this player the flags above are still cleared, but the active tab
        // stays as it was.
        if (const PlayerTabContentWindow* page = FindPage(playerIndex))
        {
            tabWindow.SelectTabOfContent(page);
        }
    }

    void PlayerScreen::RevalidateCurrentMission()
    {
        const int active = tabWindow.activeTab;
        if (active >= 0 && active < m_Pages.Size())
        {
            m_Pages[active]->GetMissionOffer().GetComposer().ValidateMission();
        }
    }

    int PlayerScreen::GetCurrentTabPlayerIndex() const
    {
        const int active = tabWindow.activeTab;
        if (active < 0 || active >= m_Pages.Size())
        {
            return -1;
        }
        // Pages are added in tab order, one tab each.
        return m_Pages[active]->GetPlayerIndex();
    }

    bool PlayerScreen::HasTabWithNews() const
    {
        for (const PlayerTabContentWindow* page : m_Pages)
        {
            if (page->hasNews)
            {
                return true;
            }
        }
        return false;
    }

    void PlayerScreen::SetPlayerTabNews(int playerIndex)
    {
        if (PlayerTabContentWindow* page = FindPage(playerIndex))
        {
            page->hasNews = true;
        }
    }
}
