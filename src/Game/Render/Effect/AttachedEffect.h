#pragma once
// A particle effect fixed to a point of an entity, with an optional sound:
// muzzle flashes, hits, critical hits, persistent damage, buffs, exhaust and
// explosion fragments. It lives in one of the seven attached-effect pools,
// chosen by the caller, and is released with its entity.
//
// One-shot: at its start it plays its particle simulation and its sound
// once, and it ends when the simulation is gone (ended, refused or never
// made). Kept alive: its start plays only the sound; the owner renews the
// simulation every frame (KeepAlive) and ends the effect with Stop. A 3-D
// sound of a kept-alive effect loops at the entity and is handed to the
// sound system to fade out when the effect goes.

#include "Engine/Sound/Sound.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectChild.h"
#include "Game/Render/Effect/EffectParticleSimulation.h"
#include "Game/Render/Effect/EffectWithReference.h"
#include "Game/Render/Effect/EffectWithStartDelay.h"

namespace Kvar
{
    class EffectParent;
    class Entity;

    class AttachedEffect final : public EffectWithStartDelay, public EffectChild, public EffectWithReference
    {
    public:
        using SpawnInfo = AttachedEffectSpawnInfo;

        AttachedEffect() = default;
        ~AttachedEffect() override;

        // The always-create flag, or the examined mark on the entity.
        static bool IsAcceptedByCulling(const SpawnInfo& spawnInfo);

        // By the pool: the delay, the parent (may be NULL), the record.
        void Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay);
        void OnStart() override;
        void Update(float dt);
        bool IsFinished() const;
        void Render() {}
        bool RefersTo(const Entity& entity) const { return m_SpawnInfo.entity == &entity; }

        // Only once started: renews the simulation (starting one when none
        // runs) and the looping sound.
        void KeepAlive();
        void Stop();
        bool NeedsToBeKeptAlive() const { return m_SpawnInfo.keptAlive == 1; }

        const SpawnInfo& GetSpawnInfo() const { return m_SpawnInfo; }
        EffectParticleSimulation& GetSimulation() { return m_Simulation; }
        const EffectParticleSimulation& GetSimulation() const { return m_Simulation; }
        const Sound3D& GetLoopingSound() const { return m_LoopingSound; }

    private:
        SpawnInfo m_SpawnInfo;
        EffectParticleSimulation m_Simulation;
        Sound3D m_LoopingSound;
    };
}
