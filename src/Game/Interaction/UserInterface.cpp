#include "Game/Interaction/UserInterface.h"

#include "Engine/Debug/Verify.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    UserInterface::UserInterface()
        : m_HotKeyGroups(g_Selection), m_CameraControl(g_Selection, m_Picker)
    {
    }

    UserInterface::~UserInterface()
    {
        Verify(m_Picker.GetEntityUnderCursor() == NULL);
        Verify(m_pEntityUnderCursorDown == NULL);
        Verify(m_Picker.GetEntityUnderCursorForHUD() == NULL);
        Verify(m_Picker.GetEntityUnderCursorForZoomToCursor() == NULL);
        Verify(bandBoxedEntities.GetEntities().Size() == 0);
    }

    void UserInterface::Install(Galaxy*) {}
    void UserInterface::Uninstall() {}
    void UserInterface::UpdateHover() {}
    void UserInterface::OnCursorMoveX(float) {}
    void UserInterface::OnCursorMoveY(float) {}
    void UserInterface::ExecuteCursorActionAtLocation(const CursorActionRecord&, const CursorTarget&) {}

    void UserInterface::Read(Archive& /*archive*/) {}
    void UserInterface::Write(Archive& /*archive*/) {}
    void UserInterface::StartTimer() { m_Timer.Start(); }
    void UserInterface::Update() {}
    void UserInterface::UpdateCursorState() {}
    void UserInterface::OnCursorDown(int /*button*/) {}
    bool UserInterface::OnCursorUp(int /*button*/) { return false; }
    void UserInterface::FinishCursorUp(int /*button*/) {}
    void UserInterface::OnEntityReleased(Entity* /*entity*/) {}
    void UserInterface::SetCursorActionMode(CursorActionMode::Enum mode) { m_CursorAction.SetMode(mode); }
    void UserInterface::SetCursorActionModeUseAbility(Entity* abilityUser, int abilitySlot)
    {
        m_CursorAction.SetUseAbility(abilityUser, abilitySlot);
    }
    void UserInterface::SetCursorActionModePlaceModule(Entity* planet, const EntityDefName& moduleType)
    {
        m_CursorAction.SetPlaceModule(planet, moduleType);
    }
    void UserInterface::ResolveOrder(int, Entity*, int, int) {}
    void UserInterface::SelectByClick(const EntityList&, bool) {}
    void UserInterface::ExecuteCursorActionOnEntity(const CursorActionRecord&, Entity*, bool*) {}
    void UserInterface::ExecuteCursorActionOnGroup(const EntityList&, const CursorActionRecord&) {}
    void UserInterface::GetDefaultOrder(Entity*, CursorActionRecord& record) const { record = CursorActionRecord(); }
    void UserInterface::GetClickGroup(Entity*, int, int, EntityList&) const {}
    bool UserInterface::IsRallyPointAvailable() const { return false; }
    Rectangle UserInterface::GetBandBox() const { return Rectangle(); }
    bool UserInterface::IsBandBoxActive() const { return false; }
    Point UserInterface::GetCursorDownPoint(int button) const { return m_CursorDownPoints[button]; }
    int UserInterface::GetCursorStateForMode(int) { return -1; }
    int UserInterface::GetCursorStateForDefaultOrder(int) { return -1; }
    void UserInterface::SetEntityUnderCursor(Entity* entity, int pickSource)
    {
        m_Picker.AcceptEntityUnderCursor(EntityPicker::Slot::Cursor, entity, pickSource);
    }
    void UserInterface::OnClick(int) {}
    void UserInterface::ClickSingleEntity(Entity*) {}
    void UserInterface::ExecuteCursorActionAtCursor() {}
    void UserInterface::ResolveClickInSpace() {}
    void UserInterface::ClearSelection() {}
}
