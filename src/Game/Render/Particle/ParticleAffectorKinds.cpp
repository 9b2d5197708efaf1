/*
 * Applies each kind of affector to one group's particles and makes affectors by kind. Forces add
 * to the acceleration sum, so several can combine, while the oscillators, the fade and the bounded
 * inflate overwrite colour or size, so the last one applied wins. The oscillators and the fade
 * work from the particle's age and keep no state of their own for it. Killing only marks a
 * particle, which keeps the list unchanged while it is being walked.
 */
#include "Game/Render/Particle/ParticleAffectorKinds.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Space/GalaxyBasis.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        using AffectorKind = ParticleKindMaker<ParticleAffector, ParticleAffectorType::Enum>;

        // By kind value; no maker where the kind has no class.
        constexpr AffectorKind KINDS[ParticleAffectorType::EnumSize] = {
            AffectorKind::Of<ParticleAffector_ColorOscillator>(),
            AffectorKind::Of<ParticleAffector_Drag>(),
            AffectorKind::Of<ParticleAffector_Fade>(),
            AffectorKind::Of<ParticleAffector_Jitter>(),
            AffectorKind::Of<ParticleAffector_KillParticlesNearPoint>(),
            AffectorKind::Of<ParticleAffector_LinearBoundedInflate>(),
            AffectorKind::Of<ParticleAffector_LinearForceInDirection>(),
            AffectorKind::Of<ParticleAffector_LinearForceToPoint>(),
            AffectorKind::Of<ParticleAffector_LinearInflate>(),
            AffectorKind::Of<ParticleAffector_RotateAboutAxis>(),
            AffectorKind::Of<ParticleAffector_SizeOscillator>(),
            {ParticleAffectorType::Exposed_By_Controller, nullptr},
        };

        // The table is read by kind value, so an entry out of place would make the wrong class.
        // This stops the build instead.
        static_assert(IsInKindOrder(KINDS));

        // The alpha that scales every alpha the colour and fade affectors set.
        float StartAlpha(const Particle& particle)
        {
            // A particle without an emitter counts as fully opaque at the start, which leaves the
            // affector's own alpha unscaled.
            return particle.m_pEmitter != nullptr ? particle.m_pEmitter->m_ParticleStartColor.a : 1.0f;
        }

        float Interpolant(const ParticleSimulationController* controller)
        {
            return controller != nullptr ? controller->GetInterpolant() : 1.0f;
        }

        // Takes the vector by value because Transform changes it in place, and the callers pass
        // stored settings that must stay as they are. Only a rotation is applied, no offset.
        Vector3 InFrame(Vector3 v, const Matrix33& m)
        {
            v.Transform(m);
            return v;
        }

        // Where the particle is within its current transition period of an
        // oscillator: the fraction f, and whether it runs back (odd periods).
        struct Oscillation
        {
            float fraction;
            bool isReturning;
        };

        // Splits the age into whole periods and a remainder. With a period of 2, an age of 3 gives
        // x = 1.5, so k is 1, the fraction 0.5 and the run goes back; an age of 5 gives x = 2.5,
        // so k is 2 and the same fraction runs forward. The period must not be 0, which the
        // callers check first.
        Oscillation Oscillate(float age, float period)
        {
            const float x = age / period;
            const float k = std::floor(x);
            return {x - k, std::fmod(k, 2.0f) != 0.0f};
        }

        constexpr const char16_t* TRANSITION_PERIOD_CHECK = u"m_TransitionPeriod > MathConst::ZeroWithErrorTolerance()";
    }

    void ParticleAffector_ColorOscillator::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt,
                                                 float time, const ParticleSimulationController* controller)
    {
        (void)basis, (void)dt, (void)time, (void)controller;
        if (!CheckSettingOnce(m_TransitionPeriod > MathConst::ZeroWithErrorTolerance(), TRANSITION_PERIOD_CHECK))
        {
            return;
        }
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            const Oscillation o = Oscillate(particle->m_Age, m_TransitionPeriod);
            // Swapping the ends on odd periods makes the colour travel back the way it came, with
            // no jump where one period meets the next.
            const Color& from = o.isReturning ? m_EndColor : m_StartColor;
            const Color& to = o.isReturning ? m_StartColor : m_EndColor;
            const float fromAlpha = o.isReturning ? m_EndAlpha : m_StartAlpha;
            const float toAlpha = o.isReturning ? m_StartAlpha : m_EndAlpha;
            particle->m_Color = Color::Lerp(from, to, o.fraction);
            // Replaces the alpha that Lerp produced, since alpha has its own two settings. From 1
            // to 0 at a fraction of 0.25, with an emitter start alpha of 0.8, the result is 0.75 x
            // 0.8 = 0.6.
            particle->m_Color.a = (fromAlpha + (toAlpha - fromAlpha) * o.fraction) * StartAlpha(*particle);
        }
    }

    void ParticleAffector_Drag::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                                      const ParticleSimulationController* controller)
    {
        (void)basis, (void)time, (void)controller;
        // Written as a negated test so that a coefficient that is not a number is turned away
        // along with 0 and negative ones.
        if (!(m_DragCoefficient > 0.0f))
        {
            return;
        }
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            const float speedSquared = particle->m_Velocity.GetLengthSquared();
            // Very slow particles get no drag, which also keeps the division by speed below away
            // from 0.
            if (speedSquared > 0.001f)
            {
                const float speed = std::sqrt(speedSquared);
                // Drag grows with the square of the speed and points against the velocity. A
                // coefficient of 0.5, a speed of 4, a dt of 0.1 and a mass of 2 add 0.5 x 16 x 0.1
                // / 2 = 0.4 to the sum.
                particle->m_LinearAcceleration +=
                    -(m_DragCoefficient * speedSquared * dt) * (particle->m_Velocity / speed) / particle->m_Mass;
            }
        }
    }

    void ParticleAffector_Fade::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                                      const ParticleSimulationController* controller)
    {
        (void)basis, (void)dt, (void)time, (void)controller;
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            const float alpha = StartAlpha(*particle);
            const float age = particle->m_Age;
            // Outside the two fade windows the alpha is not written, so whatever an earlier
            // affector set remains.
            if (m_DoFadeIn && m_FadeInTime > 0.0f && age <= m_FadeInTime)
            {
                particle->m_Color.a = alpha * Math::Min(age / m_FadeInTime, 1.0f);
            }
            const float remaining = particle->m_LifeTime - age;
            // Comes after the fade-in and overwrites it, so where the windows overlap in a short
            // life the fade-out decides. With a life of 4 and a fade-out time of 1, an age of 3.5
            // leaves 0.5 and gives half the start alpha.
            if (m_DoFadeOut && m_FadeOutTime >= 0.0f && remaining <= m_FadeOutTime)
            {
                // A fade-out time of 0 has faded out completely at the end of life
                // (0 / 0 would give no alpha at all).
                particle->m_Color.a =
                    m_FadeOutTime > 0.0f ? alpha * Math::Min(remaining / m_FadeOutTime, 1.0f) : 0.0f;
            }
        }
    }

    void ParticleAffector_Jitter::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                                        const ParticleSimulationController* controller)
    {
        (void)basis, (void)time, (void)controller;
        RandomStream& random = g_Core.GetRandomStream();
        Vector3 direction;
        // A common force draws one direction for the whole call, so the group is pushed as one.
        // Otherwise each affected particle draws its own, and skipped particles take nothing from
        // the shared random stream.
        if (m_UseCommonForce)
        {
            direction.RandomDirection(random);
        }
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            if (!m_UseCommonForce)
            {
                direction.RandomDirection(random);
            }
            particle->m_LinearAcceleration += direction * m_JitterForce * dt / particle->m_Mass;
            // Reports a sum that is not finite but leaves it in place; Particle::Update then
            // refuses the step.
            Verify(Math::IsFinite(particle->m_LinearAcceleration.GetLengthSquared()));
        }
    }

    void ParticleAffector_KillParticlesNearPoint::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt,
                                                        float time, const ParticleSimulationController* controller)
    {
        (void)dt, (void)time, (void)controller;
        // The point becomes an offset from the basis position, turned into the same axes as the
        // vector that GetVectorTo gives, so the two can be subtracted.
        const Vector3 point = m_AffectAttachedParticles ? m_Point : InFrame(m_Point, basis.m_Orientation);
        const float distanceSquared = m_Distance * m_Distance;
        for (Particle* particle : particles)
        {
            // Compares squares to avoid a root for each particle. The test is strict, so a
            // distance of 0 kills nothing.
            if (IsParticleAffected(*particle) &&
                (point - basis.m_Position.GetVectorTo(particle->m_Position)).GetLengthSquared() < distanceSquared)
            {
                particle->m_IsKilled = true;
            }
        }
    }

    void ParticleAffector_LinearBoundedInflate::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt,
                                                      float time, const ParticleSimulationController* controller)
    {
        (void)basis, (void)dt, (void)time;
        // The size follows the controller alone, not the particle's age or earlier size. A range
        // of 2 to 6 at an interpolant of 0.25 gives 3, and without a controller the maximum
        // applies.
        const float width = m_MinWidth + (m_MaxWidth - m_MinWidth) * Interpolant(controller);
        const float height = m_MinHeight + (m_MaxHeight - m_MinHeight) * Interpolant(controller);
        for (Particle* particle : particles)
        {
            if (IsParticleAffected(*particle))
            {
                particle->m_Width = width;
                particle->m_Height = height;
            }
        }
    }

    void ParticleAffector_LinearForceInDirection::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt,
                                                        float time, const ParticleSimulationController* controller)
    {
        (void)time;
        // The direction is not normalised here, so its length scales the force. It is worked out
        // once, as it is the same for the whole group.
        const Vector3 direction =
            m_AffectAttachedParticles ? m_Direction : InFrame(m_Direction, basis.m_Orientation);
        const float force = m_MinForce + (m_MaxForce - m_MinForce) * Interpolant(controller);
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            // Dividing by the mass makes heavier particles respond less: a force of 10 along a
            // unit direction, a dt of 0.1 and a mass of 2 add 0.5.
            particle->m_LinearAcceleration += direction * force * dt / particle->m_Mass;
            Verify(particle->m_LinearAcceleration.GetLength() < 10000000.f);
        }
    }

    void ParticleAffector_LinearForceToPoint::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt,
                                                    float time, const ParticleSimulationController* controller)
    {
        (void)time;
        const float force = m_MinForce + (m_MaxForce - m_MinForce) * Interpolant(controller);
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            // Normalising drops the distance, so the pull is equally strong near and far. A
            // negative force pushes away from the point.
            const Vector3 toPoint =
                (m_Point - basis.m_Position.GetVectorTo(particle->m_Position)).GetNormalized();
            particle->m_LinearAcceleration += toPoint * force * dt / particle->m_Mass;
        }
    }

    void ParticleAffector_LinearInflate::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                                               const ParticleSimulationController* controller)
    {
        (void)basis, (void)time, (void)controller;
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            // Grows from the current size, so the effect builds up over the steps. The floor
            // matters for negative rates: a width of 1 at a rate of -4 and a dt of 0.5 would reach
            // -1 and is held at 0.
            particle->m_Width = Math::Max(particle->m_Width + m_WidthInflateRate * dt, 0.0f);
            particle->m_Height = Math::Max(particle->m_Height + m_HeightInflateRate * dt, 0.0f);
        }
    }

    void ParticleAffector_RotateAboutAxis::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt,
                                                 float time, const ParticleSimulationController* controller)
    {
        (void)dt, (void)time, (void)controller;
        // The radius divides the inward term below, so it has to be above 0.
        if (!(m_Radius > 0.0f))
        {
            return;
        }
        // An axis too short to normalise has nothing to turn about.
        const Vector3 axis = m_AxisOfRotation.GetNormalized();
        if (!CheckSettingOnce(axis != Vector3(), u"m_AxisOfRotation.GetLength() > MathConst::ZeroWithErrorTolerance()"))
        {
            return;
        }
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            const Vector3 r = m_AxisOrigin - basis.m_Position.GetVectorTo(particle->m_Position);
            // Taking away the part along the axis leaves the shortest vector from the particle to
            // the axis, whose length is its distance from it.
            const Vector3 radial = r - r.ProjectOnto(axis);
            const float d = radial.GetLength();
            // On the axis there is no inward direction, and dividing by the distance would fail.
            if (d < 0.01f)
            {
                continue;
            }
            const Vector3 inward = radial / d;
            // Both inputs are unit length and at right angles, so the tangent is unit length too
            // and needs no normalising.
            const Vector3 tangent = Vector3::Cross(-inward, axis);
            // Particles further out move faster, so the group turns like a solid body: an angular
            // velocity of 2 at a distance of 3 gives 6, and with a radius of 3 an inward term of
            // 36 / 3 = 12.
            const float speed = m_AngularVelocity * d;
            // Holds the sum left by the affectors before this one. Its tangential and inward parts
            // are subtracted below and so replaced, while the part along the axis survives;
            // affectors applied later still add on top. The order of affectors therefore changes
            // the result.
            const Vector3 acceleration = particle->m_LinearAcceleration;
            particle->m_LinearAcceleration +=
                (tangent * speed - particle->m_Velocity.ProjectOnto(tangent) - acceleration.ProjectOnto(tangent)) +
                (inward * (speed * speed / m_Radius) - acceleration.ProjectOnto(inward));
            Verify(Math::IsFinite(particle->m_LinearAcceleration.GetLengthSquared()));
        }
    }

    void ParticleAffector_SizeOscillator::Apply(ParticleList& particles, const GalaxyBasis& basis, float dt,
                                                float time, const ParticleSimulationController* controller)
    {
        (void)basis, (void)dt, (void)time, (void)controller;
        // Oscillate divides by the period, so the check has to come before the loop.
        if (!CheckSettingOnce(m_TransitionPeriod > MathConst::ZeroWithErrorTolerance(), TRANSITION_PERIOD_CHECK))
        {
            return;
        }
        for (Particle* particle : particles)
        {
            if (!IsParticleAffected(*particle))
            {
                continue;
            }
            const Oscillation o = Oscillate(particle->m_Age, m_TransitionPeriod);
            // The ends swap on odd periods as for the colours. Going from 1 to 3 with a period of
            // 2, a particle is 2 wide at age 1, 3 at age 2 and 2 again at age 3.
            const float fromX = o.isReturning ? m_EndSizeX : m_BeginSizeX;
            const float toX = o.isReturning ? m_BeginSizeX : m_EndSizeX;
            const float fromY = o.isReturning ? m_EndSizeY : m_BeginSizeY;
            const float toY = o.isReturning ? m_BeginSizeY : m_EndSizeY;
            particle->m_Width = fromX + (toX - fromX) * o.fraction;
            particle->m_Height = fromY + (toY - fromY) * o.fraction;
        }
    }

    ParticleAffector* ParticleAffectorKinds::Create(int kind, ParticleSimulationDefinition* owner)
    {
        // The kind supplied by controllers has no maker in the table, so no affector of that kind
        // can be made here.
        return MakeOfKind(KINDS, kind, owner);
    }
}
