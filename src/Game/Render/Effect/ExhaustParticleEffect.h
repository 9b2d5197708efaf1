#pragma once
// The engine exhaust of a ship: one kept-alive attached effect per exhaust
// point of its mesh, in g_AttachedExhaustEffectSystem. The ship holds it by
// value, sets it up with its definition's shared point list and calls
// Update every frame: missing effects are spawned (when the culling test
// lets them), every effect is renewed, and the ship's speed decides the
// emission: none while it stands still, unlimited near the camera, one
// particle per emitter group far from it.
//
// It holds pointers to effects it does not own: each effect tells it when it
// goes (OnEffectReleased empties the slot), and Teardown (also run by the
// destructor) stops the effects and detaches from them, so none keeps a
// pointer back to a holder that is gone.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/Effect/ReferenceToEffect.h"

namespace Kvar
{
    class AttachedEffect;
    class Entity;
    class ParticleSimulationDefinitionRef;
    struct ExhaustParticleEffectMeshDefData;

    class ExhaustParticleEffect final : public ReferenceToEffect
    {
    public:
        static constexpr int MAX_SLOTS = 10;
        // Faster than this (units per second) the ship counts as moving.
        static constexpr float MOVING_SPEED = 1.0f;
        // Farther from the camera than this many of its radii, a moving
        // ship's exhaust is limited.
        static constexpr float FAR_RADIUS_FACTOR = 50.0f;

        explicit ExhaustParticleEffect(Entity* owner);
        ~ExhaustParticleEffect() override;
        ExhaustParticleEffect(const ExhaustParticleEffect&) = delete;
        ExhaustParticleEffect& operator=(const ExhaustParticleEffect&) = delete;

        void Setup(ExhaustParticleEffectMeshDefData* sharedData, const ParticleSimulationDefinitionRef* definition);
        void Teardown();
        void Update(CameraID::Enum cameraID);
        void SetColor(const Color& color);
        const Color& GetColor() const { return m_Color; }
        void StopEffects();
        void OnEffectReleased(EffectWithReference* effect) override;

        int GetSlotCount() const { return m_Slots.Size(); }
        // NULL for an empty slot.
        AttachedEffect* GetSlot(int index) const { return m_Slots[index]; }

    private:
        void SpawnMissingEffects();

        Entity* m_pOwner;
        const ParticleSimulationDefinitionRef* m_pDefinition = nullptr;
        ExhaustParticleEffectMeshDefData* m_pMeshDefData = nullptr;
        FixedVector<AttachedEffect*, MAX_SLOTS> m_Slots;
        Color m_Color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    };
}
