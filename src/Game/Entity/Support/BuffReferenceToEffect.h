#pragma once
// The persistent effects a buff (or an ability's action) shows until it
// ends: the attached effect that a persistent action effect started. The
// effect system clears the pointer when the effect goes by itself; Stop
// winds the effect down and lets go of it. Never saved: a loaded buff shows
// no persistent effect until an action starts one again.

#include "Game/Render/Effect/ReferenceToEffect.h"

namespace Kvar
{
    class AttachedEffect;
    class BeamEffect;

    class BuffReferenceToEffect final : public ReferenceToEffect
    {
    public:
        BuffReferenceToEffect() = default;
        // Stops what it still holds.
        ~BuffReferenceToEffect() override;
        BuffReferenceToEffect(const BuffReferenceToEffect&) = delete;
        BuffReferenceToEffect& operator=(const BuffReferenceToEffect&) = delete;

        void OnEffectReleased(EffectWithReference* effect) override;
        // A new persistent effect; one already held is reported and let go of.
        void HoldAttachedEffect(AttachedEffect* effect);
        void Stop();
        // Renews a held effect that needs its holder to keep it alive.
        void KeepAlive();
        // The persistent beam of a travelling or beam action; it lasts the
        // buff's time and ends by itself, so Stop only lets go of it.
        void HoldBeamEffect(BeamEffect* effect);

        AttachedEffect* attachedEffect = nullptr;
        BeamEffect* beamEffect = nullptr;
    };
}
