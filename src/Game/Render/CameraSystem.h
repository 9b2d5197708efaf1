#pragma once
// The galaxy view's camera system: the one owner of the main view's camera
// slot, camera 0, which bundles the projection camera and its frustum, the
// controller that moves it, the frame's visibility lists, the main-view
// icon queue and the exhaust trails queued for drawing. The front end's
// preview galaxy and the running game share the slot.
//
// Life: constructed with the other globals (nothing is queued, the icon
// queue reserves nothing, no file is opened); the game's start-up starts
// it (registers the overlay settings "MainViewOverlays" and installs them,
// gives the controller the galaxy and the projection, makes camera 0
// active, and installs camera 0 as the entities' camera and the batchers'
// camera 0, as the user interface's camera control, the entities' icon
// queue and the sound listener); shut-down gives every seam back and takes
// the galaxy away, while camera 0 stays active.
//
// Frame order (the game's render step): Update runs the per-camera pass
// (the frame number moves on, then, while active, the visibility lists,
// the icon queue, the mesh renderer's caches); the scene and overlay passes draw through it with a
// device; EndFrame empties the lists, the icon queue and the trails, also
// while inactive. The lists are only valid between the two.
//
// Saved as "cameraInfo" (the camera's "camera", then "cameraController");
// while g_IsWritingLocalState is off a default camera is written, so the
// machines' snapshots do not differ by where they look.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Sound/SoundListener.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Render/CameraController.h"
#include "Game/Render/Effect/ExhaustTrailRenderList.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Render/GameCameraSystem.h"
#include "Game/Render/LensFlare.h"
#include "Game/Render/MainViewIconSystem.h"
#include "Game/Render/VisibilitySystem.h"

#include <vector>

namespace Kvar
{
    class MainViewIconQueue;
    class SoundListener;

    class CameraSystem final : public GameCameraSystem, public Archivable
    {
    public:
        static constexpr int MAX_SIZE = CameraID::Count;

        // One camera slot, and camera 0 as the rest of the game sees it.
        class CameraInfo final : public Archivable,
                                 public GalaxyViewCamera,
                                 public GalaxyViewCameraControl,
                                 public SoundListener
        {
        public:
            explicit CameraInfo(int cameraID);
            virtual ~CameraInfo();
            CameraInfo(const CameraInfo&) = delete;
            CameraInfo& operator=(const CameraInfo&) = delete;

            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // ViewCamera.
            TiledScreenShot GetTiledScreenShot() const override;
            Matrix44 GetTransformForCenter(const Vector3& center) const override;
            bool ProjectSegment(const Vector3& center, const Vector3& from, const Vector3& to,
                                PointRun& run) const override;
            // GalaxyViewCamera.
            int GetFrame() const override { return visibility.GetFrame(); }
            bool IsEnabled() const override { return true; }
            bool IsActive() const override { return isActive; }
            const GalaxyPosition& GetPosition() const override { return camera.GetPosition(); }
            const Matrix33& GetAxes() const override { return camera.GetOrientation(); }
            Projection Project(const Vector3& fromCamera) const override;
            int GetSphereScreenSize(const Vector3& fromCamera, float radius) const override;
            Point GetScreenOffset(const Vector3& vector) const override;
            const StarRenderSettings& GetStarRenderSettings() const override { return m_StarSettings; }
            uint64_t GetProjectionStamp() const override { return camera.GetProjectionStamp(); }
            void Shake(const GalaxyPosition& at, float maxSize, float strength, float duration) const override;
            ExhaustTrailRenderList* GetTrailRenderList() const override { return &exhaustTrails; }
            Matrix44 GetViewProjection() const override { return camera.GetViewProjection(); }
            // GalaxyViewCameraControl.
            Vector3 GetPickRayDirection(Point screenPoint) const override;
            std::span<Entity* const> GetRenderedEntities() const override;
            std::span<const Icon> GetMainViewIcons() const override;
            Entity* GetFocusEntity() const override;
            GalaxyPosition GetCenterPoint() const override;
            Entity* GetZoomFocusEntity(float factor) const override;
            bool IsBusy() const override;
            float GetDesiredZoomDistance() const override;
            void SetDesiredZoomDistance(float distance) override;
            void ZoomToEntity(Entity& entity) override;
            void ZoomStep(bool zoomIn) override;
            void RotateHorizontal(float angle) override;
            void RotateVertical(float angle) override;
            void RotateThirdAxis(float angle) override;
            void PanHorizontal(float delta) override;
            void PanVertical(float delta) override;
            void StrafeHorizontal(int direction) override;
            void StrafeVertical(int direction) override;
            void SetStartView(Entity* planet) override;
            void SetFreeRotate(bool isOn) override { cameraController.SetFreeRotate(isOn); }
            // SoundListener.
            const Matrix33& GetOrientation() const override { return camera.GetOrientation(); }
            float GetDistance() const override { return cameraController.GetDistanceToTarget(); }

            // The icons of the frame as the control hands them out.
            void CollectIcons();

            GalaxyCamera camera;
            CameraController cameraController;
            VisibilitySystem visibility;
            EntityMeshRenderer meshRenderer;
            MainViewIconSystem icons;
            int cameraID;
            mutable ExhaustTrailRenderList exhaustTrails;
            bool isActive = false;

            // The far-star clouds from the far stars' points (empty: none).
            void SetFarStars(const FarStarSystem* farStars);

        private:
            StarRenderSettings m_StarSettings;
            std::vector<FarStar> m_FarStars[FAR_STAR_CLOUD_COUNT];
            std::vector<Icon> m_ControlIcons;
        };

