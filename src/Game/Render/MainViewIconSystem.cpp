/*
 * Turns one camera's visibility lists into queued icons and works out how far icons away from the
 * camera's well are dimmed. Update needs a queue emptied by EndFrame; it advances the fades, lets
 * the entities queue themselves, and only then derives the two dimming factors from the camera's
 * distance to its target. GetIconAlpha picks one of these factors for an icon. EndFrame forgets
 * the camera's well, so dimming applies from the end of one Update until then.
 */
#include "Game/Render/MainViewIconSystem.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Render/CameraController.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/VisibilitySystem.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // A star counts as its own star, so comparisons of systems work for stars and their
        // children alike. The result is null for an entity that is neither.
        Entity* StarOf(const Entity& entity)
        {
            if (entity.GetIStarPtr() != nullptr)
            {
                return const_cast<Entity*>(&entity);
            }
            const IChild* child = entity.GetIChildPtr();
            return child != nullptr ? child->GetStar() : nullptr;
        }

        // The well and star an icon belongs to.
        void FindWellAndStar(const Entity& entity, Entity*& well, Entity*& star)
        {
            // Both results are set to null first, so the early return below leaves them defined.
            well = nullptr;
            star = nullptr;
            const Entity* subject = &entity;
            // A pip cloud is placed by its container's owner and a fleet by its leader; without
            // one, the icon belongs to no well and no star.
            if (const IPipCloud* cloud = entity.GetIPipCloudPtr())
            {
                subject = cloud->GetContainerOwner();
            }
            else if (const IFleet* fleet = entity.GetIFleetPtr())
            {
                subject = fleet->GetLeader();
            }
            if (subject == nullptr)
            {
                return;
            }
            well = IMainViewIcon::FindOrbitBodyAncestor(*subject);
            star = StarOf(*subject);
        }
    }

    MainViewIconSystem::MainViewIconSystem(int cameraID) : m_CameraID(CameraID::Enum(cameraID)) {}

    MainViewIconSystem::~MainViewIconSystem()
    {
        // The last frame must have been ended before destruction. A system that was never started
        // up has no queue and passes.
        VerifyText(!m_Queue || m_Queue->GetQueuedCount(m_CameraID) == 0, u"m_Icons.Size() == 0");
    }

    void MainViewIconSystem::StartUp()
    {
        // A repeated call keeps the existing queue, so pointers handed out by GetQueue stay valid.
        if (!m_Queue)
        {
            m_Queue.emplace();
        }
    }

    float MainViewIconSystem::GetNearWellAlphaFactor(float distance, float wellRadius)
    {
        // A well of no size: the camera is at or beyond its edge.
        const float ratio = wellRadius > 0.0f ? std::min(distance / wellRadius, 1.0f) : 1.0f;
        // Rises linearly from 0.2 at the well's centre to 1 at its edge: a distance of 500 in a
        // well of radius 1000 gives 0.2 + 0.8 * 0.5 = 0.6.
        return NEAR_WELL_MIN_ALPHA + (1.0f - NEAR_WELL_MIN_ALPHA) * ratio;
    }

    float MainViewIconSystem::GetDistantSystemAlphaFactor(float distance, float nearThreshold, float farThreshold)
    {
        // Written as a negation so that a threshold that is not a number also ends up here instead
        // of in the mapping.
        if (!(farThreshold > nearThreshold))
        {
            // No band to fade through: hidden up to the threshold, shown beyond.
            return distance >= farThreshold ? 1.0f : 0.0f;
        }
        // With thresholds 1000 and 3000, a distance of 1500 is a quarter of the way and gives
        // 0.25.
        return Math::LinearMapClamped(0.0f, nearThreshold, 1.0f, farThreshold, distance);
    }

    void MainViewIconSystem::AdvanceFade(Entity& entity)
    {
        IMainViewIcon::Visibility& record = entity.GetIMainViewIconPtr()->GetVisibility(m_CameraID);
        // After a camera jump a hidden icon drops to 0 at once. Restarting its timer keeps the
        // time before the jump out of its next fade; visible icons take the normal path.
        if (m_IsRecentring && !record.isVisible)
        {
            record.fadeAlpha = 0.0f;
            record.fadeTimer.Start();
            return;
        }
        const float elapsed = record.fadeTimer.IsValid() ? record.fadeTimer.GetElapsedTime() : 0.0f;
        record.fadeTimer.Start();
        // A duration of zero or less completes the fade in one step and avoids the division.
        // Otherwise 0.1 seconds of a 0.5 second fade moves the alpha by 0.2.
        const float step = record.fadeDuration > 0.0f ? elapsed / record.fadeDuration : 1.0f;
        record.fadeAlpha = record.isVisible ? std::min(1.0f, record.fadeAlpha + step)
                                            : std::max(0.0f, record.fadeAlpha - step);
    }

    void MainViewIconSystem::Update(const VisibilitySystem& visibility, const CameraController& controller,
                                    Galaxy& galaxy, const GalaxyViewCamera& view)
    {
        VerifyText(!m_Queue || m_Queue->GetQueuedCount(m_CameraID) == 0, u"m_Icons.Size() == 0");
        const MainViewInterface& interface = MainViewInterface::Get();
        for (Entity* entity : visibility.GetIconList())
        {
            // Entities in the icon list must offer both IMainViewIcon and IRender, since neither
            // pointer is tested here. The fleets further down are tested.
            IMainViewIcon* icon = entity->GetIMainViewIconPtr();
            VerifyText(!icon->GetVisibility(m_CameraID).IsCacheValid(),
                       u"!iconEntity->GetIMainViewIconPtr()->GetVisibility(m_CameraID).IsCacheValid()");
            if (entity->GetIPlanetPtr() != nullptr)
            {
                Entity* star = StarOf(*entity);
                IStar* starInterface = star != nullptr ? star->GetIStarPtr() : nullptr;
                // Planets of a star culled by distance do not draw their own icon. They are handed
                // to the star, and only while the modifier key is held or the mouse is over
                // something of the same system.
                if (starInterface != nullptr && starInterface->IsCulledByDistance(m_CameraID))
                {
                    const Entity* under = interface.GetMouseOverEntity();
                    if (interface.IsModifierKeyHeld() || (under != nullptr && StarOf(*under) == star))
                    {
                        starInterface->AddPlanetIcon(m_CameraID, *entity);
                    }
                    // The planet's fade is not advanced on this path either.
                    continue;
                }
            }
            // The fade advances before the screen test, so it keeps running for icons that are off
            // screen, and DrawIcon sees this frame's value.
            AdvanceFade(*entity);
            const IRender* render = entity->GetIRenderPtr();
            const RenderVisibility& record = render->GetVisibility(m_CameraID);
            // The view must be active because the queue asserts that when it takes an icon.
            if (render->IsScreenSpaceInfoValid(record) && view.IsActive())
            {
                icon->DrawIcon(m_CameraID, record.m_ScreenPoint, float(record.m_ScreenSize));
            }
        }
        for (Entity* fleet : visibility.GetFleetList())
        {
            if (IMainViewIcon* icon = fleet->GetIMainViewIconPtr())
            {
                // Fleets are given no screen point or size; zeros are passed instead.
                icon->DrawIcon(m_CameraID, Point(0, 0), 0.0f);
            }
        }
        // Without a well under the camera's target both factors stay at 1, so nothing is dimmed by
        // them.
        m_NearWellAlphaFactor = 1.0f;
        m_DistantSystemAlphaFactor = 1.0f;
        // Cleared only after the icon loop has used it, so one SetRecentre affects a single
        // update.
        m_IsRecentring = false;
        // The well is looked up at the point the camera looks at, not at the camera's own
        // position.
        Entity* well = CameraController::FindGravityWell(galaxy, controller.GetTargetBasis().m_Position);
        if (well != nullptr)
        {
            m_pCameraGravityWell = well;
            const float d = controller.GetDistanceToTarget();
            m_NearWellAlphaFactor = GetNearWellAlphaFactor(d, CameraController::WellRadius(*well));
            // The band is the gameplay constants'; before they are loaded
            // nothing of another system is dimmed.
            if (g_GameplayConstantsSystem.IsStartedUp())
            {
                const GameplayConstantsSystem::VisibilityDistanceData& data =
                    g_GameplayConstantsSystem.GetVisibilityDistanceData();
                m_DistantSystemAlphaFactor = GetDistantSystemAlphaFactor(
                    d, data.veryDistantIconFadeNearThresholdDistance, data.veryDistantIconFadeFarThresholdDistance);
            }
        }
    }

    void MainViewIconSystem::EndFrame()
    {
        m_NearWellAlphaFactor = 1.0f;
        m_DistantSystemAlphaFactor = 1.0f;
        // The well and the queued entities are held as plain pointers, so both are dropped here
        // and not carried into the next frame.
        m_pCameraGravityWell = nullptr;
        if (m_Queue)
        {
            m_Queue->Clear(m_CameraID);
        }
    }

    float MainViewIconSystem::GetIconAlpha(const Entity& entity, float alpha, const GalaxyViewCamera& view) const
    {
        const MainViewInterface& interface = MainViewInterface::Get();
        if (interface.IsFrontEndScreenActive() || m_pCameraGravityWell == nullptr)
        {
            return alpha;
        }
        Entity* well = nullptr;
        Entity* star = nullptr;
        FindWellAndStar(entity, well, star);
        Entity* cameraStar = StarOf(*m_pCameraGravityWell);
        // These keep their full alpha: icons of the camera's own well, stars, cannon shells, and
        // the icon under the mouse if it shares the camera's star.
        if (well == m_pCameraGravityWell || entity.GetIStarPtr() != nullptr || entity.GetICannonShellPtr() != nullptr ||
            (interface.GetMouseOverEntity() == &entity && star == cameraStar))
        {
            return alpha;
        }
        // Another system's icon depends on the distant factor alone. An icon with no star falls
        // through to the rule for neighbouring wells.
        if (star != nullptr && star != cameraStar)
        {
            return m_DistantSystemAlphaFactor * alpha;
        }
        // Stays 0 for an icon with no well, one that is itself the well, or one with no position;
        // these get the near-well factor unchanged.
        float s = 0.0f;
        const ISpatial* spatial = entity.GetISpatialPtr();
        if (well != nullptr && well != &entity && spatial != nullptr)
        {
            const float nearThreshold =
                g_GameplayConstantsSystem.IsStartedUp()
                    ? g_GameplayConstantsSystem.GetVisibilityDistanceData().veryDistantIconFadeNearThresholdDistance
                    : 0.0f;
            // Here the distance runs from the camera itself to the icon, unlike the factors in
            // Update, which use the camera's distance to its target.
            const float distance = view.GetPosition().GetVectorToPrecise(spatial->GetPosition()).GetLength();
            // A threshold of no size: every distance is beyond it.
            s = nearThreshold > 0.0f ? std::min(1.0f, distance / nearThreshold) : 1.0f;
        }
        const float f = m_NearWellAlphaFactor;
        // Blends from the near-well factor at s = 0 to the minimum at s = 1. With f = 0.6 and s =
        // 0.5 the factor is 0.6 - 0.4 * 0.5 = 0.4, so an alpha of 0.5 becomes 0.2.
        return (f + (NEAR_WELL_MIN_ALPHA - f) * s) * alpha;
    }
}
