#pragma once
// How the player moves the galaxy view's camera 0: mouse drags rotate and
// pan, the strafe and zoom keys and the screen edges move it every frame,
// the zoom presets and focus operations put it on an entity, and its focus
// is kept on something the player may look at. It also turns the cursor
// into the target of a targeted order (an entity, or a point on the plane
// of the orbit body the camera looks at) and answers the galaxy view's
// questions about that orbit body, its grid and its gravity well.
//
// The user-interface hub owns one and installs it as the camera face of the
// user actions, the simulation's camera focus and the entity order's
// answers. Camera 0 is GalaxyViewCamera::Get(CameraID::Main) with its
// GalaxyViewCameraControl; without them nothing moves and no point is
// found. The galaxy is the one the hub runs (SetGalaxy; NULL for none).

#include "Engine/Math/Point.h"
#include "Game/Entity/EntityOrderQueries.h"
#include "Game/HUD/UserActionCameras.h"
#include "Game/HUD/UserInterfaceCameraFocus.h"
#include "Game/Interaction/CursorActionMode.h"
#include "Game/Interaction/CursorTarget.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class CursorActionRecord;
    class Entity;
    class EntityPicker;
    class Galaxy;
    class Selection;

    class CameraControl final : public UserActionCameras, public UserInterfaceCameraFocus, public EntityOrderQueries
    {
    public:
        // Rotations turn by the cursor delta times this; pans take it raw.
        static constexpr float ROTATION_SCALE = 0.02f;
        // Module placement keeps this far inside the module's bounds.
        static constexpr float PLACEMENT_MARGIN = 100.0f;

        // The cursor's buttons.
        struct Buttons
        {
            bool left = false;
            bool right = false;
            bool middle = false;
        };

        // What the frame's scroll reads besides the inputs and settings.
        struct ScrollState
        {
            Point cursor;
            // The HUD's root window.
            Point screenSize;
            bool isRightDown = false;
            // A text entry has the keyboard, or the rename window is shown.
            bool isKeyboardTaken = false;
            // A debug menu, a front-end screen or the profiler display.
            bool isScrollBlocked = false;
        };

        CameraControl(const Selection& selection, const EntityPicker& picker);
        ~CameraControl() override;

        void SetGalaxy(Galaxy* galaxy) { m_pGalaxy = galaxy; }
        // Installs it as the user actions' cameras, the camera focus and the
        // entity order's answers; Uninstall puts back what was there.
        void Install();
        void Uninstall();

        void OnCursorMoveX(float delta, const Buttons& buttons);
        void OnCursorMoveY(float delta, const Buttons& buttons);
        // Every frame: strafe and zoom keys, then the screen edges.
        void UpdateKeyboardCamera(const ScrollState& state);
        // Every frame in the galaxy view.
        void KeepCameraFocusValid();

        // EntityOrderQueries: the group priority; focusable entities.
        int GetSelectionCategory(const Entity& entity) const override;
        bool IsFocusableEntity(const Entity& entity) const override;
        bool IsFocusable(const Entity* entity) const;

        void FocusCameraOnEntity(Entity* entity);
        // UserActionCameras.
        void FocusOnSelection() override;
        void ZoomInstant(int level) override;
        void ZoomInstantWithContext() override;
        void SetMainCameraFreeRotate(bool isEnabled) override;
        // UserInterfaceCameraFocus.
        void TransferCameraFocus(Entity* newEntity, Entity* oldEntity) override;
        void EnsureCameraFocus();
        bool IsCameraFar() const;
        // A docked fighter the camera follows hands the focus to its carrier.
        void OnFighterDocked(Entity& fighter);

        Entity* GetCameraOrbitBody() const;
        Entity* GetOrbitBodyAtCamera() const;
        Entity* GetOrbitBodyAtCameraFocus() const;
        Entity* GetOrbitBodyAtPosition(const GalaxyPosition& position) const;
        bool IsCameraInsideOrbitBody(const Entity* orbitBody) const;

        // The right button down: the last target, frozen.
        CursorTarget PickEntityUnderCursor(CursorActionMode::Enum mode, Entity* orbitBody, Point cursor,
                                           bool isRightDown, const CursorActionRecord& pending);
        const CursorTarget& GetLastCursorTarget() const { return m_LastCursorTarget; }
        void GetPlacementRadii(const Entity& orbitBody, const CursorActionRecord& pending, float& inner,
                               float& outer) const;
        // The point where the ray through the cursor meets the plane height
        // above the orbit body, its offset from the body's position kept
        // between inner and outer when clamped.
        bool IntersectCursorRayWithOrbitPlane(const Entity& orbitBody, float height, float inner, float outer,
                                              bool clamp, Point cursor, GalaxyPosition& point, Vector3& offset) const;
        static float GetTargetHeight(const Entity* orbitBody, CursorActionMode::Enum mode);

        static bool IsTacticalGridRequested(bool isModifierHeld);
        bool ShouldShowTacticalGrid(CursorActionMode::Enum mode, const Entity* orbitBody, bool isModifierHeld) const;
        bool ShouldShowGravityWell(const Entity* entity, CursorActionMode::Enum mode, bool isModifierHeld) const;

        void OnEntityReleased(const Entity& entity);

    private:
        void ScrollCamera(const ScrollState& state);
        Entity* GetNearestPotentiallyVisible(const GalaxyPosition& position) const;

        const Selection& m_Selection;
        const EntityPicker& m_Picker;
        Galaxy* m_pGalaxy = nullptr;
        CursorTarget m_LastCursorTarget;
        bool m_IsInstalled = false;
        UserInterfaceCameraFocus* m_pPreviousFocus = nullptr;
        EntityOrderQueries* m_pPreviousQueries = nullptr;
    };
}
