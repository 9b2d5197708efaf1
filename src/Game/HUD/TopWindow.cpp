/*
 * Builds the top bar from child windows that are its own members, reads their definitions, keeps
 * the bar centred and paints its overlay. ForEachChild is the one list of children: the
 * constructor attaches them through it and the destructor detaches them the same way, so a new
 * child belongs there and needs its own line in Read if it has a definition. The three resource
 * windows and both slot windows share one economy card. The area getters let other windows, such
 * as the tutorial, find parts of the bar.
 */
#include "Game/HUD/TopWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/UserInputID.h"

namespace Kvar
{
    TopWindow::TopWindow()
        : Window(u"TopWindow"), m_Credits(Resource::Credits, m_EconomyCard), m_Metal(Resource::Metal, m_EconomyCard),
          m_Crystal(Resource::Crystal, m_EconomyCard), m_GameMenuButton(UserInputID::ActionOpenGameMenuScreen),
          m_ResearchButton(UserInputID::ActionOpenResearchScreen), m_PlayersButton(UserInputID::ActionOpenPlayerScreen),
          m_NPCButton(UserInputID::ActionOpenNPCScreen), m_RelationshipsButton(UserInputID::ActionOpenRelationshipsScreen),
          m_ZoomToCursorButton(UserInputID::ActionCameraToggleZoomToCursor, int(Settings::Index::IsCameraZoomToCursor)),
          m_ScreenShotButton(UserInputID::ActionCameraToggleScreenShotMode), m_ShipSlots(m_EconomyCard),
          m_CapitalShipSlots(m_EconomyCard), m_LeftCap(u"leftCap", true), m_RightCap(u"rightCap", false)
    {
        // These positions are the indices of GetActionButton and the order in which the buttons
        // are attached. They differ from the declaration order: relationships is 3 and NPC is 4.
        m_ActionButtons[0] = &m_GameMenuButton;
        m_ActionButtons[1] = &m_ResearchButton;
        m_ActionButtons[2] = &m_PlayersButton;
        m_ActionButtons[3] = &m_RelationshipsButton;
        m_ActionButtons[4] = &m_NPCButton;
        m_ActionButtons[5] = &m_ZoomToCursorButton;
        m_ActionButtons[6] = &m_ScreenShotButton;
        m_ResearchButton.SetType(UserInputActionButtonType::Research);
        m_PlayersButton.SetType(UserInputActionButtonType::Players);
        m_NPCButton.SetType(UserInputActionButtonType::NPC);
        m_RelationshipsButton.SetType(UserInputActionButtonType::Relationships);
        m_ZoomToCursorButton.SetType(UserInputActionButtonType::CameraSetting);
        m_ScreenShotButton.SetType(UserInputActionButtonType::ScreenShotMode);
        // Needs the finished button array, since ForEachChild dereferences each of its pointers.
        ForEachChild([this](Window& child) { AddChild(&child); });
    }

    TopWindow::~TopWindow()
    {
        // The children are members and die after this body, so they are detached while they still
        // exist.
        ForEachChild([this](Window& child) { RemoveChild(&child); });
    }

    // The caps come first, then the backdrop, so that the backdrop lies beneath the values,
    // buttons and slots that follow it. As a template defined in this source file, it can be used
    // only from here.
    template <class Action>
    void TopWindow::ForEachChild(Action action)
    {
        action(m_LeftCap);
        action(m_RightCap);
        action(m_Backdrop);
        action(m_Credits);
        action(m_Metal);
        action(m_Crystal);
        for (UserInputActionButton* button : m_ActionButtons)
        {
            action(*button);
        }
        action(m_ShipSlots);
        action(m_CapitalShipSlots);
    }

    const EconomySummaryWindow& TopWindow::GetSummary(Resource::Enum resource) const
    {
        // Any value other than metal or crystal yields the credits window.
        return resource == Resource::Metal ? m_Metal : resource == Resource::Crystal ? m_Crystal : m_Credits;
    }

    Rectangle TopWindow::GetResourceSummaryArea() const
    {
        // Holds only while credits is the leftmost and crystal the rightmost window of the row;
        // the metal window's area is not consulted.
        return Rectangle(m_Credits.area.left, m_Credits.area.top, m_Crystal.area.right, m_Crystal.area.bottom);
    }

    Rectangle TopWindow::GetResearchButtonArea() const
    {
        // Looks for the action instead of taking m_ResearchButton, so the result follows whichever
        // button carries that action.
        for (const UserInputActionButton* button : m_ActionButtons)
        {
            if (button->GetAction() == UserInputID::ActionOpenResearchScreen)
            {
                return button->area;
            }
        }
        return Rectangle();
    }

    Rectangle TopWindow::GetEscapeMenuButtonArea() const { return m_GameMenuButton.area; }

    void TopWindow::Read(Archive& archive)
    {
        // Reading the size moves nothing by itself; it takes effect when OnParentAreaChanged next
        // runs.
        archive.ReadIntVector2(u"size", size);
        archive.ReadObject(u"creditsSummaryWindow", m_Credits);
        archive.ReadObject(u"metalSummaryWindow", m_Metal);
        archive.ReadObject(u"crystalSummaryWindow", m_Crystal);
        archive.ReadObject(u"openEscapeMenuButton", m_GameMenuButton);
        archive.ReadObject(u"openResearchButton", m_ResearchButton);
        archive.ReadObject(u"openPlayersButton", m_PlayersButton);
        archive.ReadObject(u"openRelationshipsButton", m_RelationshipsButton);
        archive.ReadObject(u"openNPCButton", m_NPCButton);
        // The key in the definition differs from the member's name; renaming either alone must
        // leave the pair intact.
        archive.ReadObject(u"toggleAttachedToEntityButton", m_ZoomToCursorButton);
        archive.ReadObject(u"toggleScreenShotModeButton", m_ScreenShotButton);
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
        // With a parent from x 0 to 1920 and a size of 1024 the centre is 960, so the bar runs
        // from 448 to 1472. The top is fixed at 0, whatever the parent's top is.
        const int left = parent->area.GetCenter().x - size.x / 2;
        SetArea(Rectangle(left, 0, left + size.x, size.y));
    }

    void TopWindow::PaintContents(const Point& /*cursorPosition*/)
    {
        HUDWindowPaint::AddBrush(GetHUDSkinBrush(HUDSkinBrushID::TopWindowOverlay), area, GetColor());
    }

    void TopWindow::Backdrop::OnParentAreaChanged()
    {
        // The backdrop has no definition of its own and copies the bar's area, so it follows every
        // change of the bar's size.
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
