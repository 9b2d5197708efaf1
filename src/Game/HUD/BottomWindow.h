#pragma once
// The bottom bar: centred on the screen's lower edge, it carries the
// picture of the sub-selected entity, the entity info panel and four game
// event category buttons; its definition "BottomBar" holds "size" and one
// sub-object per child. It keeps no game state: every value is read at
// paint time. The game event entity under the cursor (the current event of
// the category button the cursor is on, or that entity's orbit body when
// the body is not drawn) is what the icons mark.
//
// The action grid window and the six action buttons (rename, scuttle, ping,
// auto-place, faster, slower) are the action grid's.
// Neutral until V6: no grid window or action button, so their keys are not read.

#include "Engine/Math/Point.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/BottomEntityInfoWindow.h"
#include "Game/HUD/BottomGameEventCategoryButton.h"
#include "Game/HUD/BottomPictureWindow.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class Entity;

    class BottomWindow final : public Window, public WindowDef
    {
    public:
        static constexpr int CATEGORY_BUTTON_COUNT = 4;

        BottomWindow();
        ~BottomWindow() override;

        // From the first category button's top-left to the fourth's bottom-right.
        Rectangle GetGameEventCategoryButtonsArea() const;
        // The entity of the event under the cursor at the point; NULL for none.
        Entity* GetGameEventEntityUnderCursor(const Point& cursor) const;
        Entity* GetGameEventEntityUnderCursor() const;
        BottomEntityInfoWindow& GetEntityInfoWindow() { return m_EntityInfo; }
        BottomPictureWindow& GetPictureWindow() { return m_Picture; }
        BottomGameEventCategoryButton& GetCategoryButton(int index) { return *m_CategoryButtons[index]; }

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;
        void PaintContents(const Point& cursorPosition) override;

        Point size;

    private:
        BottomPictureWindow m_Picture;
        BottomEntityInfoWindow m_EntityInfo;
        BottomGameEventCategoryButton::Def m_CategoryDef;
        BottomGameEventCategoryButton m_PingButton;
        BottomGameEventCategoryButton m_ProductionButton;
        BottomGameEventCategoryButton m_AllianceButton;
        BottomGameEventCategoryButton m_ThreatButton;
        FixedArray<BottomGameEventCategoryButton*, CATEGORY_BUTTON_COUNT> m_CategoryButtons;
    };
}
