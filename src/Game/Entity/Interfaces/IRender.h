#pragma once
// The basis an entity is drawn with. The simulation moves entities in ticks
// of 0.01 s and the galaxy view draws at its own rate: every
// ticksPerBasisSample ticks SampleBasis keeps the entity's spatial basis as
// the current sample (the one before becomes the previous), and each frame
// the view interpolates between the two by the time since the previous
// sample. Sampling runs every tick for every entity: it is a modulo test and
// two copies.
//
// One RenderVisibility per camera holds what the view found this frame;
// whatever is asked of a frame for which nothing was found falls back to
// the spatial basis. Nothing here is saved: a loaded entity is resampled.
//
// Every drawn entity carries IRender (src/Game/Entity/Interfaces/): it samples
// its spatial basis every 10 or 50 ticks (a modulo test and two copies per
// tick, nothing allocated) and interpolates between the last two samples by
// the ticks and the real time since the last simulation tick
// (SimulationTickTime, marked by the game loop). What the view found for a
// camera is a RenderVisibility record whose parts are stamped with the camera
// frame; a part is valid only while its stamp equals the frame of the
// installed GalaxyViewCamera (GalaxyViewCamera::Install, which is also camera
// 0 of the batchers). Without a camera nothing is "this frame's", so drawing
// falls back to the spatial basis. Main-view icons go to the installed
// MainViewIconQueue; stars draw their icon and far-star clouds as Prim3D
// billboards. Tests script all three with tests/Support/TestGalaxyView.h
// (TestCamera, RecordingIconQueue, SkyboxPropertiesTable).

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Interfaces/RenderVisibility.h"
#include "Game/Entity/Interfaces/StillRenderBasis.h"
#include "Game/Render/CameraID.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class Entity;
    class GalaxyViewCamera;
    class IRenderDefinition;

    class IRender
    {
    public:
        using Visibilities = FixedArray<RenderVisibility, CameraID::Count>;

        IRender(Entity* owner, int ticksPerBasisSample, const IRenderDefinition* definition);
        virtual ~IRender() = default;
        IRender(const IRender&) = delete;
        IRender& operator=(const IRender&) = delete;

        // The radius the entity projects with.
        virtual float GetRenderRadius() const = 0;
        // The star whose system holds the entity; the view culls with it.
        virtual Entity* GetOwningStar() const { return nullptr; }
        // The entity whose light falls on this one: a star is its own, a
        // planet module or an entry vehicle takes its parent's, a squad has
        // none, anything else its star (IChild).
        Entity* GetLightSource() const;
        virtual float GetVisibilityAlpha(CameraID::Enum /*cameraID*/) const { return 0.0f; }
        // Position, then orientation, at the fraction between the samples.
        // An override must keep what StillRenderBasis relies on: between two
        // equal samples the result is the same for every fraction of a sign.
        virtual void UpdateRenderBasis(GalaxyBasis& out, const GalaxyBasis& previous, const GalaxyBasis& current,
                                       float a, float fraction, float b) const;
        virtual void InterpolatePosition(GalaxyBasis& out, const GalaxyBasis& previous, const GalaxyBasis& current,
                                         float a, float fraction, float b) const;
        virtual void InterpolateOrientation(GalaxyBasis& out, const GalaxyBasis& previous,
                                            const GalaxyBasis& current, float a, float fraction, float b) const;

        // Every tick, for every entity the galaxy holds.
        void SampleBasis();
        // The same with the entity's spatial basis at hand (it must be
        // that one): a walk over many samples finds it without asking the
        // entity.
        void SampleBasis(const GalaxyBasis& spatialBasis);
        // Both samples at the spatial basis: the galaxy placed the entity.
        void ResetBasisSamples();
        // A cache hint for a walk over many samples (BasisSampleSchedule):
        // the lines of this part a sample reads and writes. It changes
        // nothing.
        void PrefetchSample() const;

        // The visibility pass's interpolation for a frame of the camera: the
        // record's render basis, stamped with that frame. The pass reads the
        // real time since the last tick once and hands it to every entity;
        // the short form reads it now.
        void InterpolateRenderBasis(RenderVisibility& visibility, int cameraFrame);
        void InterpolateRenderBasis(RenderVisibility& visibility, int cameraFrame, double realTimeSinceTick);
        // After the render basis of the frame: projection, screen size with
        // hysteresis, screen rectangle.
        void UpdateScreenSpaceInfo(const GalaxyViewCamera& camera, RenderVisibility& visibility);

        // The basis to draw with this frame: the first record whose render
        // basis is this frame's, else the spatial basis.
        const GalaxyBasis& GetRenderBasis() const;
        // For one record: strictly this frame's, or (ForCamera) up to one
        // frame old; else the spatial basis.
        const GalaxyBasis& GetBasisForRender(const RenderVisibility& visibility) const;
        const GalaxyBasis& GetBasisForCamera(const RenderVisibility& visibility) const;
        void GetCurrentBasis(GalaxyBasis& out, bool forRender) const;
        float GetInterpolationFraction() const;
        float GetInterpolationFraction(double realTimeSinceTick) const;

        // Reported when the value is not this frame's; the stored value is
        // still returned.
        float GetDistanceToCamera(const RenderVisibility& visibility) const;
        float GetScreenSpaceInfo(const RenderVisibility& visibility) const;
        // This frame's, on screen, and the camera enabled.
        bool IsScreenSpaceInfoValid(const RenderVisibility& visibility) const;

        RenderVisibility& GetVisibility(CameraID::Enum cameraID);
        const RenderVisibility& GetVisibility(CameraID::Enum cameraID) const;
        Visibilities& GetVisibilities() { return m_Visibilities; }

        const IRenderDefinition* GetRenderDefinition() const { return m_pDefinition; }
        Entity* GetOwnerEntity() const { return m_pOwnerEntity; }
        int GetTicksPerBasisSample() const { return m_TicksPerBasisSample; }
        int GetLastSampleTick() const { return m_LastSampleTick; }
        const GalaxyBasis& GetPreviousBasis() const { return m_PreviousBasis; }
        const GalaxyBasis& GetCurrentSample() const { return m_CurrentBasis; }
        // While hidden, the view draws neither mesh nor icon.
        bool IsHidden() const { return m_IsHidden; }
        void SetHidden(bool isHidden) { m_IsHidden = isHidden; }

    protected:
        const GalaxyBasis& GetSpatialBasis() const;

        const IRenderDefinition* m_pDefinition;
        Entity* m_pOwnerEntity;

    private:
        bool IsSampleTick(int tick) const { return tick % m_TicksPerBasisSample == 0; }
        void TakeSample(int tick, const GalaxyBasis& spatialBasis);

        // On the part's first line, beside its vtable pointer: the view's
        // walks ask every listed entity whether it is hidden, and the bases
        // below span lines of their own. The two samples, the sample tick
        // and the interval stay side by side: PrefetchSample loads them as
        // one range.
        bool m_IsHidden = false;
        GalaxyBasis m_PreviousBasis;
        GalaxyBasis m_CurrentBasis;
        int m_LastSampleTick = 0;
        int m_TicksPerBasisSample;
        StillRenderBasis m_StillBasis;
        Visibilities m_Visibilities;
    };
}
