#pragma once
// The full-screen window of the running game's two non-player parties: the
// market page and the pirate page. The HUD makes it at its start-up,
// registers its definition "NPCScreen", opens it on a tab (0 the pirate
// page, 1 the market page) and closes it with the other full-screen
// windows. Every opening assigns the pirate page's bounty rows again; a
// cursor release outside the screen (and outside the HUD's quick market)
// closes it, and closing shuts the pirate page's mission composer.
//
// Definition "NPCScreen": "tabWindow", "pirateContentWindow",
// "marketContentWindow". The market page's widgets open the HUD's market
// card; the HUD answers the market presses from the page's definition.

#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/MarketContentWindow.h"
#include "Game/Window/Screens/PirateContentWindow.h"

namespace Kvar
{
    class ButtonPressAmount;

    class NPCScreen final : public InGameScreen
    {
    public:
        static constexpr int PIRATE_TAB = 0;
        static constexpr int MARKET_TAB = 1;

        NPCScreen();
        ~NPCScreen() override;

        void Read(Archive& archive) override;

        // PIRATE_TAB or MARKET_TAB for the current tab's page; -1 without one.
        int GetCurrentTab();
        // Another value selects nothing.
        void SelectTab(int tab);

        PirateContentWindow& GetPirateContentWindow() { return m_Pirate; }
        MarketContentWindow& GetMarketContentWindow() { return m_Market; }
        // The change-bounty rows' press amounts.
        const ButtonPressAmount& GetChangeBountyPressAmount() const;

        // HUDScreen: the page is the tab.
        int GetPage() const override;
        void SetPage(int tab) override { SelectTab(tab); }

        void OnCursorButtonUp(const Point& position, int button) override;
        // Focus input: Enter starts a chat line.
        bool WantsFocusInput(const KeyEvent& event) override { return StartsChatOnEnter(event); }

    protected:
        void OnScreenOpened() override;
        // The pirate page's composer closes with the screen.
        void OnScreenClosed() override;

    private:
        PirateContentWindow m_Pirate;
        MarketContentWindow m_Market;
    };
}
