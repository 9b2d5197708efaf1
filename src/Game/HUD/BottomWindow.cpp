/*
 * Assembles the bottom bar from member windows and places it on its parent's lower edge. The
 * constructor fills two pointer arrays and registers the children; the destructor, SetServices and
 * the cursor test then walk these arrays. Read loads the size and the children's definitions, and
 * OnParentAreaChanged turns that size into an area, so the size has to be read before the
 * placement that is meant to use it. The cursor test finds the hovered event's entity, or its
 * orbit body where the main camera does not show that body.
 */
#include "Game/HUD/BottomWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Game/Core/GameEvent.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // IChild's kind of an orbit body.
        constexpr int ORBIT_BODY_KIND = 2;
    }

    // The four category buttons bind to m_CategoryDef by reference; its contents arrive later in
    // Read, and the buttons see them without being told. It is declared ahead of the buttons, so
    // it outlives them.
    BottomWindow::BottomWindow()
        : Window(u"BottomWindow"), m_RenameButton(UserInputID::ActionOpenRenameWindow),
          m_ScuttleButton(UserInputID::ActionToggleScuttle), m_PingButton(UserInputID::ActionPing),
          m_AutoPlaceButton(UserInputID::ActionToggleIsAutoPlaceModuleActive, int(Settings::Index::IsAutoPlaceModuleActive)),
          m_FasterButton(UserInputID::ActionIncreaseGameSpeed), m_SlowerButton(UserInputID::ActionDecreaseGameSpeed),
          m_PingEventsButton(m_CategoryDef, GameEventCategory::Ping),
          m_ProductionButton(m_CategoryDef, GameEventCategory::Production),
          m_AllianceButton(m_CategoryDef, GameEventCategory::Alliance),
          m_ThreatButton(m_CategoryDef, GameEventCategory::Threat)
    {
        // Slot order sets the order of AddChild below and which buttons count as first and last in
        // GetGameEventCategoryButtonsArea.
        m_CategoryButtons[0] = &m_PingEventsButton;
        m_CategoryButtons[1] = &m_ProductionButton;
        m_CategoryButtons[2] = &m_AllianceButton;
        m_CategoryButtons[3] = &m_ThreatButton;
        // This order differs from the members' declaration order: auto-place comes last here.
        // GetActionButton's index follows the array.
        m_ActionButtons[0] = &m_RenameButton;
        m_ActionButtons[1] = &m_ScuttleButton;
        m_ActionButtons[2] = &m_PingButton;
        m_ActionButtons[3] = &m_FasterButton;
        m_ActionButtons[4] = &m_SlowerButton;
        m_ActionButtons[5] = &m_AutoPlaceButton;
        m_ScuttleButton.SetType(UserInputActionButtonType::Scuttle);
        m_FasterButton.SetType(UserInputActionButtonType::NetworkGameSpeed);
        m_SlowerButton.SetType(UserInputActionButtonType::NetworkGameSpeed);
        AddChild(&m_GridWindow);
        AddChild(&m_Picture);
        for (UserInputActionButton* button : m_ActionButtons)
        {
            AddChild(button);
        }
        AddChild(&m_EntityInfo);
        for (BottomGameEventCategoryButton* button : m_CategoryButtons)
        {
            AddChild(button);
        }
    }

    BottomWindow::~BottomWindow()
    {
        // The children are members, not heap objects. They are taken out here, while still alive,
        // because the base class destructor runs after they are destroyed.
        RemoveChild(&m_GridWindow);
        RemoveChild(&m_Picture);
        for (UserInputActionButton* button : m_ActionButtons)
        {
            RemoveChild(button);
        }
        RemoveChild(&m_EntityInfo);
        for (BottomGameEventCategoryButton* button : m_CategoryButtons)
        {
            RemoveChild(button);
        }
    }

    void BottomWindow::SetServices(HUDServices* services)
    {
        m_GridWindow.SetServices(services);
        for (UserInputActionButton* button : m_ActionButtons)
        {
            button->SetServices(services);
        }
    }

    Rectangle BottomWindow::GetGameEventCategoryButtonsArea() const
    {
        // The two corners cover all four buttons when the definition places them in a row in array
        // order; nothing is sorted here.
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
        // The loop does not stop at a hit: should buttons overlap, the last one with an event
        // wins, and an empty one leaves an earlier find in place.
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
        // Each step passes NULL on, so an event without an entity, an entity without an IChild or
        // a body without a mesh ends in the plain return below. When the orbit body has a mesh the
        // main camera does not show, the body stands in for the entity.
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
        archive.ReadObject(u"userInputGridWindow", m_GridWindow);
        archive.ReadObject(u"pictureWindow", m_Picture);
        archive.ReadObject(u"openEntityDetailsButton", m_RenameButton);
        archive.ReadObject(u"toggleScuttleButton", m_ScuttleButton);
        archive.ReadObject(u"pingButton", m_PingButton);
        archive.ReadObject(u"increaseGameSpeedButton", m_FasterButton);
        archive.ReadObject(u"decreaseGameSpeedButton", m_SlowerButton);
        archive.ReadObject(u"toggleIsAutoPlaceModuleActiveButton", m_AutoPlaceButton);
        archive.ReadObject(u"entityInfoWindow", m_EntityInfo);
        archive.ReadObject(u"gameEventCategoryButtonDef", m_CategoryDef);
        archive.ReadObject(u"pingGameEventsButton", m_PingEventsButton);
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
        SetArea(ComputeArea(parent->area));
    }

    Rectangle BottomWindow::ComputeArea(const Rectangle& parentArea) const
    {
        // With a parent 1920 wide and 1080 high at the origin and a size of 801 x 200, left is 960
        // - 400 = 560, right 1361 and top 880. Right is taken from left plus the width, so the
        // halving does not lose a pixel.
        const int left = parentArea.GetCenter().x - size.x / 2;
        return Rectangle(left, parentArea.bottom - size.y, left + size.x, parentArea.bottom);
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
