/*
 * Connects the window system to the action grid: area changes, clicks, hovers and painting are
 * passed on to m_Grid with little added. Placement goes from the parent's area through
 * definitionArea to this window's area, and from there to the slots' layout. The grid is built on
 * a pointer to m_Def, so Read fills the look in place.
 */
#include "Game/HUD/BottomUserInputGridWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDSkinBrush.h"

namespace Kvar
{
    namespace
    {
        constexpr int NAMED_COLOUR_GRID_OUTLINE = 138;
    }

    // m_Grid takes m_Def's address, and m_Def is declared ahead of it in the class, so the look is
    // constructed first and destroyed last. Keep that order.
    BottomUserInputGridWindow::BottomUserInputGridWindow()
        : Window(u"BottomUserInputGridWindow"), m_Grid(&m_Def, GRID_WIDTH, GRID_HEIGHT)
    {
    }

    BottomUserInputGridWindow::~BottomUserInputGridWindow() { m_Grid.Clear(); }

    void BottomUserInputGridWindow::Read(Archive& archive)
    {
        archive.ReadIntRect(u"area", definitionArea);
        m_Def.Read(archive);
    }

    void BottomUserInputGridWindow::SetServices(HUDServices* services)
    {
        m_pServices = services;
        m_Grid.SetServices(services);
    }

    void BottomUserInputGridWindow::Refresh()
    {
        ++m_RefreshCount;
        m_Grid.Fill();
    }

    bool BottomUserInputGridWindow::FindSlotArea(int action, Rectangle& slotArea) const
    {
        // A default Rectangle from the grid counts as not found.
        slotArea = m_Grid.FindSlotArea(action);
        return slotArea != Rectangle();
    }

    void BottomUserInputGridWindow::OnAreaChanged() { m_Grid.Layout(area.GetTopLeft()); }

    void BottomUserInputGridWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Works on a copy, so repeated parent moves do not add up: a left of 10 under a parent
            // at 500 gives 510, and under one at 600 gives 610.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    bool BottomUserInputGridWindow::OnCursorButtonClicked(const Point& position, int button)
    {
        m_Grid.OnClick(position, button);
        return true;
    }

    bool BottomUserInputGridWindow::OnCursorOver(const Point& position)
    {
        m_Grid.OnCursorOver(position);
        return true;
    }

    void BottomUserInputGridWindow::Paint(const Point&)
    {
        Color colour = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        colour.a *= alpha;
        m_Grid.Paint(GetHUDSkinBrush(HUDSkinBrushID::ActionGridSlotBackdrop), colour);
        if (m_pServices != nullptr && m_pServices->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowWindowAreas))
        {
            g_WindowPainter.AddRectangleBorder(area, Color::GetNamedColor(NAMED_COLOUR_GRID_OUTLINE), 1);
        }
    }
}
