#pragma once
// The start of an effect. A new effect waits at the largest float until its
// pool gives it the caller's delay; the pool then counts the delay down by
// the frame time of every frame in which the effect has no parent, and in
// its render pass starts a top-level effect whose delay ran out (OnStart
// once, then started). The count goes on after the start, so minus the
// delay is the time since the start. An owner that stops an effect before
// its start keeps it from ever starting.

#include <limits>

namespace Kvar
{
    class EffectWithStartDelay
    {
    public:
        EffectWithStartDelay() = default;
        virtual ~EffectWithStartDelay() = default;
        EffectWithStartDelay(const EffectWithStartDelay&) = delete;
        EffectWithStartDelay& operator=(const EffectWithStartDelay&) = delete;

        virtual void OnStart() = 0;

        // A delay below 0 (or not a number) is reported and taken as 0, so
        // the effect still starts and ends.
        void SetStartDelay(float startDelay);
        // Neither started nor stopped, and the delay ran out.
        bool IsDueToStart() const { return !m_IsStarted && !m_IsStopped && m_StartDelay <= 0.0f; }

        float m_StartDelay = std::numeric_limits<float>::max();
        bool m_IsStarted = false;
        bool m_IsStopped = false;
    };
}
