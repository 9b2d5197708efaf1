/*
 * Holds the settings of the affector kinds and moves them through one templated key list per kind.
 * TransferKind hands its members to an IO object, and that object decides the direction: a writer
 * takes the values, a reader replaces them, and AffectorKeyTape does first one and then the other
 * to make a copy. CopyKindFrom runs the source's list into a tape, rewinds it and runs the
 * target's list over it. The tape matches values by position alone, so both runs must visit the
 * same keys in the same order. A member left out of TransferKind is not carried by a copy.
 */
#pragma once
// The kinds of particle affector and their keys: one class per kind, each
// listing the keys it stores after the base keys (ParticleAffector), once,
// for both directions. The kind table (ParticleAffectorKinds::Create) makes
// an affector of a kind; "Exposed_By_Controller" has a name but no class a
// file could be read into.

#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Game/Render/Particle/ParticleAffector.h"
#include "Game/Render/Particle/ParticleArchiveFields.h"
#include "Game/Render/Particle/ParticlePartOfKind.h"

namespace Kvar
{
    namespace Detail
    {
        // Carries a kind's keys from one affector to another through the
        // kind's own key list: recorded from the source, then played back
        // into the copy, so a kind's keys are still listed only once.
        class AffectorKeyTape
        {
        public:
            // Stays false even while playing, when the members are overwritten: field shapes that
            // branch on it would otherwise ask the tape for an archive, which it has not got.
            static constexpr bool IS_READING = false;
            // Counted in floats, not keys: a colour takes 4, a vector 3, a float or bool 1. The
            // longest list here, ColorOscillator, needs 1 + 4 + 1 + 4 + 1 = 11.
            static constexpr int CAPACITY = 32;

            // From the first recorded value on.
            void StartPlaying()
            {
                // Both steps are needed: without the flag the second run would record the target's
                // own values behind the source's, and without the rewind it would start reading
                // after the last recorded value.
                m_IsPlaying = true;
                m_Cursor = 0;
            }

            // The key is ignored here and in the methods below; only the order of the calls says
            // which value is which.
            void Float(const char16_t*, float& value) { Carry(&value, 1); }
            void Bool(const char16_t*, bool& value)
            {
                // The tape holds floats only, so a bool travels as 1 or 0. While recording,
                // carried comes back unchanged and value is assigned what it already held.
                float carried = value ? 1.0f : 0.0f;
                Carry(&carried, 1);
                value = carried != 0.0f;
            }
            // The type is written Kvar::Color because inside this class plain Color names this
            // method; the same goes for Vector3 below.
            void Color(const char16_t*, Kvar::Color& value)
            {
                float carried[4] = {value.r, value.g, value.b, value.a};
                Carry(carried, 4);
                value = Kvar::Color(carried[0], carried[1], carried[2], carried[3]);
            }
            void Vector3(const char16_t*, Kvar::Vector3& value)
            {
                float carried[3] = {value.x, value.y, value.z};
                Carry(carried, 3);
                value = Kvar::Vector3(carried[0], carried[1], carried[2]);
            }

        private:
            // Recording leaves the values as they are; playing overwrites them.
            void Carry(float* values, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    // Checked per float, so a list that outgrows the tape stops at the same place
                    // in both passes, and the target keeps its own values from there on.
                    if (!Verify(m_Cursor < CAPACITY))
                    {
                        return;
                    }
                    if (m_IsPlaying)
                    {
                        values[i] = m_Values[m_Cursor++];
                    }
                    else
                    {
                        m_Values[m_Cursor++] = values[i];
                    }
                }
            }

