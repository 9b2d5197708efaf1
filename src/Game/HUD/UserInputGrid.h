#pragma once
// The action grid: square slots, each offering one user action (and a
// second one on the other mouse button) for the current selection. The
// grid holds no rules of what an action does: an action takes a slot only
// when the user actions call it available on the page the grid shows, and a
// press goes back to UserActionSystem::ExecuteUserAction. What the grid
// decides is where each action sits, what a slot shows (icon, animations,
// decorations) and what its hover card describes.
//
// Fill clears the slots and runs the fill steps in their fixed order; when
// two available actions land on one slot the later wins after a report
// ("Slot %s can't be setup over %s.\n"). Between fills the slots keep their
// entity pointers, which are borrowed: the grid is filled again before an
// entity it names can go (every change of the selection, of a selected
// entity's state or of the page refreshes it). Enabled states, animations
// and decorations are worked out at every paint.
//
// Only width x height slots are used (5 x 2 in the bottom bar); the third
// row of the record is never laid out, painted, hit or filled there.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"

namespace Kvar
{
    class Brush;
    class Entity;
    class HUDServices;
    class UserInputGridDef;

    class UserInputGrid
    {
    public:
        static constexpr int MAX_WIDTH = 5;
        static constexpr int MAX_HEIGHT = 3;
        // The user actions a slot may hold.
        static constexpr int FIRST_ACTION = 18;
        static constexpr int LAST_ACTION = 316;

        struct SlotInfo
        {
            int button0Action = -1;
            int button1Action = -1;
            Brush* iconBrush = nullptr;
            Entity* abilityToUse = nullptr;
            Entity* capitalShipAbilityToUpgrade = nullptr;
            Entity* planetToBuildFrom = nullptr;
            Entity* capitalShipToBuild = nullptr;
            Entity* frigateToBuild = nullptr;
            Entity* planetModuleToBuild = nullptr;
            Entity* starBaseUpgradeToChange = nullptr;
            int squadTypeIndexToManage = -1;
            // 0 build or remove a squad, 1 launch all, 2 dock all.
            int squadManagementType = -1;
            Rectangle area;
            int planetUpgradePath = -1;

            bool IsEmpty() const;
        };

        UserInputGrid(const UserInputGridDef* def, int width, int height);
        // Expects a cleared grid: no slot may still name an entity.
        ~UserInputGrid();
        UserInputGrid(const UserInputGrid&) = delete;
        UserInputGrid& operator=(const UserInputGrid&) = delete;

        // Every used slot empty again; the areas stay.
        void Clear();
        // The slot now holding the action, or NULL when the action is not
        // available on the page shown (or no user action at all).
        SlotInfo* SetSlotAction(const Point& slot, int action, int secondAction, Brush* icon);
        bool IsSlotEmpty(const Point& slot) const;
        const SlotInfo& GetSlot(const Point& slot) const;
        // Some slot names the entity.
        bool Names(const Entity& entity) const;
        // Clears, then fills for the selection and the page.
        void Fill();
        void Layout(const Point& topLeft);
        void Paint(Brush* backdrop, const Color& colour);
        // Strictly inside a slot; buttons 0 and 1 only. Runs the action with
        // the from-keyboard flag clear.
        void OnClick(const Point& position, int button);
        // The hover card, the hover sound and the rally point; false when no
        // slot is under the cursor.
        bool OnCursorOver(const Point& position);
        // The area of the slot holding the action on either button (columns
        // scanned left to right, the later column wins, the first row within
        // one); all zero when none does.
        Rectangle FindSlotArea(int action) const;

        // The brush animations' frames come through the HUD's services; none without.
        void SetServices(HUDServices* services) { m_pServices = services; }

        int GetWidth() const { return m_Width; }
        int GetHeight() const { return m_Height; }

    private:
        SlotInfo& At(const Point& slot) { return m_Slots[slot.y * MAX_WIDTH + slot.x]; }
        const SlotInfo& At(const Point& slot) const { return m_Slots[slot.y * MAX_WIDTH + slot.x]; }
        SlotInfo* FindSlotAt(const Point& position);
        // The slot reset to empty with both actions and the icon, the report
        // given when it was not empty.
        SlotInfo& Overwrite(const Point& slot, int action, int secondAction, Brush* icon);
        void FillBlocks(Entity* subSelected);
        void PaintSlot(SlotInfo& slot, Brush* backdrop, const Color& colour);
        void PaintDecorations(SlotInfo& slot, float alpha);
        void PaintAnimations(const SlotInfo& slot, const Color& colour);

        const UserInputGridDef* m_pDef;
        HUDServices* m_pServices = nullptr;
        int m_Width;
        int m_Height;
        SlotInfo m_Slots[MAX_WIDTH * MAX_HEIGHT];
    };
}
