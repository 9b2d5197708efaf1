/*
 * Shows a market page and a pirate page in one tab window and closes when a cursor button is
 * released outside it. Callers name a page by PIRATE_TAB or MARKET_TAB, which are matched to the
 * page objects themselves, so the order in which the tabs were added does not matter to them.
 */
#include "Game/Window/Screens/NPCScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    NPCScreen::NPCScreen() : InGameScreen(u"NPCScreen", 2), m_Pirate(this), m_Market(&g_HUD.GetMarketInfoCard())
    {
        tabWindow.AddTab(&m_Market);
        tabWindow.AddTab(&m_Pirate);
    }

    NPCScreen::~NPCScreen() { tabWindow.RemoveAllTabs(); }

    void NPCScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"pirateContentWindow", m_Pirate);
        io.Object(u"marketContentWindow", m_Market);
    }

    int NPCScreen::GetCurrentTab()
    {
        const TabContentWindow* content = tabWindow.GetActiveContent();
        if (content == &m_Pirate)
        {
            return PIRATE_TAB;
        }
        // The result is -1 when the active content is neither page.
        return content == &m_Market ? MARKET_TAB : -1;
    }

    void NPCScreen::SelectTab(int tab)
    {
        // Any other number, such as the -1 of GetCurrentTab, leaves the shown tab as it is.
        if (tab == PIRATE_TAB)
        {
            tabWindow.SelectTabOfContent(&m_Pirate);
        }
        else if (tab == MARKET_TAB)
        {
            tabWindow.SelectTabOfContent(&m_Market);
        }
    }

    const ButtonPressAmount& NPCScreen::GetChangeBountyPressAmount() const
    {
        return m_Pirate.def.bountyWindowDef.changeBountyWindowDef.changeBountyButtonPressAmount;
    }

    // The cast is needed because GetCurrentTab is not const, though it only reads.
    int NPCScreen::GetPage() const { return const_cast<NPCScreen*>(this)->GetCurrentTab(); }

    void NPCScreen::OnScreenOpened() { m_Pirate.GetBountyWindow().AssignRows(); }

    void NPCScreen::OnScreenClosed() { m_Pirate.CloseComposer(); }

    void NPCScreen::OnCursorButtonUp(const Point& position, int)
    {
        if (WidgetPaint::IsStrictlyInside(area, position))
        {
            return;
        }
        const QuickMarketWindow* market = g_HUD.GetQuickMarketWindow();
        // A release over the quick market window must not close the screen. The window counts only
        // while it exists and is visible, so a hidden one does not keep the screen open.
        if (market != nullptr && market->isVisible && WidgetPaint::IsStrictlyInside(market->area, position))
        {
            return;
        }
        Close();
    }
}
