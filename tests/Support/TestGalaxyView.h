#pragma once
// The parts of the galaxy view the entities' render interfaces reach, for
// tests: a scripted camera (its frame, switches, place, projection answers
// and star settings are public fields; it records what it was asked to
// project; as camera 0's control it answers its pick ray, drawn entities,
// icons and focus from fields and records every move it is asked), a queue that records the main-view icons handed in, and
// entries of the skybox properties table. Each is installed while it lives.
//
//     TestCamera camera;                  // camera 0, frame 1
//     camera.projection.isOnScreen = true;
//     RecordingIconQueue icons;
//     star.AddStarIcon(0, CameraID::Main, 16);   // icons.icons[0] ...

#include "Engine/Math/Rectangle.h"
#include "Game/Entity/Entity.h"
#include "Game/Render/Effect/ExhaustTrailRenderList.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Render/MainViewIconQueue.h"
#include "Game/Render/SkyboxRenderer.h"

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestCamera final : public GalaxyViewCamera, public GalaxyViewCameraControl
    {
    public:
        TestCamera();
        ~TestCamera();
        TestCamera(const TestCamera&) = delete;
        TestCamera& operator=(const TestCamera&) = delete;

        // ViewCamera: no tiling, no marker projection.
        TiledScreenShot GetTiledScreenShot() const override { return TiledScreenShot(); }
        Matrix44 GetTransformForCenter(const Vector3&) const override { return Matrix44(); }
        bool ProjectSegment(const Vector3&, const Vector3&, const Vector3&, PointRun&) const override
        {
            return false;
        }

        int GetFrame() const override { return frame; }
        bool IsEnabled() const override { return isEnabled; }
        bool IsActive() const override { return isActive; }
        const GalaxyPosition& GetPosition() const override { return position; }
        const Matrix33& GetAxes() const override { return axes; }
        // The scripted projection; the vector asked about is recorded.
        Projection Project(const Vector3& fromCamera) const override;
        // The next of sphereSizes (the last one repeats).
        int GetSphereScreenSize(const Vector3& fromCamera, float radius) const override;
        Point GetScreenOffset(const Vector3& vector) const override;
        const StarRenderSettings& GetStarRenderSettings() const override { return starSettings; }
        // Recorded in shakes.
        void Shake(const GalaxyPosition& at, float maxSize, float strength, float duration) const override
        {
            shakes.push_back(ShakeCall{at, maxSize, strength, duration});
        }
        ExhaustTrailRenderList* GetTrailRenderList() const override { return &trailRenderList; }
        Matrix44 GetViewProjection() const override { return viewProjection; }

        // GalaxyViewCameraControl: the answers from the fields below; the
        // cursor asked about and every move are recorded.
        Vector3 GetPickRayDirection(Point screenPoint) const override
        {
            rayPoints.push_back(screenPoint);
            return pickDirection;
        }
        std::span<Entity* const> GetRenderedEntities() const override { return renderedEntities; }
        std::span<const Icon> GetMainViewIcons() const override { return icons; }
        Entity* GetFocusEntity() const override { return focusEntity; }
        GalaxyPosition GetCenterPoint() const override { return centerPoint; }
        Entity* GetZoomFocusEntity(float) const override { return zoomFocusEntity; }
        bool IsBusy() const override { return isBusy; }
        float GetDesiredZoomDistance() const override { return desiredZoomDistance; }
        void SetDesiredZoomDistance(float distance) override
        {
            desiredZoomDistance = distance;
            moves.push_back({u"SetDesiredZoomDistance", distance});
        }
        void ZoomToEntity(Entity& entity) override
        {
            focusEntity = &entity;
            moves.push_back({u"ZoomToEntity", float(entity.GetEntityID())});
        }
        void ZoomStep(bool zoomIn) override { moves.push_back({u"ZoomStep", zoomIn ? 1.0f : -1.0f}); }
        void RotateHorizontal(float angle) override { moves.push_back({u"RotateHorizontal", angle}); }
        void RotateVertical(float angle) override { moves.push_back({u"RotateVertical", angle}); }
        void RotateThirdAxis(float angle) override { moves.push_back({u"RotateThirdAxis", angle}); }
        void PanHorizontal(float delta) override { moves.push_back({u"PanHorizontal", delta}); }
        void PanVertical(float delta) override { moves.push_back({u"PanVertical", delta}); }
        void StrafeHorizontal(int direction) override { moves.push_back({u"StrafeHorizontal", float(direction)}); }
        void StrafeVertical(int direction) override { moves.push_back({u"StrafeVertical", float(direction)}); }
        // Recorded with the planet's ID (-1 for none); it follows nothing new.
        void SetStartView(Entity* planet) override
        {
            moves.push_back({u"SetStartView", planet != nullptr ? float(planet->GetEntityID()) : -1.0f});
        }

        struct Move
        {
            std::u16string what;
            float value;
            friend bool operator==(const Move&, const Move&) = default;
        };

        struct ShakeCall
        {
            GalaxyPosition at;
            float maxSize;
            float strength;
            float duration;
        };

        int frame = 1;
        bool isEnabled = true;
        bool isActive = true;
        GalaxyPosition position;
        Matrix33 axes;
        Projection projection;
        std::vector<int> sphereSizes{0};
        Point screenOffset;
        StarRenderSettings starSettings;
        Matrix44 viewProjection;
        mutable ExhaustTrailRenderList trailRenderList;
        mutable std::vector<ShakeCall> shakes;

        mutable std::vector<Vector3> projected;
        mutable std::vector<Vector3> offsetVectors;
        mutable size_t sphereSizeCalls = 0;

        Vector3 pickDirection{0.0f, 0.0f, 1.0f};
        std::vector<Entity*> renderedEntities;
        std::vector<Icon> icons;
        Entity* focusEntity = nullptr;
        GalaxyPosition centerPoint;
        Entity* zoomFocusEntity = nullptr;
        bool isBusy = false;
        float desiredZoomDistance = 0.0f;
        std::vector<Move> moves;
        mutable std::vector<Point> rayPoints;

    private:
        const GalaxyViewCamera* m_pPrevious;
        GalaxyViewCameraControl* m_pPreviousControl;
    };

    class RecordingIconQueue final : public MainViewIconQueue
    {
    public:
        struct Icon
        {
            CameraID::Enum cameraID;
            Entity* entity;
            Rectangle rectangle;
            float alpha;
            float rotation;
            float fadeAlpha;
            int cacheValue;
        };

        RecordingIconQueue();
        ~RecordingIconQueue();
        RecordingIconQueue(const RecordingIconQueue&) = delete;
        RecordingIconQueue& operator=(const RecordingIconQueue&) = delete;

        void AddMainViewIcon(CameraID::Enum cameraID, Entity& entity, const Rectangle& rectangle, float alpha,
                             float rotation, float fadeAlpha, int cacheValue) override;

        std::vector<Icon> icons;

    private:
        MainViewIconQueue* m_pPrevious;
    };

    // Entries of g_SkyboxRenderer's table for as long as it lives: one per
    // skybox name, its far-star icon clouds named "<skybox>Cloud0" to "2".
    class SkyboxPropertiesTable
    {
    public:
        explicit SkyboxPropertiesTable(std::initializer_list<const char16_t*> skyboxNames);
        ~SkyboxPropertiesTable();
        SkyboxPropertiesTable(const SkyboxPropertiesTable&) = delete;
        SkyboxPropertiesTable& operator=(const SkyboxPropertiesTable&) = delete;
    };
}
