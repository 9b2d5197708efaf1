#pragma once
// Moves one GalaxyCamera through the galaxy. The camera orbits a target
// point (the target basis) at a distance: the user turns it around the
// target, strafes the target across the galaxy plane, drags the view and
// zooms exponentially towards a focus (an entity, a point on a gravity
// well's plane), recentring on the focus while zooming out. The game
// re-targets it on entities; the front end flies it to entities along a
// spline; explosions shake it. Each Update integrates the inputs with drag
// over at most 0.02 s of real time and hands the resulting basis to the
// camera, so a long frame never makes it jump.
//
// Life: constructed without a galaxy; StartUp gives it one (and the
// projection), the camera system's shut-down takes it away again. The
// focus and the shake hold entity pointers that OnEntityReleased clears.
//
// Saved ("zoomFocusPosition", "distanceToTarget", "targetBasis", "camera"):
// while g_IsWritingLocalState is off the defaults are written, so the
// machines' snapshots do not differ by their cameras.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/EnumText.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Time/Timer.h"
#include "Game/Render/CameraControllerConstants.h"
#include "Game/Space/GalaxyBasis.h"

#define KVAR_ZOOM_FOCUS_TYPE(X, XN) \
    X(Entity)                       \
    X(Close)                        \
    X(Far)

namespace Kvar
{
    class Entity;
    class Galaxy;
    class GalaxyCamera;

    KVAR_NAMED_ENUM(ZoomFocusType, KVAR_ZOOM_FOCUS_TYPE)

    class CameraController : public Archivable
    {
    public:
        using Constants = CameraControllerConstants;

        static constexpr float MAX_UPDATE_SECONDS = 0.02f;
        static constexpr float DEFAULT_DISTANCE = 1000000.0f;
        static constexpr float MIN_DISTANCE = 20.0f;
        static constexpr float MIN_DISTANCE_DISABLED = 1.0f;
        static constexpr float DEGREES_TO_RADIANS = 0.017453293f;
        // A velocity below this is zeroed by drag.
        static constexpr float DRAG_FLOOR = 0.001f;
        // Mouse motion with a button held turns by this much per pixel.
        static constexpr float CURSOR_ROTATION_SCALE = 0.02f;
        // Inside a well, the zoom aims at a far well only this near the cursor.
        static constexpr float FAR_FOCUS_PIXELS_INSIDE_WELL = 30.0f;
        // A zoom at the view's centre may aim this many well radii out.
        static constexpr float CENTER_FOCUS_WELL_MULTIPLIER = 10.0f;

        // What a zoom aims at.
        class ZoomFocusPos : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            // Valid, of type Entity, with a zoom target.
            bool IsEntityFocus() const;

            bool isValid = false;
            GalaxyPosition pos;
            Entity* orbitBody = nullptr;
            Entity* zoomTarget = nullptr;
            float screenDistance = 3.4028235e38f;
            ZoomFocusType::Enum type = ZoomFocusType::Invalid;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // The current shake; each new one replaces it whole.
        struct ShakeState
        {
            Vector3 translation;
            Vector3 rotation;
            Vector3 destabiliseTranslation;
            Vector3 destabiliseRotation;
            Vector3 offset;
            GalaxyPosition origin;
            Entity* entity = nullptr;
            float radius = 0.0f;
            float startTime = 0.0f;
            float duration = 0.0f;
            float strength = 0.0f;
            float lastFrameTime = 0.0f;
        };

