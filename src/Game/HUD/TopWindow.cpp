#include "Game/HUD/TopWindow.h"

#include "Engine/Archive/Archive.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"

namespace Kvar
{
    TopWindow::TopWindow()
        : Window(u"TopWindow"), m_Credits(Resource::Credits, m_EconomyCard), m_Metal(Resource::Metal, m_EconomyCard),
          m_Crystal(Resource::Crystal, m_EconomyCard), m_ShipSlots(m_EconomyCard), m_CapitalShipSlots(m_EconomyCard),
          m_LeftCap(u"leftCap", true), m_RightCap(u"rightCap", false)
    {
        for (Window* child : {static_cast<Window*>(&m_LeftCap), static_cast<Window*>(&m_RightCap),
                              static_cast<Window*>(&m_Backdrop), static_cast<Window*>(&m_Credits),
                              static_cast<Window*>(&m_Metal), static_cast<Window*>(&m_Crystal),
                              static_cast<Window*>(&m_ShipSlots), static_cast<Window*>(&m_CapitalShipSlots)})
        {
            AddChild(child);
        }
    }

    TopWindow::~TopWindow()
    {
        for (Window* child : {static_cast<Window*>(&m_LeftCap), static_cast<Window*>(&m_RightCap),
                              static_cast<Window*>(&m_Backdrop), static_cast<Window*>(&m_Credits),
                              static_cast<Window*>(&m_Metal), static_cast<Window*>(&m_Crystal),
                              static_cast<Window*>(&m_ShipSlots), static_cast<Window*>(&m_CapitalShipSlots)})
        {
            RemoveChild(child);
        }
    }

    const EconomySummaryWindow& TopWindow::GetSummary(Resource::Enum resource) const
    {
        return resource == Resource::Metal ? m_Metal : resource == Resource::Crystal ? m_Crystal : m_Credits;
    }

    Rectangle TopWindow::GetResourceSummaryArea() const
    {
        return Rectangle(m_Credits.area.left, m_Credits.area.top, m_Crystal.area.right, m_Crystal.area.bottom);
    }

    Rectangle TopWindow::GetResearchButtonArea() const { return Rectangle(); }

    Rectangle TopWindow::GetEscapeMenuButtonArea() const { return Rectangle(); }

    void TopWindow::Read(Archive& archive)
    {
        archive.ReadIntVector2(u"size", size);
        archive.ReadObject(u"creditsSummaryWindow", m_Credits);
        archive.ReadObject(u"metalSummaryWindow", m_Metal);
        archive.ReadObject(u"crystalSummaryWindow", m_Crystal);
        archive.ReadObject(u"shipSlotSummaryWindow", m_ShipSlots);
        archive.ReadObject(u"capitalShipSlotSummaryWindow", m_CapitalShipSlots);
        archive.ReadObject(u"leftCap", m_LeftCap);
        archive.ReadObject(u"rightCap", m_RightCap);
    }

    void TopWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        const int left = parent->area.GetCenter().x - size.x / 2;
        SetArea(Rectangle(left, 0, left + size.x, size.y));
    }

    void TopWindow::PaintContents(const Point& /*cursorPosition*/)
    {
        HUDWindowPaint::AddBrush(GetHUDSkinBrush(HUDSkinBrushID::TopWindowOverlay), area, GetColor());
    }

    void TopWindow::Backdrop::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            SetArea(parent->area);
        }
    }

    void TopWindow::Backdrop::Paint(const Point& /*cursorPosition*/)
    {
        HUDWindowPaint::AddBrush(GetHUDSkinBrush(HUDSkinBrushID::TopWindowBackdrop), area, GetColor());
        HUDWindowPaint::Outline(area, HUDWindowPaint::WHITE);
    }
}
