/*
 * Creates emitters by kind and gives each kind its shape: a point with a spread of directions, an
 * ellipsoidal shell, or an elliptical ring. The base class calls SpawnParticle at the end of
 * InitParticle with the emitter's orientation and position; each shape draws from the core's
 * random stream and sets the particle's position, velocity and orientation. Sphere and ring work
 * out the point and velocity in local axes, then carry them into the emitter's frame. CopyKindFrom
 * is the matching step of CopyFrom and takes settings from an emitter of the same kind.
 */
#include "Game/Render/Particle/ParticleEmitterKinds.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Render/Particle/Particle.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    namespace
    {
        using EmitterKind = ParticleKindMaker<ParticleEmitter, ParticleEmitterType::Enum>;

        // By kind value; no maker where the kind has no class.
        constexpr EmitterKind KINDS[ParticleEmitterType::EnumSize] = {
            EmitterKind::Of<ParticleEmitter_Point>(),
            EmitterKind::Of<ParticleEmitter_Sphere>(),
            EmitterKind::Of<ParticleEmitter_Ring>(),
            {ParticleEmitterType::MeshSurface, nullptr},
        };

        // The table is looked up by kind value, so an entry out of place would build the wrong
        // class. A new kind needs its entry at the index of its enum value.
        static_assert(IsInKindOrder(KINDS));

        // v carried into the frame m (rows are the frame's axes).
        Vector3 InFrame(Vector3 v, const Matrix33& m)
        {
            // A local (0, 0, 1) comes out as row 2 of m. v is a copy, so the caller's vector keeps
            // its local value for later use.
            v.Transform(m);
            return v;
        }

        // d / outer, or 1 when the outer length is 0 (zero maximum radii).
        float SpeedScale(float d, float outer)
        {
            // A point at distance 1 where the outer shape lies at 2 gets 0.5, so it starts at half
            // speed. The fallback of 1 avoids dividing by zero.
            return outer > 0.0f ? d / outer : 1.0f;
        }

        // The particle faces along its velocity, or outward when it barely moves.
        Matrix33 FacingAlong(const Vector3& velocity, const Vector3& outward, const Matrix33& m)
        {
            // The threshold is a squared length, so 0.01 stands for a speed of 0.1. Below it the
            // direction is too weak to face along. outward is used as it is, so callers pass a
            // unit vector.
            const Vector3 forward = velocity.GetLengthSquared() > 0.01f ? velocity.GetNormalized() : outward;
            return Matrix33::CreateOrientation(forward, m.GetRow(1));
        }

        // The kind's settings of other, when it is of the kind.
        template <class Kind>
        const Kind* SameKind(const ParticleEmitter& other)
        {
            // The cast checks nothing itself, so the kind value has to match first. On a mismatch
            // this reports and gives null, and the caller copies nothing of the kind.
            return Verify(other.GetKind() == Kind::KIND_VALUE) ? static_cast<const Kind*>(&other) : nullptr;
        }

        // The local "forward" that a point of length 0 spreads along.
        constexpr Vector3 LOCAL_FORWARD = Vector3(0.0f, 0.0f, 1.0f);
    }

    void ParticleEmitter_Point::SpawnParticle(Particle& particle, const Matrix33& orientation,
                                              const GalaxyPosition& position, int emittedCount)
    {
        (void)emittedCount;
        RandomStream& random = g_Core.GetRandomStream();
        particle.m_Position = position;
        // Each angle is drawn evenly from both sides of 0, so a variance of 0 sends the particles
        // straight along the emitter's forward axis.
        const float aboutUp = random.RandomFloat(-m_AngleVariance, m_AngleVariance);
        const float aboutCross = random.RandomFloat(-m_AngleVariance, m_AngleVariance);
        // Applied left to right: the emitter's orientation, the turn about its up axis (row 1),
        // then the turn about its cross axis (row 0). Both axes come from the orientation before
        // any turn, so the second is not tilted by the first.
        particle.m_Orientation = orientation * Matrix33::CreateRotationAxisAngle(orientation.GetRow(1), aboutUp) *
                                 Matrix33::CreateRotationAxisAngle(orientation.GetRow(0), aboutCross);
        const float speed = random.RandomFloat(m_ParticleMinStartLinearSpeed, m_ParticleMaxStartLinearSpeed);
        // Uses the turned forward axis (row 2), so the particle flies the way it faces; a negative
        // speed sends it backwards.
        particle.m_Velocity = particle.m_Orientation.GetRow(2) * speed;
    }

    void ParticleEmitter_Point::CopyKindFrom(const ParticleEmitter& other)
    {
        if (const ParticleEmitter_Point* point = SameKind<ParticleEmitter_Point>(other))
        {
            m_AngleVariance = point->m_AngleVariance;
        }
    }

    void ParticleEmitter_Sphere::SpawnParticle(Particle& particle, const Matrix33& orientation,
                                               const GalaxyPosition& position, int emittedCount)
    {
        (void)emittedCount;
        RandomStream& random = g_Core.GetRandomStream();
        // The three radii are drawn separately, so the point lies between the inner and outer
        // ellipsoids rather than on one scaled shell. Equal minimum and maximum on each axis put
        // it exactly on the ellipsoid.
        const float rx = random.RandomFloat(m_SphereRadiusXMin, m_SphereRadiusXMax);
        const float ry = random.RandomFloat(m_SphereRadiusYMin, m_SphereRadiusYMax);
        const float rz = random.RandomFloat(m_SphereRadiusZMin, m_SphereRadiusZMax);
        const float lon = random.RandomFloat(m_SpawnAngleLongitudinalStart, m_SpawnAngleLongitudinalStop);
        const float lat = random.RandomFloat(m_SpawnAngleLatitudinalStart, m_SpawnAngleLatitudinalStop);
        const float sinLat = Math::Sin(lat);
        const float cosLat = Math::Cos(lat);
        const float sinLon = Math::Sin(lon);
        const float cosLon = Math::Cos(lon);

        // lat is measured from the local z axis and lon from x towards y. With radii of 2, lat 0
        // gives (0, 0, 2); lat at a right angle and lon 0 give (2, 0, 0).
        const Vector3 p(rx * sinLat * cosLon, ry * sinLat * sinLon, rz * cosLat);
        const float d = p.GetLength();
        // Zero radii give a point of length 0, which has no direction of its own; dividing by d
        // would spoil the velocity and facing.
        const Vector3 radial = d > 0.0f ? p / d : LOCAL_FORWARD;
        float scale = 1.0f;
        if (m_ScaleStartSpeedsByRadius)
        {
            // The point at the same angles on the outermost ellipsoid, so the scale compares
            // distances along matching angles even when the axes differ.
            const Vector3 outer(m_SphereRadiusXMax * sinLat * cosLon, m_SphereRadiusYMax * sinLat * sinLon,
                                m_SphereRadiusZMax * cosLat);
            scale = SpeedScale(d, outer.GetLength());
        }
        // The directions in which a point on a unit sphere moves as lat and as lon grow. They
        // ignore the radii, so they are at right angles to radial when the three radii are equal.
        const Vector3 polar = Vector3(cosLat * cosLon, cosLat * sinLon, -sinLat).GetNormalized();
        const Vector3 azimuthal = Vector3(-sinLon * sinLat, cosLon * sinLat, 0.0f).GetNormalized();
        const float speed = random.RandomFloat(m_ParticleMinStartLinearSpeed, m_ParticleMaxStartLinearSpeed);
        // Only the radial speed is random. Despite their names, the two tangential speeds are used
        // in full, not as the upper end of a range.
        const Vector3 localVelocity = radial * speed * scale + polar * m_ParticleMaxStartSpeedPolarTangential * scale +
                                      azimuthal * m_ParticleMaxStartSpeedAzimuthalTangential * scale;

        particle.m_Velocity = InFrame(localVelocity, orientation);
        particle.m_Position = position + InFrame(p, orientation);
        particle.m_Position.Normalize();
        particle.m_Orientation = FacingAlong(particle.m_Velocity, InFrame(radial, orientation), orientation);
    }

    void ParticleEmitter_Sphere::CopyKindFrom(const ParticleEmitter& other)
    {
        // The spawn angles are not taken.
        if (const ParticleEmitter_Sphere* sphere = SameKind<ParticleEmitter_Sphere>(other))
        {
            m_SphereRadiusXMax = sphere->m_SphereRadiusXMax;
            m_SphereRadiusXMin = sphere->m_SphereRadiusXMin;
            m_SphereRadiusYMax = sphere->m_SphereRadiusYMax;
            m_SphereRadiusYMin = sphere->m_SphereRadiusYMin;
            m_SphereRadiusZMax = sphere->m_SphereRadiusZMax;
            m_SphereRadiusZMin = sphere->m_SphereRadiusZMin;
            m_ParticleMaxStartSpeedAzimuthalTangential = sphere->m_ParticleMaxStartSpeedAzimuthalTangential;
            m_ParticleMaxStartSpeedPolarTangential = sphere->m_ParticleMaxStartSpeedPolarTangential;
            m_ScaleStartSpeedsByRadius = sphere->m_ScaleStartSpeedsByRadius;
        }
    }

    // Places the particle on an ellipse in the local xy plane, lifts it along the local z axis,
    // and gives it radial, tangential and normal speed.
    void ParticleEmitter_Ring::SpawnParticle(Particle& particle, const Matrix33& orientation,
                                             const GalaxyPosition& position, int emittedCount)
    {
        // Crossed ranges are reported and used as they are.
        Verify(m_RingRadiusXMin <= m_RingRadiusXMax);
        Verify(m_RingRadiusYMin <= m_RingRadiusYMax);
        Verify(m_SpawnAngleStart <= m_SpawnAngleStop);
        RandomStream& random = g_Core.GetRandomStream();
        const float rx = random.RandomFloat(m_RingRadiusXMin, m_RingRadiusXMax);
        const float ry = random.RandomFloat(m_RingRadiusYMin, m_RingRadiusYMax);
        // This start angle stands when the angle is not random and the loop count is 0.
        float angle = m_SpawnAngleStart;
        if (m_IsSpawnAngleRandom)
        {
            angle = random.RandomFloat(m_SpawnAngleStart, m_SpawnAngleStop);
        }
        else if (m_NonRandomSpawnLoopEmittedParticleCount > 0)
        {
            const unsigned int loop = m_NonRandomSpawnLoopEmittedParticleCount;
            // Spreads the loop's particles evenly and leaves out the stop angle, so a full circle
            // does not place two at its seam. From 0 to 6 with a loop of 4, counts 0 to 3 give 0,
            // 1.5, 3 and 4.5, and count 4 starts again at 0. A negative count is taken as 0 before
            // the unsigned remainder.
            const unsigned int step = static_cast<unsigned int>(emittedCount < 0 ? 0 : emittedCount) % loop;
            angle = m_SpawnAngleStart +
                    (m_SpawnAngleStop - m_SpawnAngleStart) * (static_cast<float>(step) / static_cast<float>(loop));
        }
        const float sinAngle = Math::Sin(angle);
        const float cosAngle = Math::Cos(angle);
        const Vector3 p(rx * cosAngle, ry * sinAngle, 0.0f);
        float scale = 1.0f;
        if (m_ScaleStartSpeedsByRadius)
        {
            // Compares distances in the plane of the ring; the height drawn below has no effect on
            // the speed.
            scale = SpeedScale(p.GetLength(), Vector3(m_RingRadiusXMax * cosAngle, m_RingRadiusYMax * sinAngle, 0.0f)
                                                  .GetLength());
        }

        particle.m_Position = position + InFrame(p, orientation);
        particle.m_Position.Normalize();
        const float height = random.RandomFloat(m_MinSpawnHeight, m_MaxSpawnHeight);
        // The height is added along the ring's normal after p is used, so it changes neither the
        // radial direction nor the tangent.
        particle.m_Position += orientation.GetRow(2) * height;
        particle.m_Position.Normalize();

        Vector3 radial = p.GetNormalized();
        if (radial == Vector3())
        {
            // With both radii 0 the particles leave along the ring's normal, out of its plane.
            radial = LOCAL_FORWARD;
        }
        const float speed = random.RandomFloat(m_ParticleMinStartLinearSpeed, m_ParticleMaxStartLinearSpeed);
        const Vector3 tangent = Vector3(-sinAngle, cosAngle, 0.0f).GetNormalized();
        // As for the sphere, only the radial speed is drawn; the normal and tangential speeds are
        // used in full. The scale applies to all three parts.
        const Vector3 localVelocity = radial * speed * scale +
                                      Vector3(0.0f, 0.0f, m_ParticleMaxStartSpeedRingNormal * scale) +
                                      tangent * m_ParticleMaxStartSpeedTangential * scale;
        particle.m_Velocity = InFrame(localVelocity, orientation);
        // When the setting is off, the particle keeps the emitter's orientation whatever way it
        // moves.
        particle.m_Orientation = m_SpawnDirectionIsParallelToPlane
                                     ? FacingAlong(particle.m_Velocity, InFrame(radial, orientation), orientation)
                                     : orientation;
    }

    void ParticleEmitter_Ring::CopyKindFrom(const ParticleEmitter& other)
    {
        // Unlike the sphere's copy, this one takes the spawn angles too.
        if (const ParticleEmitter_Ring* ring = SameKind<ParticleEmitter_Ring>(other))
        {
            m_RingRadiusXMin = ring->m_RingRadiusXMin;
            m_RingRadiusXMax = ring->m_RingRadiusXMax;
            m_RingRadiusYMin = ring->m_RingRadiusYMin;
            m_RingRadiusYMax = ring->m_RingRadiusYMax;
            m_ParticleMaxStartSpeedTangential = ring->m_ParticleMaxStartSpeedTangential;
            m_ParticleMaxStartSpeedRingNormal = ring->m_ParticleMaxStartSpeedRingNormal;
            m_ScaleStartSpeedsByRadius = ring->m_ScaleStartSpeedsByRadius;
            m_SpawnAngleStart = ring->m_SpawnAngleStart;
            m_SpawnAngleStop = ring->m_SpawnAngleStop;
            m_MinSpawnHeight = ring->m_MinSpawnHeight;
            m_MaxSpawnHeight = ring->m_MaxSpawnHeight;
            m_SpawnDirectionIsParallelToPlane = ring->m_SpawnDirectionIsParallelToPlane;
            m_IsSpawnAngleRandom = ring->m_IsSpawnAngleRandom;
            m_NonRandomSpawnLoopEmittedParticleCount = ring->m_NonRandomSpawnLoopEmittedParticleCount;
        }
    }

    // owner may be null for an emitter that is read only to be dropped. The base constructor just
    // stores the pointer and adds the emitter to no list, so the caller has to keep the result.
    // MeshSurface has an entry in the table but no maker.
    ParticleEmitter* ParticleEmitterKinds::Create(int kind, ParticleSimulationDefinition* owner)
    {
        return MakeOfKind(KINDS, kind, owner);
    }
}
