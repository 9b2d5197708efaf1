#pragma once
// The top bar: centred on the screen's upper edge, it shows the local
// player's three resources, its free ship and capital ship slots, seven
// action buttons (game menu, research, players, relationships, NPC, zoom
// to cursor, screenshot mode) and two end caps (the left one with the
// player's picture and name where the screen leaves room). Its definition
// "TopBar" holds "size" and one sub-object per child. Every value is read
// from the local player at paint time; hovering a value shows the economy
// card.

#include "Engine/Math/Point.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/EconomyInfoCard.h"
#include "Game/HUD/EconomySummaryWindow.h"
#include "Game/HUD/ShipSlotSummaryWindow.h"
#include "Game/HUD/TopBarCapWindow.h"
#include "Game/HUD/UserInputActionButton.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class TopWindow final : public Window, public WindowDef
    {
    public:
        TopWindow();
        ~TopWindow() override;

        // From the credits window's top-left to the crystal window's bottom-right.
        Rectangle GetResourceSummaryArea() const;
        static constexpr int ACTION_BUTTON_COUNT = 7;

        // The area of the button that opens the research screen; all zero when none does.
        Rectangle GetResearchButtonArea() const;
        // The game menu button's area.
        Rectangle GetEscapeMenuButtonArea() const;
        // Game menu, research, players, relationships, NPC, zoom to cursor, screenshot mode.
        UserInputActionButton& GetActionButton(int index) { return *m_ActionButtons[index]; }
        // The user-input card shows its brush as the screenshot action's icon.
        UserInputActionButton& GetScreenShotButton() { return m_ScreenShotButton; }
        const TopBarCapWindow& GetRightCap() const { return m_RightCap; }
        TopBarCapWindow& GetRightCap() { return m_RightCap; }
        const TopBarCapWindow& GetLeftCap() const { return m_LeftCap; }
        const ShipSlotSummaryWindow& GetShipSlots() const { return m_ShipSlots; }
        const CapitalShipSlotSummaryWindow& GetCapitalShipSlots() const { return m_CapitalShipSlots; }
        const EconomySummaryWindow& GetSummary(Resource::Enum resource) const;
        const EconomyInfoCard& GetEconomyCard() const { return m_EconomyCard; }

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        void PaintContents(const Point& cursorPosition) override;

        Point size;

    private:
        // The race's backdrop under every child.
        class Backdrop final : public Window
        {
        public:
            Backdrop() : Window(u"TopWindowBackdrop") {}
            void OnParentAreaChanged() override;
            void Paint(const Point& cursorPosition) override;
        };

        EconomyInfoCard m_EconomyCard;
        EconomySummaryWindow m_Credits;
        EconomySummaryWindow m_Metal;
        EconomySummaryWindow m_Crystal;
        UserInputActionButton m_GameMenuButton;
        UserInputActionButton m_ResearchButton;
        UserInputActionButton m_PlayersButton;
        UserInputActionButton m_NPCButton;
        UserInputActionButton m_RelationshipsButton;
        UserInputActionButton m_ZoomToCursorButton;
        UserInputActionButton m_ScreenShotButton;
        FixedArray<UserInputActionButton*, ACTION_BUTTON_COUNT> m_ActionButtons;
        ShipSlotSummaryWindow m_ShipSlots;
        CapitalShipSlotSummaryWindow m_CapitalShipSlots;
        TopBarCapWindow m_LeftCap;
        TopBarCapWindow m_RightCap;
        Backdrop m_Backdrop;

        // Every child in its order, the last on top.
        template <class Action>
        void ForEachChild(Action action);
    };
}
