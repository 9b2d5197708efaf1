#pragma once
// The bottom bar: centred on the screen's lower edge, it carries the
// action grid's window, the picture of the sub-selected entity, six action
// buttons (rename, scuttle, ping, faster, slower, auto-place), the entity
// info panel and four game event category buttons; its definition
// "BottomBar" holds "size" and one sub-object per child, each placed from
// the bar's top-left corner. It keeps no game state: every value is read at
// paint time. The game event entity under the cursor (the current event of
// the category button the cursor is on, or that entity's orbit body when
// the body is not drawn) is what the icons mark.

#include "Engine/Math/Point.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/BottomEntityInfoWindow.h"
#include "Game/HUD/BottomGameEventCategoryButton.h"
#include "Game/HUD/BottomPictureWindow.h"
#include "Game/HUD/BottomUserInputGridWindow.h"
#include "Game/HUD/UserInputActionButton.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class Entity;
    class HUDServices;

    class BottomWindow final : public Window, public WindowDef
    {
    public:
        static constexpr int CATEGORY_BUTTON_COUNT = 4;
        static constexpr int ACTION_BUTTON_COUNT = 6;

        BottomWindow();
        ~BottomWindow() override;

        // The bar's area in a parent of the area: centred (integer halving), on its bottom edge.
        Rectangle ComputeArea(const Rectangle& parentArea) const;
        // From the first category button's top-left to the fourth's bottom-right.
        Rectangle GetGameEventCategoryButtonsArea() const;
        // The entity of the event under the cursor at the point; NULL for none.
        Entity* GetGameEventEntityUnderCursor(const Point& cursor) const;
        Entity* GetGameEventEntityUnderCursor() const;
        // The grid's brush animations and the speed buttons' network state.
        void SetServices(HUDServices* services);
        BottomUserInputGridWindow& GetGridWindow() { return m_GridWindow; }
        // Rename, scuttle, ping, faster, slower, auto-place: the children's order.
        UserInputActionButton& GetActionButton(int index) { return *m_ActionButtons[index]; }
        UserInputActionButton& GetScuttleButton() { return m_ScuttleButton; }
        BottomEntityInfoWindow& GetEntityInfoWindow() { return m_EntityInfo; }
        BottomPictureWindow& GetPictureWindow() { return m_Picture; }
        BottomGameEventCategoryButton& GetCategoryButton(int index) { return *m_CategoryButtons[index]; }

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;
        void PaintContents(const Point& cursorPosition) override;

        Point size;

    private:
        BottomUserInputGridWindow m_GridWindow;
        BottomPictureWindow m_Picture;
        UserInputActionButton m_RenameButton;
        UserInputActionButton m_ScuttleButton;
        UserInputActionButton m_PingButton;
        UserInputActionButton m_AutoPlaceButton;
        UserInputActionButton m_FasterButton;
        UserInputActionButton m_SlowerButton;
        FixedArray<UserInputActionButton*, ACTION_BUTTON_COUNT> m_ActionButtons;
        BottomEntityInfoWindow m_EntityInfo;
        BottomGameEventCategoryButton::Def m_CategoryDef;
        BottomGameEventCategoryButton m_PingEventsButton;
        BottomGameEventCategoryButton m_ProductionButton;
        BottomGameEventCategoryButton m_AllianceButton;
        BottomGameEventCategoryButton m_ThreatButton;
        FixedArray<BottomGameEventCategoryButton*, CATEGORY_BUTTON_COUNT> m_CategoryButtons;
    };
}
