#include "Game/HUD/BottomWindow.h"

#include "Engine/Archive/Archive.h"
#include "Game/Core/GameEvent.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // IChild's kind of an orbit body.
        constexpr int ORBIT_BODY_KIND = 2;
    }

    BottomWindow::BottomWindow()
        : Window(u"BottomWindow"), m_PingButton(m_CategoryDef, GameEventCategory::Ping),
          m_ProductionButton(m_CategoryDef, GameEventCategory::Production),
          m_AllianceButton(m_CategoryDef, GameEventCategory::Alliance),
          m_ThreatButton(m_CategoryDef, GameEventCategory::Threat)
    {
        m_CategoryButtons[0] = &m_PingButton;
        m_CategoryButtons[1] = &m_ProductionButton;
        m_CategoryButtons[2] = &m_AllianceButton;
        m_CategoryButtons[3] = &m_ThreatButton;
        AddChild(&m_Picture);
        AddChild(&m_EntityInfo);
        for (BottomGameEventCategoryButton* button : m_CategoryButtons)
        {
            AddChild(button);
        }
    }

    BottomWindow::~BottomWindow()
    {
        RemoveChild(&m_Picture);
        RemoveChild(&m_EntityInfo);
        for (BottomGameEventCategoryButton* button : m_CategoryButtons)
        {
            RemoveChild(button);
        }
    }

    Rectangle BottomWindow::GetGameEventCategoryButtonsArea() const
    {
        const Rectangle& first = m_CategoryButtons[0]->area;
        const Rectangle& last = m_CategoryButtons[CATEGORY_BUTTON_COUNT - 1]->area;
        return Rectangle(first.left, first.top, last.right, last.bottom);
    }

    Entity* BottomWindow::GetGameEventEntityUnderCursor() const { return GetGameEventEntityUnderCursor(g_Cursor.GetPosition()); }

    Entity* BottomWindow::GetGameEventEntityUnderCursor(const Point& cursor) const
    {
        if (!WidgetPaint::IsStrictlyInside(area, cursor))
        {
            return nullptr;
        }
        const GameEvent* event = nullptr;
        for (const BottomGameEventCategoryButton* button : m_CategoryButtons)
        {
            if (WidgetPaint::IsStrictlyInside(button->area, cursor))
            {
                if (const GameEvent* current = button->GetCurrentEvent())
                {
                    event = current;
                }
            }
        }
        Entity* entity = event != nullptr ? event->focusEntity : nullptr;
        const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
        Entity* orbitBody = child != nullptr ? child->FindAncestorOfType(ORBIT_BODY_KIND, true) : nullptr;
        const IMesh* mesh = orbitBody != nullptr ? orbitBody->GetIMeshPtr() : nullptr;
        if (mesh != nullptr && !mesh->IsMeshVisible(CameraID::Main))
        {
            return orbitBody;
        }
        return entity;
    }

    void BottomWindow::Read(Archive& archive)
    {
        archive.ReadIntVector2(u"size", size);
        archive.ReadObject(u"pictureWindow", m_Picture);
        archive.ReadObject(u"entityInfoWindow", m_EntityInfo);
        archive.ReadObject(u"gameEventCategoryButtonDef", m_CategoryDef);
        archive.ReadObject(u"pingGameEventsButton", m_PingButton);
        archive.ReadObject(u"productionGameEventsButton", m_ProductionButton);
        archive.ReadObject(u"allianceGameEventsButton", m_AllianceButton);
        archive.ReadObject(u"threatGameEventsButton", m_ThreatButton);
    }

    void BottomWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        const Rectangle& outer = parent->area;
        const int left = outer.GetCenter().x - size.x / 2;
        SetArea(Rectangle(left, outer.bottom - size.y, left + size.x, outer.bottom));
    }

    void BottomWindow::Paint(const Point& /*cursorPosition*/)
    {
        HUDWindowPaint::AddBrush(GetHUDSkinBrush(HUDSkinBrushID::BottomWindowBackdrop), area, GetColor());
        HUDWindowPaint::Outline(area, HUDWindowPaint::WHITE);
    }

    void BottomWindow::PaintContents(const Point& /*cursorPosition*/)
    {
        HUDWindowPaint::AddBrush(GetHUDSkinBrush(HUDSkinBrushID::BottomWindowOverlay), area, GetColor());
    }
}
