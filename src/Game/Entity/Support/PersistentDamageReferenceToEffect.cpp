/*
 * Keeps a list of playing effects for each damage definition, oldest at index 0, and one running
 * total over all the lists. Hold adds an effect and registers this object as its reference; the
 * effect leaves through StopOldest, Clear or OnEffectReleased, and each removal lowers the total
 * by one. That total must match the lists, because Clear and the destructor go by it to decide
 * whether there is anything to do.
 */
#include "Game/Entity/Support/PersistentDamageReferenceToEffect.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/Effect/AttachedEffect.h"

namespace Kvar
{
    namespace
    {
        // Callers take the effect out of its list before this runs. If stopping or detaching led
        // back into OnEffectReleased, the search there would find nothing and the total would not
        // drop twice.
        void StopAndLetGo(AttachedEffect* effect, ReferenceToEffect* holder)
        {
            effect->Stop();
            effect->Detach(holder);
        }
    }

    PersistentDamageReferenceToEffect::~PersistentDamageReferenceToEffect()
    {
        if (m_numHeld == 0)
        {
            return;
        }
        for (int i = 0; i < MAX_NUM_DEFINITIONS; ++i)
        {
            VerifyText(m_effectsPerDef[i].Size() == 0, u"m_effectsPerDef.At(i).Size() == 0");
        }
        // The effects outlive this holder in their pool: they must not tell it.
        Clear();
    }

    void PersistentDamageReferenceToEffect::OnEffectReleased(EffectWithReference* effect)
    {
        for (int i = 0; i < MAX_NUM_DEFINITIONS; ++i)
        {
            EffectVector& effects = m_effectsPerDef[i];
            for (int k = 0; k < effects.Size(); ++k)
            {
                if (static_cast<EffectWithReference*>(effects[k]) == effect)
                {
                    effects.RemoveAt(effects.Begin() + k);
                    --m_numHeld;
                    return;
                }
            }
        }
    }

    void PersistentDamageReferenceToEffect::Hold(int definitionIndex, AttachedEffect* effect)
    {
        if (effect == nullptr)
        {
            return;
        }
        // The index is tested first, so the second test never looks outside the array.
        if (!Verify(definitionIndex >= 0 && definitionIndex < MAX_NUM_DEFINITIONS) ||
            !Verify(!m_effectsPerDef[definitionIndex].IsFull()))
        {
            effect->Stop();
            return;
        }
        m_effectsPerDef[definitionIndex].Add(effect);
        ++m_numHeld;
        effect->SetReference(this);
    }

    void PersistentDamageReferenceToEffect::StopOldest(int definitionIndex)
    {
        if (GetNumEffects(definitionIndex) == 0)
        {
            return;
        }
        EffectVector& effects = m_effectsPerDef[definitionIndex];
        AttachedEffect* oldest = effects[0];
        effects.RemoveAt(effects.Begin());
        --m_numHeld;
        StopAndLetGo(oldest, this);
    }

    void PersistentDamageReferenceToEffect::KeepAlive()
    {
        for (int i = 0; i < MAX_NUM_DEFINITIONS; ++i)
        {
            for (AttachedEffect* effect : m_effectsPerDef[i])
            {
                effect->KeepAlive();
            }
        }
    }

    void PersistentDamageReferenceToEffect::Clear()
    {
        // The loop ends once the total reaches 0: with three effects, all under definition 1, the
        // lists from 2 on are not looked at.
        for (int i = 0; i < MAX_NUM_DEFINITIONS && m_numHeld != 0; ++i)
        {
            EffectVector& effects = m_effectsPerDef[i];
            while (!effects.IsEmpty())
            {
                // Taking the last effect leaves the others at their places, and the order of
                // stopping does not matter when all of them go.
                AttachedEffect* effect = effects[effects.Size() - 1];
                effects.RemoveAt(effects.End() - 1);
                --m_numHeld;
                StopAndLetGo(effect, this);
            }
        }
    }

    int PersistentDamageReferenceToEffect::GetNumEffects(int definitionIndex) const
    {
        return definitionIndex >= 0 && definitionIndex < MAX_NUM_DEFINITIONS ? m_effectsPerDef[definitionIndex].Size()
                                                                             : 0;
    }

    bool PersistentDamageReferenceToEffect::IsEmpty() const { return m_numHeld == 0; }
}
