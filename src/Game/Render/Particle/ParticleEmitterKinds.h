#pragma once
// The kinds of particle emitter and their keys: one class per kind, each
// listing the keys it stores after the base keys (ParticleEmitter), once,
// for both directions. The kind table (ParticleEmitterKinds::Create) makes
// an emitter of a kind; "MeshSurface" has a name but no class.
//
//   Point   a cone of directions around one point
//   Sphere  points in an ellipsoidal shell
//   Ring    points in an elliptical ring
//
// A point of length 0 (zero radii) takes the emitter's forward axis as its
// outward direction, and an outer point of length 0 gives the speeds their
// unscaled values, so no spawn divides by 0.

#include "Engine/Math/Math.h"
#include "Game/Render/Particle/ParticleArchiveFields.h"
#include "Game/Render/Particle/ParticleEmitter.h"
#include "Game/Render/Particle/ParticlePartOfKind.h"

namespace Kvar
{
    // The frame of every emitter kind (ParticlePartOfKind).
    template <class Kind, ParticleEmitterType::Enum KIND>
    class ParticleEmitterOfKind : public ParticlePartOfKind<ParticleEmitter, Kind, KIND>
    {
    public:
        using ParticlePartOfKind<ParticleEmitter, Kind, KIND>::ParticlePartOfKind;
    };

    class ParticleEmitter_Point final : public ParticleEmitterOfKind<ParticleEmitter_Point, ParticleEmitterType::Point>
    {
    public:
        using ParticleEmitterOfKind::ParticleEmitterOfKind;

