#pragma once
// One running particle simulation bound to a place on an entity: the
// entity, an offset and an orientation relative to it, and four options.
//
// - It starts a simulation only while none runs (Start, or StartAndKeepAlive
//   for an owner that renews it every frame); the simulation comes from the
//   installed EffectSimulationFactory and is bound to this object's
//   controller until it ends by itself, is stopped, or goes with the
//   particle system.
// - Kept alive: a simulation not renewed for the keep-alive limit (the
//   definition's life, at least 1 s; 10 s for an infinite life) is ended
//   after its next step. Calling StartAndKeepAlive later starts a new one.
// - Every step the controller places the simulation at the entity's render
//   basis, hands the affectors an interpolant (the ship's speed over 1000,
//   or how far an entry vehicle is into its target's atmosphere) and, with
//   the colour option, recolours the particles (their alpha stays).
//
// Saved with its owner's entity state: the entity (as its ID), the offset,
// the orientation and the options; neither the colour nor the simulation.

#include "Engine/Archive/Archivable.h"
#include "Engine/Render/Color.h"
#include "Engine/Time/Timer.h"
#include "Game/Render/Particle/ParticleAffectorKinds.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    class Entity;
    class ParticleSimulation;
    class ParticleSimulationDefinitionRef;

    class EffectParticleSimulation : public Archivable
    {
    public:
        class Controller final : public ParticleSimulationController
        {
        public:
            explicit Controller(EffectParticleSimulation& owner);
            // Stops a running simulation.
            ~Controller() override;

            bool GetBasis(GalaxyBasis& basis) override;
            int GetNumAffectors() const override;
            const ParticleAffector* GetAffector(int index) const override;
            ParticleAffector* GetAffector(int index) override;
            void CheckFinished(bool& isFinished) override;
            float GetInterpolant() const override;
            Entity* GetRenderEntity() const override;

            // Seconds without renewal after which a kept-alive simulation ends.
            float GetKeepAliveLimit() const;

            Timer<0> m_KeepAliveTimer;
            Timer<1> m_StopTimer;

        private:
            EffectParticleSimulation& m_Owner;
        };

        // Recolours the particles in its age window with the owner's colour.
        class Affector final : public ParticleAffectorOfKind<Affector, ParticleAffectorType::Exposed_By_Controller>
        {
        public:
            explicit Affector(EffectParticleSimulation& owner);

            void Apply(ParticleList& particles, const GalaxyBasis& basis, float dt, float time,
                       const ParticleSimulationController* controller) override;

            // No keys of its own.
            template <class IO>
            void TransferKind(IO&)
            {
            }

        private:
            EffectParticleSimulation& m_Owner;
        };

        // The speed (units per second) that gives the ship-physics interpolant 1.
        static constexpr float SHIP_SPEED_FOR_FULL_INTERPOLANT = 1000.0f;
        static constexpr float MIN_KEEP_ALIVE_LIMIT = 1.0f;
        static constexpr float INFINITE_LIFE_KEEP_ALIVE_LIMIT = 10.0f;

        EffectParticleSimulation();
        virtual ~EffectParticleSimulation();
        EffectParticleSimulation(const EffectParticleSimulation&) = delete;
        // Place, options and colour; the simulation stays.
        EffectParticleSimulation& operator=(const EffectParticleSimulation& other);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Each option is set only when it is exactly 1.
        void Init(Entity* entity, const GalaxyPositionOffset& offset, const GalaxyOrientation& orientation,
                  int keptAlive, int overrideColor, int useShipPhysics, int useDistanceToTarget);
        // Only for an effect that is not kept alive; nothing while one runs.
        void Start(const ParticleSimulationDefinitionRef& definition, float minimumInterval);
        // Only for a kept-alive effect: starts one when none runs, and renews it.
        void StartAndKeepAlive(const ParticleSimulationDefinitionRef& definition, float minimumInterval);
        void Stop();
        // Only with the colour option.
        void SetParticleColor(const Color& color);

        ParticleSimulation* GetSimulation() const { return m_Controller.GetParticleSimulation(); }
        bool IsRunning() const { return GetSimulation() != nullptr; }
        Entity* GetEntity() const { return m_pEntity; }
        const GalaxyPositionOffset& GetEntityOffset() const { return m_EntityOffset; }
        const GalaxyOrientation& GetOrientation() const { return m_Orientation; }
        const Color& GetParticleColor() const { return m_ParticleColor; }
        Controller& GetController() { return m_Controller; }
        const Affector& GetAffector() const { return m_Affector; }

        bool m_NeedsToBeKeptAlive = false;
        bool m_NeedsToOverrideParticleColor = false;
        bool m_NeedsToUseShipPhysics = false;
        bool m_NeedsToUseDistanceToTarget = false;

    private:
        template <class IO>
        void Transfer(IO& io);
        void StartIfAllowed(const ParticleSimulationDefinitionRef& definition, float minimumInterval);

        Entity* m_pEntity = nullptr;
        GalaxyPositionOffset m_EntityOffset;
        GalaxyOrientation m_Orientation;
        Color m_ParticleColor;
        Controller m_Controller;
        Affector m_Affector;
    };
}
