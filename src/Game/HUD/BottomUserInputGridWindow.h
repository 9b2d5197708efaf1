#pragma once
// The window of the action grid: it owns the grid (5 x 2 slots) and its
// look, lays the slots out from its area's top-left corner, paints them
// over the race's slot backdrop, hands clicks and hovers to them and fills
// them again on Refresh, the one call every change of the selection, of a
// selected entity or of the grid's page ends in.
//
// The bottom bar holds it as its first child and reads it from its own
// definition (keys "area", then the grid's look, unlabelled); the HUD hands
// it its services for the brush animations. Its area is relative to the
// bar's top-left corner.

#include "Engine/Window/Window.h"
#include "Game/HUD/UserInputGrid.h"
#include "Game/HUD/UserInputGridDef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class HUDServices;

    class BottomUserInputGridWindow final : public Window, public WindowDef
    {
    public:
        static constexpr int GRID_WIDTH = 5;
        static constexpr int GRID_HEIGHT = 2;

        BottomUserInputGridWindow();
        // The grid lets go of every entity it names first.
        ~BottomUserInputGridWindow() override;

        void Read(Archive& archive) override;

        void SetServices(HUDServices* services);
        void Refresh();
        // How many times the grid was filled: each change should fill it once.
        int GetRefreshCount() const { return m_RefreshCount; }
        // Empties every slot (the game's entities are about to go).
        void Clear() { m_Grid.Clear(); }
        UserInputGrid& GetGrid() { return m_Grid; }
        const UserInputGrid& GetGrid() const { return m_Grid; }
        const UserInputGridDef& GetGridDef() const { return m_Def; }
        // The slot of the action on either button; false (and an empty
        // rectangle) when no slot holds it.
        bool FindSlotArea(int action, Rectangle& slotArea) const;

        // Window.
        void OnAreaChanged() override;
        void OnParentAreaChanged() override;
        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

        Rectangle definitionArea;

    private:
        UserInputGridDef m_Def;
        UserInputGrid m_Grid;
        HUDServices* m_pServices = nullptr;
        int m_RefreshCount = 0;
    };
}