        CameraController(int cameraID, GalaxyCamera* camera);
        virtual ~CameraController();
        CameraController(const CameraController&) = delete;
        CameraController& operator=(const CameraController&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Reports "m_galaxy == NULL" when it has one and replaces it.
        void StartUp(Galaxy* galaxy);
        void ShutDown() { m_galaxy = nullptr; }
        // "plenthar.camera.setting" into the constants.
        bool LoadConstants();
        void EnterFrontEnd();
        void LeaveFrontEnd();

        // Inputs (radians for the rotations).
        void AddHorizontalRotationInput(float amount);
        void AddVerticalRotationInput(float amount);
        void AddRollInput(float amount);
        // Axis 0 sideways, 1 forward; the amount -1 or +1 from keys.
        void AddStrafeInput(int axis, float amount);
        void BeginWheelZoom(bool zoomIn);
        // Pixels of a drag, against the cursor's position on the axis.
        void AddCursorMotion(float motion, int axis, int cursorCoordinate);
        bool IsZoomToCursorEnabled() const;

        // Requests.
        void ZoomToEntity(Entity& entity, bool transition, bool useDistance, float distance);
        void OnEntityReleased(const Entity& entity);
        void FocusAtGameStart(Entity& planet);
        // A shake from an origin (the entity's position plus the offset; the
        // entity may be NULL for a fixed origin).
        void Shake(Entity* entity, const GalaxyPosition& origin, float radius, float strength, float duration);
        void SetZoomFocusPosition(const GalaxyPosition& position);
        // The developer's marks: the camera's position kept aside, and both
        // rotation angles back to 0.
        void StorePosition();
        const GalaxyPosition& GetStoredPosition() const { return m_StoredPosition; }
        void ResetAngles()
        {
            m_VerticalAngle = 0.0f;
            m_HorizontalAngle = 0.0f;
        }
        float GetMinimumDistance(const Entity* zoomTarget);
        // The focus under the cursor, with the well radius multiplier; the
        // zoom step asks for the far wells' closer rule inside a well.
        ZoomFocusPos GetZoomFocusPos(float multiplier, bool isZoomStep = false) const;

        void Update();

        // Drag towards 0 by |velocity| x rate x dt, never across 0.
        static void ApplyDrag(float& velocity, float dt, float rate);

        // The gravity well holding a position: the nearest star's body
        // (itself or an orbit body of its system) whose move area holds it.
        static Entity* FindGravityWell(const Galaxy& galaxy, const GalaxyPosition& position);
        // A well's move area radius (0 without its definition).
        static float WellRadius(const Entity& well);

        Galaxy* GetGalaxy() const { return m_galaxy; }
        GalaxyCamera& GetCamera() const { return *m_pCamera; }
        const GalaxyBasis& GetTargetBasis() const { return m_TargetBasis; }
        const ZoomFocusPos& GetZoomFocus() const { return m_ZoomFocus; }
        float GetDistanceToTarget() const { return m_DistanceToTarget; }
        void SetDistanceToTarget(float distance) { m_DistanceToTarget = distance; }
        float GetZoomSpeed() const { return m_ZoomSpeed; }
        void SetZoomSpeed(float speed) { m_ZoomSpeed = speed; }
        float GetVerticalAngle() const { return m_VerticalAngle; }
        float GetHorizontalAngle() const { return m_HorizontalAngle; }
        bool IsMovingToEntity() const { return m_IsMovingToEntity; }
        bool IsFrontEndMode() const { return m_IsFrontEndMode; }
        // How far the front end's side offset is applied (0 to 1).
        float GetFrontEndOffsetBlend() const { return m_FrontEndOffsetBlend; }
        bool IsZoomOutBlocked() const { return m_IsZoomOutBlocked; }
        const ShakeState& GetShake() const { return m_Shake; }
        Constants& GetConstants() { return m_Constants; }
        const Constants& GetConstants() const { return m_Constants; }
        void SetFreeRotate(bool isOn) { m_IsFreeRotate = isOn; }
        float GetYawVelocity() const { return m_RotationVelocity[0]; }
        float GetPitchVelocity() const { return m_RotationVelocity[1]; }
        float GetStrafeVelocity(int axis) const { return m_StrafeVelocity[axis & 1]; }
        // The zoom power constant of the setting "ZoomSensitivity".
        float GetZoomPowerConstant() const;
        static constexpr float DEBUG_MARKER_RADIUS = 10.0f;
        // The developer's views: the controller's lines (the entity nearest
        // the cursor is the picker's, -1 for none), a marker at the stored
        // position (named colour 135), and while the focus is valid markers
        // at the focus (135), the target (9) and the galaxy's centre (112).
        void PrintDebugText(DebugTextRender::StringList& lines, int entityClosestToCursor) const;
        void RenderStoredPosition() const;
        void RenderZoomPosition() const;

    private:
        void UpdateZoom(float dt);
        void UpdateZoomDistance(float dt, float minimumDistance);
        void UpdateFollow();
        void UpdateStrafe(float dt);
        void UpdateRotation(float dt);
        void UpdateTransition();
        void ApplyShake(GalaxyBasis& basis);
        void FocusOnEntity(Entity& entity, bool useDistance, float distance);
        void DeriveHorizontalAngle(const Matrix33& orientation);
        void DeriveAngles(const Matrix33& orientation);
        void AddRotationVelocity(float& velocity, float amount);
        // A close focus where the ray from the camera meets the well's plane.
        ZoomFocusPos BuildCloseFocus(Entity* well, const Vector3& rayDirection, const Point& screenPoint,
                                     const Point& cursor, float multiplier) const;
        // The well drawn last frame nearest to the cursor on screen.
        ZoomFocusPos BuildFarFocus(const Point& cursor, bool isZoomStep) const;
        float GetShakeFalloff(const GalaxyPosition& origin) const;
        GalaxyPosition GetShakeOrigin() const;

        int m_CameraID;
        GalaxyCamera* m_pCamera;
        Galaxy* m_galaxy = nullptr;
        GalaxyBasis m_TargetBasis;
        bool m_IsMovingToEntity = false;
        bool m_IsFrontEndMode = false;
        Timer<0> m_TransitionTimer;
        GalaxyBasis m_TransitionStartBasis;
        GalaxyBasis m_TransitionEndBasis;
        Matrix33 m_TransitionStartOrientation;
        float m_TransitionStartDistance = 0.0f;
        float m_TransitionEndDistance = 0.0f;
        float m_LastUpdateTime = 0.0f;
        // Yaw, pitch, roll.
        float m_RotationVelocity[3] = {};
        // Sideways, forward.
        float m_StrafeVelocity[2] = {};
        float m_ZoomSpeed = 0.0f;
        bool m_IsZoomingIn = false;
        bool m_IsZoomToCursor = false;
        bool m_IsZoomOutBlocked = false;
        float m_DistanceToTarget = DEFAULT_DISTANCE;
        float m_VerticalAngle = 0.7853982f;
        float m_HorizontalAngle = 0.0f;
        float m_FrontEndOffsetBlend = 0.0f;
        bool m_IsFreeRotate = false;
        ZoomFocusPos m_ZoomFocus;
        GalaxyPosition m_StoredPosition;
        float m_MinimumDistance = 0.0f;
        Vector3 m_DragOffset;
        Constants m_Constants;
        ShakeState m_Shake;
    };
}