        // Each particle's direction is turned from the emitter's forward axis
        // by up to this angle about its up axis and about its cross axis.
        float m_AngleVariance = MathConst::Pi;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"AngleVariance", m_AngleVariance);
        }

    protected:
        void SpawnParticle(Particle& particle, const Matrix33& orientation, const GalaxyPosition& position,
                           int emittedCount) override;
        void CopyKindFrom(const ParticleEmitter& other) override;
    };

    class ParticleEmitter_Sphere final
        : public ParticleEmitterOfKind<ParticleEmitter_Sphere, ParticleEmitterType::Sphere>
    {
    public:
        using ParticleEmitterOfKind::ParticleEmitterOfKind;

        float m_SphereRadiusXMax = 10.0f;
        float m_SphereRadiusXMin = 10.0f;
        float m_SphereRadiusYMax = 10.0f;
        float m_SphereRadiusYMin = 10.0f;
        float m_SphereRadiusZMax = 10.0f;
        float m_SphereRadiusZMin = 10.0f;
        float m_ParticleMaxStartSpeedAzimuthalTangential = 0.0f;
        float m_ParticleMaxStartSpeedPolarTangential = 0.0f;
        bool m_ScaleStartSpeedsByRadius = false;
        float m_SpawnAngleLatitudinalStart = 0.0f;
        float m_SpawnAngleLatitudinalStop = MathConst::Pi;
        float m_SpawnAngleLongitudinalStart = 0.0f;
        float m_SpawnAngleLongitudinalStop = MathConst::TwoPi;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"SphereRadiusXMax", m_SphereRadiusXMax);
            io.Float(u"SphereRadiusXMin", m_SphereRadiusXMin);
            io.Float(u"SphereRadiusYMax", m_SphereRadiusYMax);
            io.Float(u"SphereRadiusYMin", m_SphereRadiusYMin);
            io.Float(u"SphereRadiusZMax", m_SphereRadiusZMax);
            io.Float(u"SphereRadiusZMin", m_SphereRadiusZMin);
            io.Float(u"ParticleMaxStartSpeedAzimuthalTangential", m_ParticleMaxStartSpeedAzimuthalTangential);
            io.Float(u"ParticleMaxStartSpeedPolarTangential", m_ParticleMaxStartSpeedPolarTangential);
            io.Bool(u"ScaleStartSpeedsByRadius", m_ScaleStartSpeedsByRadius);
            io.Float(u"SpawnAngleLatitudinalStart", m_SpawnAngleLatitudinalStart);
            io.Float(u"SpawnAngleLatitudinalStop", m_SpawnAngleLatitudinalStop);
            io.Float(u"SpawnAngleLongitudinalStart", m_SpawnAngleLongitudinalStart);
            io.Float(u"SpawnAngleLongitudinalStop", m_SpawnAngleLongitudinalStop);
        }

    protected:
        void SpawnParticle(Particle& particle, const Matrix33& orientation, const GalaxyPosition& position,
                           int emittedCount) override;
        void CopyKindFrom(const ParticleEmitter& other) override;
    };

    class ParticleEmitter_Ring final : public ParticleEmitterOfKind<ParticleEmitter_Ring, ParticleEmitterType::Ring>
    {
    public:
        using ParticleEmitterOfKind::ParticleEmitterOfKind;

        float m_RingRadiusXMin = 10.0f;
        float m_RingRadiusXMax = 10.0f;
        float m_RingRadiusYMin = 10.0f;
        float m_RingRadiusYMax = 10.0f;
        float m_ParticleMaxStartSpeedTangential = 0.0f;
        float m_ParticleMaxStartSpeedRingNormal = 0.0f;
        bool m_ScaleStartSpeedsByRadius = false;
        float m_SpawnAngleStart = 0.0f;
        float m_SpawnAngleStop = MathConst::TwoPi;
        float m_MinSpawnHeight = 0.0f;
        float m_MaxSpawnHeight = 0.0f;
        bool m_SpawnDirectionIsParallelToPlane = true;
        bool m_IsSpawnAngleRandom = true;
        // Without random angles, particles step along the arc in this many
        // steps (0: all at the start angle).
        unsigned int m_NonRandomSpawnLoopEmittedParticleCount = 0;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"RingRadiusXMin", m_RingRadiusXMin);
            io.Float(u"RingRadiusXMax", m_RingRadiusXMax);
            io.Float(u"RingRadiusYMin", m_RingRadiusYMin);
            io.Float(u"RingRadiusYMax", m_RingRadiusYMax);
            io.Float(u"ParticleMaxStartSpeedTangential", m_ParticleMaxStartSpeedTangential);
            io.Float(u"ParticleMaxStartSpeedRingNormal", m_ParticleMaxStartSpeedRingNormal);
            io.Bool(u"ScaleStartSpeedsByRadius", m_ScaleStartSpeedsByRadius);
            io.Float(u"SpawnAngleStart", m_SpawnAngleStart);
            io.Float(u"SpawnAngleStop", m_SpawnAngleStop);
            io.Float(u"minSpawnHeight", m_MinSpawnHeight);
            io.Float(u"maxSpawnHeight", m_MaxSpawnHeight);
            io.Bool(u"spawnDirectionIsParallelToPlane", m_SpawnDirectionIsParallelToPlane);
            io.Bool(u"isSpawnAngleRandom", m_IsSpawnAngleRandom);
            io.UnsignedInt(u"nonRandomSpawnLoopEmittedParticleCount", m_NonRandomSpawnLoopEmittedParticleCount);
        }

    protected:
        void SpawnParticle(Particle& particle, const Matrix33& orientation, const GalaxyPosition& position,
                           int emittedCount) override;
        void CopyKindFrom(const ParticleEmitter& other) override;
    };

    namespace ParticleEmitterKinds
    {
        // A new emitter of the kind, or NULL for a kind that has no class
        // ("MeshSurface", -1, anything out of range), silently: callers
        // report in their own terms.
        ParticleEmitter* Create(int kind, ParticleSimulationDefinition* owner);

        // The list of emitters in a particle file.
        inline constexpr ParticleKindList<ParticleEmitter> LIST = {u"NumEmitters", u"EmitterType", u"EmitterContents",
                                                                   &Create};
    }
}
