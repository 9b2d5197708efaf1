#pragma once
// A missile: a particle simulation that flies a launch leg straight out of
// its source, then homes on its target entity turning at most its turn rate,
// and once its homing time (real time) has passed closes in directly, facing
// the target at every step. It lands when the target is within a step (half
// a step while homing), or ends at once without a simulation. Created only
// where a camera's latest pass saw its source or target; a parent of the hit
// effects that wait for it.

#include "Engine/Time/Timer.h"
#include "Game/Render/Effect/EffectChild.h"
#include "Game/Render/Effect/EffectParent.h"
#include "Game/Render/Effect/EffectWithReference.h"
#include "Game/Render/Effect/EffectWithStartDelay.h"
#include "Game/Render/Effect/MissileEffectSpawnInfo.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class MissileEffect final : public EffectWithStartDelay,
                                public EffectChild,
                                public EffectParent,
                                public EffectWithReference
    {
    public:
        using SpawnInfo = MissileEffectSpawnInfo;

        struct FlightState
        {
            enum Enum
            {
                Launch = 0,
                LaunchLeg = 1,
                Homing = 2,
                FinalApproach = 3,
                Finished = 4,
            };
        };

        class Controller final : public ParticleSimulationController
        {
        public:
            explicit Controller(MissileEffect& owner) : m_Owner(owner) {}

            bool GetBasis(GalaxyBasis& basis) override;
            Entity* GetRenderEntity() const override { return m_Owner.m_SpawnInfo.source; }
            void Update(float dt);

            GalaxyBasis m_Basis;
            GalaxyBasis m_LaunchBasis;
            FlightState::Enum m_State = FlightState::Launch;
            Timer<0> m_HomingTimer;

        private:
            // The target's point this frame; false without one.
            bool GetTargetPoint(GalaxyPosition& point) const;
            void StartHoming();

            MissileEffect& m_Owner;
        };

        MissileEffect() : m_Controller(*this) {}
        ~MissileEffect() override;

        // The visible mark on the source or the target.
        static bool IsAcceptedByCulling(const SpawnInfo& spawnInfo);
        void Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay);
        void OnStart() override;
        void Update(float dt) { m_Controller.Update(dt); }
        bool IsFinished() const { return m_Controller.m_State == FlightState::Finished; }
        void Render() {}
        bool RefersTo(const Entity& entity) const
        {
            return m_SpawnInfo.source == &entity || m_SpawnInfo.target == &entity;
        }

        const SpawnInfo& GetSpawnInfo() const { return m_SpawnInfo; }
        Controller& GetController() { return m_Controller; }
        const Controller& GetController() const { return m_Controller; }

    private:
        SpawnInfo m_SpawnInfo;
        Controller m_Controller;
    };
}
