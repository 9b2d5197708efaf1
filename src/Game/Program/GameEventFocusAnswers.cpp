/*
 * Answers the game events' questions about selection, camera and input by asking the interface's
 * global systems on each call; the only thing kept is a HUD pointer, which is not owned.
 * SetPendingActionTarget does not check that an action is pending, so IsTargetedActionPending has
 * to be asked first.
 */
#include "Game/Program/GameEventFocusAnswers.h"

#include "Game/HUD/HUD.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Render/GalaxyViewCameraControl.h"

namespace Kvar
{
    bool GameEventFocusAnswers::HasSelection() const { return !g_Selection.GetSelectedEntities().IsEmpty(); }

    bool GameEventFocusAnswers::IsSelected(const Entity& entity) const { return g_Selection.IsSelected(&entity); }

    void GameEventFocusAnswers::AddToSelection(Entity& entity) { g_Selection.AddEntity(&entity); }

    void GameEventFocusAnswers::RemoveFromSelection(Entity& entity) { g_Selection.RemoveEntity(&entity); }

    void GameEventFocusAnswers::ClearSelectionForEvent() { g_Selection.SelectOnly(nullptr); }

    Entity* GameEventFocusAnswers::GetCameraFocusEntity() const
    {
        // Without a galaxy view camera the answer is null, so callers must be ready for no entity.
        const GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
        return camera != nullptr ? camera->GetFocusEntity() : nullptr;
    }

    bool GameEventFocusAnswers::IsCameraInOrbitBodyView(const Entity& orbitBody) const
    {
        return g_UserInterface.GetCameraControl().IsCameraInsideOrbitBody(&orbitBody);
    }

    void GameEventFocusAnswers::CentreOnSelection() { g_UserInterface.GetCameraControl().FocusOnSelection(); }

    bool GameEventFocusAnswers::IsModifierKeyHeld() const
    {
        return g_UserActionSystem.GetInputUpdateState().IsModifierKeyHeld();
    }

    bool GameEventFocusAnswers::IsTargetedActionPending() const
    {
        const CursorActionMode::Enum mode = g_UserInterface.GetCursorActionMode();
        // Both conditions count: an attack or move cursor with nothing sub-selected is not
        // pending, and neither is any other cursor mode.
        return g_Selection.GetSubSelectedEntity() != nullptr &&
               (mode == CursorActionMode::Attack || mode == CursorActionMode::Move);
    }

    void GameEventFocusAnswers::SetPendingActionTarget(Entity& target)
    {
        // The record is copied out before the action runs. The mode is cleared last, after which
        // IsTargetedActionPending answers false.
        const CursorActionRecord record = g_UserInterface.GetCursorActionRecord();
        g_UserInterface.ExecuteCursorActionOnEntity(record, &target, nullptr);
        g_UserInterface.SetCursorActionMode(CursorActionMode::None);
    }

    void GameEventFocusAnswers::ExecuteFocusAction(const GameEventFocusAction& action)
    {
        // Null until SetHUD and again after GameHUDSeams::Restore; the action is then dropped, not
        // kept for later.
        if (m_pHUD != nullptr)
        {
            m_pHUD->ExecuteFocusAction(action);
        }
    }
}