            float m_Values[CAPACITY] = {};
            // Index of the next float to record or play. For ColorOscillator, StartColor fills 1
            // to 4 and EndAlpha lands at 10.
            int m_Cursor = 0;
            bool m_IsPlaying = false;
        };
    }

    // The frame of every affector kind (ParticlePartOfKind); a copy carries
    // the kind's keys through the kind's own key list.
    template <class Kind, ParticleAffectorType::Enum KIND>
    class ParticleAffectorOfKind : public ParticlePartOfKind<ParticleAffector, Kind, KIND>
    {
    public:
        using ParticlePartOfKind<ParticleAffector, Kind, KIND>::ParticlePartOfKind;

    protected:
        // The cast to Kind is unchecked, so other must be of this same kind. Only the keys in
        // TransferKind are carried; the base keys are not touched here.
        void CopyKindFrom(const ParticleAffector& other) override
        {
            // A new tape for each copy, since one starts out recording at position 0 and has no
            // way back from playing to recording.
            Detail::AffectorKeyTape tape;
            // Recording only reads the source's members.
            const_cast<Kind&>(static_cast<const Kind&>(other)).TransferKind(tape);
            tape.StartPlaying();
            static_cast<Kind*>(this)->TransferKind(tape);
        }
    };

    inline constexpr Color PARTICLE_AFFECTOR_WHITE = Color(1.0f, 1.0f, 1.0f, 1.0f);

    // Blends the colour between the start and end values and back, one
    // transition period each way.
    class ParticleAffector_ColorOscillator final
        : public ParticleAffectorOfKind<ParticleAffector_ColorOscillator, ParticleAffectorType::ColorOscillator>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // Time for one way only: at the default of 1, going to the end colour and back takes 2.
        float m_TransitionPeriod = 1.0f;
        // Start and end have equal defaults, white with alpha 1, so a new affector has no colour
        // difference to blend until its keys are set.
        Color m_StartColor = PARTICLE_AFFECTOR_WHITE;
        // A value of its own, separate from the fourth component of m_StartColor, which the tape
        // carries as well.
        float m_StartAlpha = 1.0f;
        Color m_EndColor = PARTICLE_AFFECTOR_WHITE;
        float m_EndAlpha = 1.0f;

        // Instantiated for the tape as well as for files, so it can use only calls the tape
        // offers: Float, Bool, Color and Vector3. A key of another type needs a matching method on
        // the tape first.
        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"TransitionPeriod", m_TransitionPeriod);
            io.Color(u"StartColor", m_StartColor);
            io.Float(u"StartAlpha", m_StartAlpha);
            io.Color(u"EndColor", m_EndColor);
            io.Float(u"EndAlpha", m_EndAlpha);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    // The smallest key list of the kinds: a single float, so a copy uses one place on the tape.
    class ParticleAffector_Drag final : public ParticleAffectorOfKind<ParticleAffector_Drag, ParticleAffectorType::Drag>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        float m_DragCoefficient = 1.0f;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"DragCoefficient", m_DragCoefficient);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    class ParticleAffector_Fade final : public ParticleAffectorOfKind<ParticleAffector_Fade, ParticleAffectorType::Fade>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // By default only the fade-out is switched on; both times start at 1 whatever the flags
        // say.
        bool m_DoFadeOut = true;
        float m_FadeOutTime = 1.0f;
        bool m_DoFadeIn = false;
        float m_FadeInTime = 1.0f;

        // The times are transferred even when their flag is off, so a copy or a rewritten file
        // keeps a time that is not in use, and the number of keys never depends on the values.
        template <class IO>
        void TransferKind(IO& io)
        {
            io.Bool(u"DoFadeOut", m_DoFadeOut);
            io.Float(u"FadeOutTime", m_FadeOutTime);
            io.Bool(u"DoFadeIn", m_DoFadeIn);
            io.Float(u"FadeInTime", m_FadeInTime);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    class ParticleAffector_Jitter final
        : public ParticleAffectorOfKind<ParticleAffector_Jitter, ParticleAffectorType::Jitter>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // Starts at 0, unlike the linear force kinds, whose forces start at 1: a new jitter
        // affector has no force until one is set.
        float m_JitterForce = 0.0f;
        // One random direction per step for all particles, not one each.
        bool m_UseCommonForce = false;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"JitterForce", m_JitterForce);
            io.Bool(u"UseCommonForce", m_UseCommonForce);
        }

        // Receives the whole particle list rather than one particle, which is what lets
        // m_UseCommonForce share a single direction across a step.
        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    class ParticleAffector_KillParticlesNearPoint final
        : public ParticleAffectorOfKind<ParticleAffector_KillParticlesNearPoint,
                                        ParticleAffectorType::KillParticlesNearPoint>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // No initialiser here, so the starting point is whatever Vector3's default constructor
        // gives.
        Vector3 m_Point;
        float m_Distance = 1.0f;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Vector3(u"Point", m_Point);
            io.Float(u"Distance", m_Distance);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    class ParticleAffector_LinearBoundedInflate final
        : public ParticleAffectorOfKind<ParticleAffector_LinearBoundedInflate,
                                        ParticleAffectorType::LinearBoundedInflate>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // The four bounds start at 0, so minimum and maximum coincide until they are set.
        float m_MinWidth = 0.0f;
        float m_MaxWidth = 0.0f;
        float m_MinHeight = 0.0f;
        float m_MaxHeight = 0.0f;

        // Passes the bounds through as they stand; it does not put a minimum and maximum in order.
        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"MinWidth", m_MinWidth);
            io.Float(u"MaxWidth", m_MaxWidth);
            io.Float(u"MinHeight", m_MinHeight);
            io.Float(u"MaxHeight", m_MaxHeight);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    class ParticleAffector_LinearForceInDirection final
        : public ParticleAffectorOfKind<ParticleAffector_LinearForceInDirection,
                                        ParticleAffectorType::LinearForceInDirection>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // Equal defaults make the range a single value, 1, until the two are set apart.
        float m_MinForce = 1.0f;
        float m_MaxForce = 1.0f;
        // Not normalised: its length scales the force.
        Vector3 m_Direction = Vector3(1.0f, 0.0f, 0.0f);

        // The direction goes through without being normalised, so its length survives files and
        // copies: (0, 2, 0) stays twice as strong as (0, 1, 0).
        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"MinForce", m_MinForce);
            io.Float(u"MaxForce", m_MaxForce);
            io.Vector3(u"Direction", m_Direction);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    // Has the same shape as LinearForceInDirection, two floats and a vector, but the vector is
    // stored under the key "Point" and gets no explicit default.
    class ParticleAffector_LinearForceToPoint final
        : public ParticleAffectorOfKind<ParticleAffector_LinearForceToPoint, ParticleAffectorType::LinearForceToPoint>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        float m_MinForce = 1.0f;
        float m_MaxForce = 1.0f;
        Vector3 m_Point;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"MinForce", m_MinForce);
            io.Float(u"MaxForce", m_MaxForce);
            io.Vector3(u"Point", m_Point);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    class ParticleAffector_LinearInflate final
        : public ParticleAffectorOfKind<ParticleAffector_LinearInflate, ParticleAffectorType::LinearInflate>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // Width and height have separate rates, so equal values are needed to treat both alike.
        float m_WidthInflateRate = 1.0f;
        float m_HeightInflateRate = 1.0f;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"WidthInflateRate", m_WidthInflateRate);
            io.Float(u"HeightInflateRate", m_HeightInflateRate);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    class ParticleAffector_RotateAboutAxis final
        : public ParticleAffectorOfKind<ParticleAffector_RotateAboutAxis, ParticleAffectorType::RotateAboutAxis>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        float m_AngularVelocity = 1.0f;
        float m_Radius = 1.0f;
        // The default is a unit vector along x; a value read from a file is taken over without
        // being normalised here.
        Vector3 m_AxisOfRotation = Vector3(1.0f, 0.0f, 0.0f);
        Vector3 m_AxisOrigin;

        // Two vectors follow each other, so swapping their lines would still compile and copy
        // correctly, yet it would change the order in which files are written and read.
        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"AngularVelocity", m_AngularVelocity);
            io.Float(u"Radius", m_Radius);
            io.Vector3(u"AxisOfRotation", m_AxisOfRotation);
            io.Vector3(u"AxisOrigin", m_AxisOrigin);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    // Grows the size from the begin to the end values and back, one
    // transition period each way.
    class ParticleAffector_SizeOscillator final
        : public ParticleAffectorOfKind<ParticleAffector_SizeOscillator, ParticleAffectorType::SizeOscillator>
    {
    public:
        using ParticleAffectorOfKind::ParticleAffectorOfKind;

        // As with the colour oscillator, this covers one way: at the default of 1 a full cycle
        // takes 2.
        float m_TransitionPeriod = 1.0f;
        float m_BeginSizeX = 1.0f;
        float m_BeginSizeY = 1.0f;
        // Differs from the begin size by default, so a new affector already swings between 1 and
        // 3.
        float m_EndSizeX = 3.0f;
        float m_EndSizeY = 3.0f;

        template <class IO>
        void TransferKind(IO& io)
        {
            io.Float(u"TransitionPeriod", m_TransitionPeriod);
            io.Float(u"BeginSizeX", m_BeginSizeX);
            io.Float(u"BeginSizeY", m_BeginSizeY);
            io.Float(u"EndSizeX", m_EndSizeX);
            io.Float(u"EndSizeY", m_EndSizeY);
        }

        void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                   const ParticleSimulationController* controller) override;
    };

    namespace ParticleAffectorKinds
    {
        // A new affector of the kind, or NULL for a kind that has no class
        // ("Exposed_By_Controller", -1, anything out of range), silently:
        // callers report in their own terms.
        ParticleAffector* Create(int kind, ParticleSimulationDefinition* owner);

        // The list of affectors in a particle file.
        inline constexpr ParticleKindList<ParticleAffector> LIST = {u"NumAffectors", u"AffectorType",
                                                                    u"AffectorContents", &Create};
    }
}
