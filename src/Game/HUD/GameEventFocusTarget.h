#pragma once
// What the game event system asks of the local player's interface: the
// selection it filters by and changes when the player steps through a
// category, the camera it tests and moves, the pending targeted action that a
// stepped event's entity can complete, and the screens a focus action opens.
// The game object installs its answers (GameEventFocusAnswers) at start-up.

namespace Kvar
{
    class Entity;
    class GameEventFocusAction;

    // Without a game: nothing is selected or in view, the camera follows
    // nothing, no targeted action is pending, the modifier key is up and no
    // screen opens.
    class GameEventFocusTarget
    {
    public:
        virtual ~GameEventFocusTarget() = default;

        // Selection.
        virtual bool HasSelection() const { return false; }
        virtual bool IsSelected(const Entity& /*entity*/) const { return false; }
        virtual void AddToSelection(Entity& /*entity*/) {}
        virtual void RemoveFromSelection(Entity& /*entity*/) {}
        // Empties the selected entities; a sub-selected entity becomes the
        // last sub-selected one; the user actions and the HUD hear of it.
        virtual void ClearSelectionForEvent() {}

        // Camera and hub.
        // The entity the galaxy view's camera is focused on, NULL for none.
        virtual Entity* GetCameraFocusEntity() const { return nullptr; }
        // The camera is inside the orbit body's view.
        virtual bool IsCameraInOrbitBodyView(const Entity& /*orbitBody*/) const { return false; }
        virtual void CentreOnSelection() {}
        virtual bool IsModifierKeyHeld() const { return false; }
        // A sub-selected entity waits for an attack or move target (cursor
        // mode 1 or 2).
        virtual bool IsTargetedActionPending() const { return false; }
        // Gives the pending action its target and ends the cursor's mode.
        virtual void SetPendingActionTarget(Entity& /*target*/) {}

        // HUD screens.
        virtual void ExecuteFocusAction(const GameEventFocusAction& /*action*/) {}
    };
}
