#pragma once
// A projectile: a particle simulation that travels from a point on its start
// entity to a fixed target position in a straight line at constant speed.
// Created only where a camera's latest pass saw entity A or B; started, it
// asks the installed EffectSimulationFactory for its simulation, and its
// controller places the simulation each step. It finishes on the target (or
// at once without a simulation) and is released in the next render pass,
// which lets its hit effects (its children) start.
//
// A path that starts on its target has no direction: it keeps the record's
// orientation and finishes in its first step.

#include "Game/Render/Effect/EffectChild.h"
#include "Game/Render/Effect/EffectParent.h"
#include "Game/Render/Effect/EffectWithReference.h"
#include "Game/Render/Effect/EffectWithStartDelay.h"
#include "Game/Render/Effect/LinearPathEffectSpawnInfo.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class LinearPathEffect final : public EffectWithStartDelay,
                                   public EffectChild,
                                   public EffectParent,
                                   public EffectWithReference
    {
    public:
        using SpawnInfo = LinearPathEffectSpawnInfo;

        class Controller final : public ParticleSimulationController
        {
        public:
            explicit Controller(LinearPathEffect& owner) : m_Owner(owner) {}

            bool GetBasis(GalaxyBasis& basis) override;
            Entity* GetRenderEntity() const override { return m_Owner.m_SpawnInfo.entityA; }
            void Update(float dt);

            GalaxyBasis m_Basis;
            bool m_IsInitialized = false;
            bool m_IsFinished = false;

        private:
            LinearPathEffect& m_Owner;
        };

        LinearPathEffect() : m_Controller(*this) {}
        ~LinearPathEffect() override;

        // The visible mark on entity A or B.
        static bool IsAcceptedByCulling(const SpawnInfo& spawnInfo);
        void Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay);
        void OnStart() override;
        void Update(float dt) { m_Controller.Update(dt); }
        bool IsFinished() const { return m_Controller.m_IsFinished; }
        void Render() {}
        bool RefersTo(const Entity& entity) const
        {
            return m_SpawnInfo.entityA == &entity || m_SpawnInfo.entityB == &entity;
        }

        const SpawnInfo& GetSpawnInfo() const { return m_SpawnInfo; }
        Controller& GetController() { return m_Controller; }
        const Controller& GetController() const { return m_Controller; }

    private:
        SpawnInfo m_SpawnInfo;
        Controller m_Controller;
    };
}
