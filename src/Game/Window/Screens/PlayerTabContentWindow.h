#pragma once
// One page of the player screen: the player it shows and the flags the
// screen works on (news, the pact panel open and was open, the mission
// composer open). Activating the page clears all four; leaving it clears
// its news. The tab shows the player's name from the running game's setup.
// The normal content (portrait, name, happiness panel) is shown while
// neither the composer nor the pact panel is open; the other-player panels
// only on another player's page.
// The ranking panel shows on the local player's own page only, the quest
// panel with the other-player panels. The page owns the card its panels
// and buttons fill when the cursor rests on them.

#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Window/Screens/PlayerHappinessWindow.h"
#include "Game/Window/Screens/PlayerQuestWindow.h"
#include "Game/Window/Screens/PlayerRankingWindow.h"
#include "Game/Window/Screens/PlayerTradeResourcesWindow.h"
#include "Game/Window/TabContentWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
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
        // Neutral until S12: no alliance, pact, war, mission-offer or composer definitions are read.
        PlayerHappinessWindow::Def happinessWindowDef;
        PlayerQuestWindow::Def questWindowDef;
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
        // Neutral until S12: one slot each for the alliance, war, mission-offer and pact windows.
        bool AreOtherPlayerPanelsVisible() const { return m_OtherPlayerPanelsVisible; }

        bool hasNews = false;
        bool isPactPanelOpen = false;
        bool wasPactPanelOpen = false;
        bool isComposerOpen = false;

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
        PlayerHappinessWindow m_Happiness;
        PlayerQuestWindow m_Quest;
        bool m_OtherPlayerPanelsVisible = false;
    };
}
