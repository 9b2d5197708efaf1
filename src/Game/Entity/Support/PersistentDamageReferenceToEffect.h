#pragma once
// The smoke and fire effects a damaged hull shows, held per persistent
// effect definition, oldest first. The effects live in their pool; this
// holder only points at them, is told when the pool destroys one, and must
// be empty when it goes (its entity's damage part clears it first). Never
// saved: a loaded unit shows new effects as it is hit again.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Render/Effect/ReferenceToEffect.h"

namespace Kvar
{
    class AttachedEffect;

    class PersistentDamageReferenceToEffect final : public ReferenceToEffect
    {
    public:
        static constexpr int MAX_NUM_DEFINITIONS = 6;
        static constexpr int MAX_EFFECTS_PER_DEFINITION = 10;
        // New effects stop one short of the vector's room.
        static constexpr int MAX_SPAWNED_PER_DEFINITION = 9;
        using EffectVector = FixedVector<AttachedEffect*, MAX_EFFECTS_PER_DEFINITION>;

        PersistentDamageReferenceToEffect() = default;
        // Reports effects still held and lets go of them.
        ~PersistentDamageReferenceToEffect() override;
        PersistentDamageReferenceToEffect(const PersistentDamageReferenceToEffect&) = delete;
        PersistentDamageReferenceToEffect& operator=(const PersistentDamageReferenceToEffect&) = delete;

        // Drops the effect from the first definition holding it.
        void OnEffectReleased(EffectWithReference* effect) override;

        // Appends a new effect of a definition and becomes its back reference.
        // A full vector or a bad index is reported; the effect is then
        // stopped, so nothing keeps playing without a holder.
        void Hold(int definitionIndex, AttachedEffect* effect);
        // Winds down the oldest effect of a definition and lets go of it.
        void StopOldest(int definitionIndex);
        // Renews every held effect (they are kept alive by their holder).
        void KeepAlive();
        // Winds every effect down at once and lets go of it.
        void Clear();

        // 0 for an index outside the definitions.
        int GetNumEffects(int definitionIndex) const;
        bool IsEmpty() const;

    private:
        // The effects held under every definition together. Most units never
        // show damage effects: with none held, clearing and destroying the
        // holder read this count alone, not the six vectors' lines.
        int m_numHeld = 0;
        FixedArray<EffectVector, MAX_NUM_DEFINITIONS> m_effectsPerDef;
    };
}
