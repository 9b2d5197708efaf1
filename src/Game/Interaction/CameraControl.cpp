#include "Game/Interaction/CameraControl.h"

#include "Game/Entity/Entity.h"
#include "Game/Interaction/CursorActionRecord.h"
#include "Game/Interaction/EntityPicker.h"
#include "Game/Interaction/GroupSelection.h"
#include "Game/Interaction/Selection.h"

namespace Kvar
{
    CameraControl::CameraControl(const Selection& selection, const EntityPicker& picker)
        : m_Selection(selection), m_Picker(picker)
    {
    }

    CameraControl::~CameraControl() { Uninstall(); }

    void CameraControl::Install()
    {
        if (m_IsInstalled)
        {
            return;
        }
        m_pPreviousFocus = UserInterfaceCameraFocus::Install(this);
        m_pPreviousQueries = EntityOrderQueries::Install(this);
        m_IsInstalled = true;
    }

    void CameraControl::Uninstall()
    {
        if (!m_IsInstalled)
        {
            return;
        }
        UserInterfaceCameraFocus::Install(m_pPreviousFocus);
        EntityOrderQueries::Install(m_pPreviousQueries);
        m_IsInstalled = false;
    }

    void CameraControl::OnCursorMoveX(float, const Buttons&) {}
    void CameraControl::OnCursorMoveY(float, const Buttons&) {}
    void CameraControl::UpdateKeyboardCamera(const ScrollState& state) { ScrollCamera(state); }
    void CameraControl::ScrollCamera(const ScrollState&) {}
    void CameraControl::KeepCameraFocusValid() {}

    int CameraControl::GetSelectionCategory(const Entity& entity) const { return GroupSelection::GetPriority(&entity); }
    bool CameraControl::IsFocusableEntity(const Entity& entity) const { return IsFocusable(&entity); }
    bool CameraControl::IsFocusable(const Entity* entity) const { return entity != nullptr; }

    void CameraControl::FocusCameraOnEntity(Entity*) {}
    void CameraControl::FocusOnSelection() {}
    void CameraControl::ZoomInstant(int) {}
    void CameraControl::ZoomInstantWithContext() {}
    void CameraControl::SetMainCameraFreeRotate(bool) {}
    void CameraControl::TransferCameraFocus(Entity*, Entity*) {}
    void CameraControl::EnsureCameraFocus() {}
    bool CameraControl::IsCameraFar() const { return false; }
    void CameraControl::OnFighterDocked(Entity&) {}

    Entity* CameraControl::GetCameraOrbitBody() const { return nullptr; }
    Entity* CameraControl::GetOrbitBodyAtCamera() const { return nullptr; }
    Entity* CameraControl::GetOrbitBodyAtCameraFocus() const { return nullptr; }
    Entity* CameraControl::GetOrbitBodyAtPosition(const GalaxyPosition&) const { return nullptr; }
    bool CameraControl::IsCameraInsideOrbitBody(const Entity*) const { return false; }

    CursorTarget CameraControl::PickEntityUnderCursor(CursorActionMode::Enum, Entity*, Point, bool,
                                                      const CursorActionRecord&)
    {
        return m_LastCursorTarget;
    }

    void CameraControl::GetPlacementRadii(const Entity&, const CursorActionRecord&, float& inner, float& outer) const
    {
        inner = 0.0f;
        outer = 0.0f;
    }

    bool CameraControl::IntersectCursorRayWithOrbitPlane(const Entity&, float, float, float, bool, Point,
                                                         GalaxyPosition&, Vector3&) const
    {
        return false;
    }

    float CameraControl::GetTargetHeight(const Entity*, CursorActionMode::Enum) { return 0.0f; }
    bool CameraControl::IsTacticalGridRequested(bool) { return false; }
    bool CameraControl::ShouldShowTacticalGrid(CursorActionMode::Enum, const Entity*, bool) const { return false; }
    bool CameraControl::ShouldShowGravityWell(const Entity*, CursorActionMode::Enum, bool) const { return false; }

    void CameraControl::OnEntityReleased(const Entity& entity)
    {
        if (m_LastCursorTarget.actingEntity == &entity || m_LastCursorTarget.targetEntity == &entity)
        {
            m_LastCursorTarget = CursorTarget();
        }
    }

    Entity* CameraControl::GetNearestPotentiallyVisible(const GalaxyPosition&) const { return nullptr; }
}
