/*
 * Gives entities a smooth basis between simulation ticks and works out where and how large they
 * appear on screen. SampleBasis keeps the two latest samples of the spatial basis, and
 * InterpolateRenderBasis blends them into a RenderVisibility by the time passed since the last
 * sample. UpdateScreenSpaceInfo projects that blended basis, so it must run after the
 * interpolation for the same camera frame. Results carry the frame they were made for, and the
 * basis getters fall back to the spatial basis when the blended one is out of date. The still
 * basis and the kept projection spare repeated work and must not outlive the inputs they came
 * from.
 */
#include "Game/Entity/Interfaces/IRender.h"

#include "Engine/DataStructures/PrefetchLines.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/SimulationTickTime.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Render/GalaxyViewCamera.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace Kvar
{
    namespace
    {
        // The tick length as the simulation holds it, widened.
        constexpr double TICK_SECONDS = double(0.01f);
        // A screen size may shrink back by this much against its last change
        // without being taken, so a size on a pixel boundary does not flicker.
        constexpr int SCREEN_SIZE_HYSTERESIS = 3;

        // A function-local static, so GetSpatialBasis can return a reference that stays valid
        // after the call.
        const GalaxyBasis& IdentityBasis()
        {
            static const GalaxyBasis identity;
            return identity;
        }
    }

    IRender::IRender(Entity* owner, int ticksPerBasisSample, const IRenderDefinition* definition)
        : m_pDefinition(definition)
        , m_pOwnerEntity(owner)
        , m_TicksPerBasisSample(ticksPerBasisSample)
    {
        // GetInterpolationFraction divides by this interval, so zero is reported and replaced by a
        // sample on each tick.
        if (!VerifyText(m_TicksPerBasisSample != 0, u"m_TicksPerBasisSample != 0"))
        {
            m_TicksPerBasisSample = 1;
        }
        // The back pointer lets GetBasisForRender and GetBasisForCamera check that a visibility
        // belongs to this object.
        m_Visibilities[0].m_pIRender = this;
        m_Visibilities[0].m_CameraID = CameraID::Main;
    }

    const GalaxyBasis& IRender::GetSpatialBasis() const
    {
        // A missing owner and an owner without a spatial part end the same way: a report and the
        // identity basis, so callers always get a usable reference.
        const ISpatial* spatial = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetISpatialPtr() : nullptr;
        if (!Verify(spatial != NULL))
        {
            return IdentityBasis();
        }
        return spatial->GetBasis();
    }

    void IRender::UpdateRenderBasis(GalaxyBasis& out, const GalaxyBasis& previous, const GalaxyBasis& current,
                                    float a, float fraction, float b) const
    {
        // The outer floats a and b are passed through but ignored by both steps; only fraction
        // decides the result.
        InterpolatePosition(out, previous, current, a, fraction, b);
        InterpolateOrientation(out, previous, current, a, fraction, b);
    }

    void IRender::InterpolatePosition(GalaxyBasis& out, const GalaxyBasis& previous, const GalaxyBasis& current,
                                      float, float fraction, float) const
    {
        // Scales the step between the samples, not the positions themselves. From x = 100 to x =
        // 108, a fraction of 0.25 gives 102.
        out.m_Position = previous.m_Position + previous.m_Position.GetVectorToPrecise(current.m_Position) * fraction;
    }

    void IRender::InterpolateOrientation(GalaxyBasis& out, const GalaxyBasis& previous, const GalaxyBasis& current,
                                         float, float fraction, float) const
    {
        // Slerp turns at an even rate between the two orientations, which a blend of the matrix
        // entries would not do.
        const Quaternion q =
            Quaternion::Slerp(previous.m_Orientation.GetQuaternion(), current.m_Orientation.GetQuaternion(), fraction);
        out.m_Orientation.SetFromQuaternion(q);
        // Clears the rounding error of the conversion, so the axes stay at unit length and at
        // right angles.
        out.m_Orientation.Orthonormalize();
    }

    void IRender::SampleBasis()
    {
        const int tick = g_TimeSystem.GetGameTimeTick();
        // The spatial basis is fetched only on a sample tick; on other ticks the call ends here.
        if (IsSampleTick(tick))
        {
            TakeSample(tick, GetSpatialBasis());
        }
    }

    // For a caller that already holds the spatial basis; it saves the lookup and otherwise samples
    // by the same rule.
    void IRender::SampleBasis(const GalaxyBasis& spatialBasis)
    {
        const int tick = g_TimeSystem.GetGameTimeTick();
        if (IsSampleTick(tick))
        {
            TakeSample(tick, spatialBasis);
        }
    }

    void IRender::TakeSample(int tick, const GalaxyBasis& spatialBasis)
    {
        // A second sample in the same tick refreshes the current sample only:
        // the previous one must stay a whole interval behind.
        if (m_LastSampleTick < tick)
        {
            m_LastSampleTick = tick;
            // The old current sample must move to previous before it is overwritten below. With
            // samples at ticks 10 and 15, the call at 15 leaves tick 10 in previous and tick 15 in
            // current.
            m_PreviousBasis = m_CurrentBasis;
            // A new interval starts at its previous sample, which is the blend for a fraction of
            // 0.
            m_Visibilities[0].m_RenderBasis = m_PreviousBasis;
        }
        m_CurrentBasis = spatialBasis;
        // The samples have changed, so a basis learned from the old pair must not be found again.
        m_StillBasis.Forget();
    }

    // The two samples, the sample tick and the interval lie side by side;
    // the still basis's state and the first view's basis apart.
    void IRender::PrefetchSample() const
    {
        // Relies on the declaration order in the header: the range runs from m_PreviousBasis to
        // m_TicksPerBasisSample, and moving either member changes what is fetched.
        PrefetchRange(&m_PreviousBasis, &m_TicksPerBasisSample);
        m_StillBasis.Prefetch();
        PrefetchObject(m_Visibilities[0].m_RenderBasis);
    }

    void IRender::ResetBasisSamples()
    {
        // With both samples equal, every fraction gives the same place, so the entity does not
        // glide from its old position to the new one.
        m_PreviousBasis = GetSpatialBasis();
        m_CurrentBasis = m_PreviousBasis;
        m_StillBasis.Forget();
    }

    float IRender::GetInterpolationFraction() const
    {
        return GetInterpolationFraction(SimulationTickTime::GetRealTimeSinceLastTick());
    }

    float IRender::GetInterpolationFraction(double realTimeSinceTick) const
    {
        // Whole ticks since the sample plus the real time since the last tick. With 5 ticks per
        // sample, 2 ticks passed and 0.005 s more, about 0.025 of 0.05 seconds are over and the
        // fraction is 0.5.
        const double elapsed =
            double(g_TimeSystem.GetGameTimeTick() - m_LastSampleTick) * TICK_SECONDS + realTimeSinceTick;
        // The cap at 1 holds the entity at the current sample when the next one is late, instead
        // of carrying it further.
        return float(std::min(elapsed / (double(m_TicksPerBasisSample) * TICK_SECONDS), 1.0));
    }

    void IRender::InterpolateRenderBasis(RenderVisibility& visibility, int cameraFrame)
    {
        InterpolateRenderBasis(visibility, cameraFrame, SimulationTickTime::GetRealTimeSinceLastTick());
    }

    void IRender::InterpolateRenderBasis(RenderVisibility& visibility, int cameraFrame, double realTimeSinceTick)
    {
        // Set before the early return below, so a basis taken from the still basis is marked with
        // this frame too.
        visibility.m_RenderBasisFrame = cameraFrame;
        const float fraction = GetInterpolationFraction(realTimeSinceTick);
        // A hit replaces the whole interpolation, including the Slerp and the orthonormalizing.
        if (const GalaxyBasis* still = m_StillBasis.Find(fraction))
        {
            visibility.m_RenderBasis = *still;
            return;
        }
        UpdateRenderBasis(visibility.m_RenderBasis, m_PreviousBasis, m_CurrentBasis, 0.0f, fraction, 0.0f);
        // Must follow UpdateRenderBasis, because the finished basis is what gets learned, together
        // with the samples and the fraction behind it.
        m_StillBasis.Learn(m_PreviousBasis, m_CurrentBasis, fraction, visibility.m_RenderBasis);
    }

    void IRender::UpdateScreenSpaceInfo(const GalaxyViewCamera& camera, RenderVisibility& visibility)
    {
        // Marked even if the entity turns out to be off screen; a reader must also look at
        // m_IsOnScreen, as IsScreenSpaceInfoValid does.
        visibility.m_ScreenSpaceFrame = camera.GetFrame();
        // The frame of the camera at hand answers at once; only a stale
        // basis asks the installed camera.
        VerifyText(visibility.m_RenderBasisFrame == visibility.m_ScreenSpaceFrame || visibility.IsRenderBasisValid(),
                   u"IsRenderBasisValid()");
        // Projecting is most of the pass's cost: a camera and an entity that
        // both stand still take last frame's projection (KeptProjection).
        const GalaxyPosition& at = visibility.m_RenderBasis.m_Position;
        const uint64_t stamp = camera.GetProjectionStamp();
        KeptProjection& kept = visibility.m_KeptProjection;
        // A moving camera projects every entity anew: the point and the
        // sphere's size are worked out from the one vector.
        Vector3 fromCamera;
        // Tells whether fromCamera has been filled. The size step below needs the vector too, but
        // may run when the projection was kept.
        bool hasVector = false;
        // Both the camera's stamp and the entity's position must match; a change in either one
        // calls for a new projection.
        if (!kept.IsProjectionOf(stamp, at))
        {
            fromCamera = camera.GetPosition().GetVectorToPrecise(at);
            hasVector = true;
            const GalaxyViewCamera::Projection projection = camera.Project(fromCamera);
            kept.KeepProjection(stamp, at, projection.isOnScreen, projection.screenPoint, projection.depth);
        }
        visibility.m_IsOnScreen = kept.IsOnScreen();
        visibility.m_ScreenPoint = kept.GetScreenPoint();
        visibility.m_ScreenDepth = kept.GetDepth();
        // Off screen, the size and rectangle keep their earlier values, so they mean nothing until
        // the entity is on screen again.
        if (!visibility.m_IsOnScreen)
        {
            return;
        }
        const float radius = GetRenderRadius();
        // Tested apart from the projection, since the radius can change while the camera and the
        // entity stand still.
        if (!kept.IsSizeOf(radius))
        {
            if (!hasVector)
            {
                fromCamera = camera.GetPosition().GetVectorToPrecise(at);
            }
            kept.KeepSize(radius, camera.GetSphereScreenSize(fromCamera, radius));
        }
        const int size = kept.GetSize();
        // 64-bit: sizes come from the camera and are not trusted to be small.
        const long long change = (long long)size - visibility.m_ScreenSize;
        // A change in the same direction as the last one is taken at once; a reversal must exceed
        // the threshold of 3, whether it shrinks or grows. After growing from 40 to 42, a size of
        // 40 is ignored (-2) and 38 is taken (-4). A change of 0 counts as growth.
        const bool isSameDirection = (change >= 0) == (visibility.m_LastScreenSizeChange >= 0);
        if (isSameDirection || std::llabs(change) > SCREEN_SIZE_HYSTERESIS)
        {
            // The clamp makes the 64-bit change fit an int. The test above uses only its sign,
            // which the clamp keeps.
            visibility.m_LastScreenSizeChange = int(std::clamp<long long>(change, -0x3fffffff, 0x3fffffff));
            visibility.m_ScreenSize = size;
        }
        // Integer division drops the odd pixel: size 41 gives half 20, so around x = 100 the
        // rectangle runs from 80 to 120.
        const int half = visibility.m_ScreenSize / 2;
        const Point& p = visibility.m_ScreenPoint;
        visibility.m_ScreenRectangle = Rectangle(p.x - half, p.y - half, p.x + half, p.y + half);
    }

    Entity* IRender::GetLightSource() const
    {
        Entity* owner = m_pOwnerEntity;
        // A squad has no light source of its own, and neither has a render without an owner.
        if (owner == nullptr || owner->GetISquadPtr() != nullptr)
        {
            return nullptr;
        }
        if (owner->GetIStarPtr() != nullptr)
        {
            return owner;
        }
        const IChild* child = owner->GetIChildPtr();
        if (owner->GetIPlanetModulePtr() != nullptr || owner->GetIEntryVehiclePtr() != nullptr)
        {
            Entity* parent = child != nullptr ? child->GetParent() : nullptr;
            // Planet modules and entry vehicles take the light source their parent finds, by
            // recursion. The test against owner keeps an entity that is its own parent from
            // recursing forever.
            const IRender* parentRender = parent != nullptr && parent != owner ? parent->GetIRenderPtr() : nullptr;
            return parentRender != nullptr ? parentRender->GetLightSource() : nullptr;
        }
        return child != nullptr ? child->GetStar() : nullptr;
    }

    const GalaxyBasis& IRender::GetRenderBasis() const
    {
        // The first valid view wins, so the main camera at index 0 goes before the others. The
        // reference points into that view and changes when the view is next interpolated.
        for (const RenderVisibility& visibility : m_Visibilities)
        {
            if (visibility.IsRenderBasisValid())
            {
                return visibility.m_RenderBasis;
            }
        }
        return GetSpatialBasis();
    }

    const GalaxyBasis& IRender::GetBasisForRender(const RenderVisibility& visibility) const
    {
        // The visibility must come from this object, and this object must be the render part of
        // its owner; otherwise the basis would belong to another entity.
        VerifyText(visibility.m_pIRender == this &&
                       m_pOwnerEntity != nullptr && m_pOwnerEntity->GetIRenderPtr() == visibility.m_pIRender,
                   u"m_pIRender->m_pOwnerEntity->GetIRenderPtr() == m_pIRender");
        return visibility.IsRenderBasisValid() ? visibility.m_RenderBasis : GetSpatialBasis();
    }

    const GalaxyBasis& IRender::GetBasisForCamera(const RenderVisibility& visibility) const
    {
        VerifyText(visibility.m_pIRender == this &&
                       m_pOwnerEntity != nullptr && m_pOwnerEntity->GetIRenderPtr() == visibility.m_pIRender,
                   u"m_pIRender->m_pOwnerEntity->GetIRenderPtr() == m_pIRender");
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(visibility.m_CameraID);
        // Accepts a basis one frame old: at camera frame 100, one from frame 99 still counts and
        // one from 98 gives way to the spatial basis.
        const bool isRecent = camera != nullptr && visibility.m_RenderBasisFrame >= camera->GetFrame() - 1;
        return isRecent ? visibility.m_RenderBasis : GetSpatialBasis();
    }

    void IRender::GetCurrentBasis(GalaxyBasis& out, bool forRender) const
    {
        // Copies the basis, so the result does not change with later samples or frames, unlike the
        // references from the other getters.
        out = forRender ? GetRenderBasis() : GetSpatialBasis();
    }

    float IRender::GetDistanceToCamera(const RenderVisibility& visibility) const
    {
        // A stale distance is reported, yet the stored value is still returned.
        VerifyText(visibility.IsDistanceToCameraValid(), u"IsDistanceToCameraValid()");
        return visibility.m_DistanceToCamera;
    }

    float IRender::GetScreenSpaceInfo(const RenderVisibility& visibility) const
    {
        // The value returned is the depth alone; the point, size and rectangle are read from the
        // visibility itself.
        VerifyText(IsScreenSpaceInfoValid(visibility), u"IsScreenSpaceInfoValid()");
        return visibility.m_ScreenDepth;
    }

    bool IRender::IsScreenSpaceInfoValid(const RenderVisibility& visibility) const
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(visibility.m_CameraID);
        // A current frame is not enough: the entity must be on screen and the camera must exist
        // and be enabled.
        return visibility.IsScreenSpaceFrameValid() && visibility.m_IsOnScreen && camera != nullptr &&
               camera->IsEnabled();
    }

    RenderVisibility& IRender::GetVisibility(CameraID::Enum cameraID)
    {
        // The ID is used directly as an array index, so it must lie from 0 to Count - 1.
        Verify(cameraID >= 0 && cameraID < CameraID::Count);
        return m_Visibilities[cameraID];
    }

    const RenderVisibility& IRender::GetVisibility(CameraID::Enum cameraID) const
    {
        Verify(cameraID >= 0 && cameraID < CameraID::Count);
        return m_Visibilities[cameraID];
    }
}