        CameraSystem();
        ~CameraSystem() override;
        CameraSystem(const CameraSystem&) = delete;
        CameraSystem& operator=(const CameraSystem&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // GameCameraSystem.
        void StartUp(Galaxy& galaxy, WindowDefs& windowDefs) override;
        void ShutDown(WindowDefs& windowDefs) override;
        void LoadControllerSettings() override;
        void Update(Galaxy* galaxy) override;
        void EndFrame() override;
        void SetViewport(int width, int height) override;
        void OnEntityReleased(Entity& entity) override;
        bool TakeHighResScreenShot(FixedString<260>& fileName) override;
        Archivable* GetSavedPart() override { return this; }

        // Accessors; each reports an ID other than 0 and answers camera 0.
        GalaxyCamera& GetCamera(int cameraID);
        CameraController& GetCameraController(int cameraID);
        CameraInfo& GetCameraInfo(int cameraID);
        EntityMeshRenderer& GetEntityMeshRenderer(int cameraID) { return GetCameraInfo(cameraID).meshRenderer; }
        EntityMeshRenderer* GetMeshRenderer(int cameraID) override { return &GetCameraInfo(cameraID).meshRenderer; }
        bool IsCameraActive(int cameraID) const;
        static bool IsCameraEnabled(int cameraID) { return cameraID >= 0 && cameraID < MAX_SIZE; }
        MainViewOverlaySystemDef& GetOverlaySystemDef() { return m_OverlaySystemDef; }

        // Requests.
        void ZoomToEntity(int cameraID, Entity& entity, bool transition, bool useDistance, float distance) override;
        void EnterFrontEnd() override;
        void LeaveFrontEnd() override;
        void ShowGalaxy(Galaxy* galaxy) override;
        void RotateHorizontally(float amount);
        void RotateVertically(float amount);
        void Roll(float amount);
        void ScrollZoom(bool zoomIn, float factor);

        // The passes with a device (nothing is drawn without one).
        void ApplyViewport() override;
        void RenderIcons(bool overMeshes) override;
        void RenderMeshes(bool meshOnly) override;
        void RenderNearPlanets() override;
        void RenderExhaustTrails() override;
        void RenderMainViewOverlays() override;
        void RenderStarField(const Starscape& starscape) override;
        void RenderLensFlare(LensFlare& flare, Galaxy& galaxy) override;
        void SetFarStars(const FarStarSystem* farStars) override { m_CameraInfo.SetFarStars(farStars); }

    private:
        // Whatever was installed before the start-up.
        struct Previous
        {
            const GalaxyViewCamera* camera = nullptr;
            GalaxyViewCameraControl* control = nullptr;
            MainViewIconQueue* iconQueue = nullptr;
            const SoundListener* listener = nullptr;
            const MainViewOverlaySystemDef* overlays = nullptr;
        };

        FixedVector<int, 2> m_ActiveCameras;
        MainViewOverlaySystemDef m_OverlaySystemDef;
        CameraInfo m_CameraInfo;
        Previous m_Previous;
        // The lens flare's occluders of a frame; kept, so frames allocate nothing.
        std::vector<LensFlare::Occluder> m_FlareOccluders;
        bool m_IsStarted = false;
        // The galaxy of the start-up, which ShowGalaxy(NULL) gives back.
        Galaxy* m_pStartUpGalaxy = nullptr;
    };

    extern CameraSystem g_CameraSystem;
}
