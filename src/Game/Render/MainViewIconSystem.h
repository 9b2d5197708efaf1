#pragma once
// One camera's main-view icons of a frame: from the visibility pass's icon
// list (farthest first) it advances each icon's fade, asks each entity on
// screen to queue its icon (IMainViewIcon::DrawIcon, which reaches the
// queue through MainViewIconQueue), lets the fleets place their marks, and
// works out how strongly icons outside the camera's surroundings are
// dimmed (GetIconAlpha): icons of other gravity wells fade towards 20 %
// deep inside the camera's well, icons of other star systems vanish near
// the camera and come back far out.
//
// The queue is MainViewIconList (at most 1,999 icons a frame); it reserves
// its records at the camera system's first start-up, never at program
// start. The frame's end empties it, resets both factors to 1 and forgets
// the well.

#include "Game/Render/CameraID.h"
#include "Game/Render/MainViewIconList.h"

#include <optional>

namespace Kvar
{
    class CameraController;
    class Entity;
    class Galaxy;
    class GalaxyViewCamera;
    class VisibilitySystem;

    class MainViewIconSystem
    {
    public:
        // Deep inside a well, icons of its neighbours keep this much.
        static constexpr float NEAR_WELL_MIN_ALPHA = 0.2f;

        explicit MainViewIconSystem(int cameraID);
        ~MainViewIconSystem();
        MainViewIconSystem(const MainViewIconSystem&) = delete;
        MainViewIconSystem& operator=(const MainViewIconSystem&) = delete;

        // The queue's storage, once.
        void StartUp();
        // NULL before StartUp.
        MainViewIconList* GetQueue() { return m_Queue ? &*m_Queue : nullptr; }
        const MainViewIconList* GetQueue() const { return m_Queue ? &*m_Queue : nullptr; }

        void Update(const VisibilitySystem& visibility, const CameraController& controller, Galaxy& galaxy,
                    const GalaxyViewCamera& view);
        void EndFrame();
        // Icons hidden by a camera jump vanish at once in the next update.
        void SetRecentre() { m_IsRecentring = true; }

        float GetIconAlpha(const Entity& entity, float alpha, const GalaxyViewCamera& view) const;

        // The dimming of an update; what the fade thresholds give at the
        // camera's distance d (0 at or below near, 1 at or beyond far).
        static float GetNearWellAlphaFactor(float distance, float wellRadius);
        static float GetDistantSystemAlphaFactor(float distance, float nearThreshold, float farThreshold);

        float GetNearWellAlphaFactor() const { return m_NearWellAlphaFactor; }
        float GetDistantSystemAlphaFactor() const { return m_DistantSystemAlphaFactor; }
        Entity* GetCameraGravityWell() const { return m_pCameraGravityWell; }
        bool IsRecentring() const { return m_IsRecentring; }

    private:
        void AdvanceFade(Entity& entity);

        CameraID::Enum m_CameraID;
        std::optional<MainViewIconList> m_Queue;
        bool m_IsRecentring = false;
        float m_NearWellAlphaFactor = 1.0f;
        float m_DistantSystemAlphaFactor = 1.0f;
        Entity* m_pCameraGravityWell = nullptr;
    };
}
