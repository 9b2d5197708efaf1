#include "Game/Entity/Support/BuffReferenceToEffect.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/Effect/AttachedEffect.h"

namespace Kvar
{
    BuffReferenceToEffect::~BuffReferenceToEffect()
    {
        Stop();
        Verify(attachedEffect == NULL);
    }

    void BuffReferenceToEffect::OnEffectReleased(EffectWithReference* effect)
    {
        if (attachedEffect != nullptr && static_cast<EffectWithReference*>(attachedEffect) == effect)
        {
            attachedEffect = nullptr;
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
        if (effect != nullptr)
        {
            effect->SetReference(this);
        }
    }

    void BuffReferenceToEffect::Stop()
    {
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
