#pragma once
// One page of the player screen: the player it shows and the flags the
// screen works on (news, the pact panel open and was open, the mission
// composer open). Activating the page clears all four; leaving it clears
// its news. The tab shows the player's name from the running game's setup.
// The normal content (portrait, name, happiness panel) is shown while
// neither the composer nor the pact panel is open; the other-player panels
// only on another player's page.
// Another player's page also holds the five alliance buttons, the war
// button and the pact toggle; the pact panel replaces the normal content
// while open and fills its rows when it opens. The page's mission-offer
// part (its mission-offer button on another player's page, its composer
// while open) holds the composer-open flag. The page's info card describes
// whatever of the page the cursor rests on.
// The ranking panel shows on the local player's own page only, the quest
// panel with the other-player panels. The page owns the card its panels
// and buttons fill when the cursor rests on them.

#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/PlayerAllianceWindow.h"
#include "Game/Window/Screens/PlayerCreateMissionWindow.h"
#include "Game/Window/Screens/PlayerGoToWarWindow.h"
#include "Game/Window/Screens/PlayerHappinessWindow.h"
#include "Game/Window/Screens/PlayerOfferMissionWindow.h"
#include "Game/Window/Screens/PlayerQuestWindow.h"
#include "Game/Window/Screens/PlayerRankingWindow.h"
#include "Game/Window/Screens/PlayerScreenManagePacts.h"
#include "Game/Window/Screens/PlayerToggleBoolWindow.h"
#include "Game/Window/Screens/PlayerTradeResourcesWindow.h"
#include "Game/Window/TabContentWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class Entity;
    class InGameScreen;

    // The look shared by every page.
    class PlayerTabContentWindowDef final : public WindowDef
    {
    public:
        void Read(Archive& archive) override;

        Rectangle portraitFrameArea;
        Rectangle portraitPictureArea;
        BrushRef portraitUnderlay;
        BrushRef portraitOverlay;
        BrushRef portraitOverlayWhenDead;
        Rectangle iconArea;
        Rectangle nameArea;
        int nameFont = -1;
        PlayerRankingWindow::Def rankingWindowDef;
        PlayerTradeResourcesWindow::Def tradeResourcesWindowDef;
        // The alliances, the pact toggle and the war button.
        Rectangle alliancesBackdropArea;
        BrushRef alliancesBackdrop;
        PlayerAllianceWindow::SharedDef allianceWindowSharedDef;
        PlayerAllianceWindow::SpecificDef ceaseFireAllianceWindowDef;
        PlayerAllianceWindow::SpecificDef peaceTreatyAllianceWindowDef;
        PlayerAllianceWindow::SpecificDef tradeAllianceWindowDef;
        PlayerAllianceWindow::SpecificDef externalVisionAllianceWindowDef;
        PlayerAllianceWindow::SpecificDef internalVisionAllianceWindowDef;
        PlayerToggleBoolWindow::Def managePactsWindowDef;
        PlayerGoToWarWindow::Def goToWarWindowDef;
        PlayerOfferMissionWindow::Def offerMissionWindowDef;
        PlayerHappinessWindow::Def happinessWindowDef;
        PlayerQuestWindow::Def questWindowDef;
        PlayerCreateMissionWindowDef createMissionWindowDef;
        PlayerScreenManagePacts::Def playerScreenManagePactsDef;
    };

    class PlayerTabContentWindow final : public TabContentWindow, public PlayerTradeResourceButton::Page
    {
    public:
        // The screen's services take the page's commands (none without a screen).
        PlayerTabContentWindow(const PlayerTabContentWindowDef& def, int playerIndex, const InGameScreen* screen = nullptr);
        ~PlayerTabContentWindow() override;

        int GetPlayerIndex() const { return m_PlayerIndex; }

        // The player's theme icon, and its name and icon in its display colour.
        Brush* GetTabButtonIcon() override;
        const char16_t* GetTabButtonText() override;
        Color GetTabButtonIconColor() override;
        Color GetTabButtonTextColor() override { return GetTabButtonIconColor(); }
        void OnTabActivated() override;
        void OnTabDeactivated() override { hasNews = false; }
        // With news: the player-tab attention animation's current frame over the tab's button.
        void PaintTabButtonIndicator(const Rectangle& buttonArea) override;
        void Paint(const Point& cursorPosition) override;

        // Applies the visibility rules for the local player's index; returns
        // whether the normal content (portrait and name) is shown.
        bool UpdateVisibility(int localPlayerIndex);
        // The portrait's overlay for a player of this victory status.
        BrushRef& GetPortraitOverlay(int victoryStatus);

        PlayerHappinessWindow& GetHappinessWindow() { return m_Happiness; }
        PlayerTradeResourcesWindow& GetTradeResourcesWindow() { return m_TradeResources; }
        PlayerRankingWindow& GetRankingWindow() { return m_Ranking; }
        PlayerQuestWindow& GetQuestWindow() { return m_Quest; }
        // The card the page's panels and buttons show their details in.
        PlayerScreenInfoCard& GetInfoCard() { return m_InfoCard; }

        int GetPagePlayerIndex() const override { return m_PlayerIndex; }
        HUDServices* GetPageServices() const override;
        bool AreOtherPlayerPanelsVisible() const { return m_OtherPlayerPanelsVisible; }
        // The quest composed for this page's player, the composer and the mission-offer button.
        OfferMissionWindowInterface& GetMissionOffer() { return m_MissionOffer; }

        // The alliances, war and pacts of another player's page.
        // The page's player entity; NULL without a running game.
        Entity* GetPagePlayerEntity() const;
        // 0 cease fire, 1 peace treaty, 2 trade, 3 external vision, 4 internal
        // vision; any other index is reported and gives the first.
        static constexpr int ALLIANCE_WINDOW_COUNT = 5;
        PlayerAllianceWindow& GetAllianceWindow(int index);
        PlayerGoToWarWindow& GetGoToWarWindow() { return m_GoToWar; }
        PlayerToggleBoolWindow& GetManagePactsWindow() { return m_ManagePacts; }
        PlayerScreenManagePacts& GetPactPanel() { return m_PactPanel; }

        bool hasNews = false;
        bool isPactPanelOpen = false;
        bool wasPactPanelOpen = false;
        // The mission-offer part's flag.
        bool& isComposerOpen;

    private:
        void PaintPortraitAndName(int local);
        void SetChildVisible(Window& child, bool visible);

        const PlayerTabContentWindowDef& m_Def;
        int m_PlayerIndex;
        const InGameScreen* m_pScreen;
        FixedString<64> m_TabText;
        // Before the panels, which keep a reference to it.
        PlayerScreenInfoCard m_InfoCard;
        PlayerRankingWindow m_Ranking;
        PlayerTradeResourcesWindow m_TradeResources;
        PlayerAllianceWindow m_AllianceWindows[ALLIANCE_WINDOW_COUNT];
        PlayerGoToWarWindow m_GoToWar;
        OfferMissionWindowInterface m_MissionOffer;
        PlayerHappinessWindow m_Happiness;
        PlayerQuestWindow m_Quest;
        PlayerToggleBoolWindow m_ManagePacts;
        PlayerScreenManagePacts m_PactPanel;
        bool m_OtherPlayerPanelsVisible = false;
    };
}
