/*
 * Keeps a holder's links to at most one attached effect and one beam. The Hold methods store an
 * effect and register this object with it through SetReference. A link ends from the effect's side
 * through OnEffectReleased, or from this side through Stop, which the destructor also runs.
 */
#include "Game/Entity/Support/BuffReferenceToEffect.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/BeamEffect.h"

namespace Kvar
{
    BuffReferenceToEffect::~BuffReferenceToEffect()
    {
        // Must come before the checks: it detaches both effects, so neither keeps a reference to a
        // destroyed holder.
        Stop();
        Verify(attachedEffect == NULL);
        Verify(beamEffect == NULL);
    }

    void BuffReferenceToEffect::OnEffectReleased(EffectWithReference* effect)
    {
        // Each slot is compared on its own, so the release of one effect leaves the other held,
        // and an effect in neither slot changes nothing.
        if (attachedEffect != nullptr && static_cast<EffectWithReference*>(attachedEffect) == effect)
        {
            attachedEffect = nullptr;
        }
        if (beamEffect != nullptr && static_cast<EffectWithReference*>(beamEffect) == effect)
        {
            beamEffect = nullptr;
        }
    }

    void BuffReferenceToEffect::HoldAttachedEffect(AttachedEffect* effect)
    {
        if (!VerifyText(attachedEffect == nullptr, u"buffEffectReference.attachedEffect == NULL"))
        {
            // The earlier effect would keep a holder that no longer points at it.
            attachedEffect->Detach(this);
        }
        attachedEffect = effect;
        // Null is accepted: it empties the slot and registers nothing.
        if (effect != nullptr)
        {
            effect->SetReference(this);
        }
    }

    void BuffReferenceToEffect::HoldBeamEffect(BeamEffect* effect)
    {
        if (!VerifyText(beamEffect == nullptr, u"buffEffectReference.beamEffect == NULL"))
        {
            beamEffect->Detach(this);
        }
        beamEffect = effect;
        if (effect != nullptr)
        {
            effect->SetReference(this);
        }
    }

    void BuffReferenceToEffect::Stop()
    {
        if (beamEffect != nullptr)
        {
            beamEffect->Detach(this);
            beamEffect = nullptr;
        }
        if (attachedEffect != nullptr)
        {
            attachedEffect->Stop();
            attachedEffect->Detach(this);
            attachedEffect = nullptr;
        }
    }

    void BuffReferenceToEffect::KeepAlive()
    {
        if (attachedEffect != nullptr && attachedEffect->NeedsToBeKeptAlive())
        {
            attachedEffect->KeepAlive();
        }
    }
}
