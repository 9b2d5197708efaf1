#pragma once
// The user of one running particle simulation: it gives the frame (the
// basis in the galaxy) that the simulation follows, may supply affectors of
// its own ("Exposed_By_Controller"), and may end the simulation. The
// particle effects derive their controllers from it.
//
// A controller drives at most one simulation at a time: the simulation binds
// itself at construction and unbinds at destruction
// (SetParticleSimulation), and binding or unbinding twice is reported. A
// controller must be unbound when it goes.

namespace Kvar
{
    class Entity;
    class GalaxyBasis;
    class ParticleAffector;
    class ParticleSimulation;

    class ParticleSimulationController
    {
    public:
        ParticleSimulationController() = default;
        virtual ~ParticleSimulationController();
        ParticleSimulationController(const ParticleSimulationController&) = delete;
        ParticleSimulationController& operator=(const ParticleSimulationController&) = delete;

        // False when there is no frame now: the simulation then neither emits
        // nor moves its particles in that step.
        virtual bool GetBasis(GalaxyBasis& basis) = 0;
        virtual int GetNumAffectors() const { return 0; }
        virtual const ParticleAffector* GetAffector(int index) const;
        virtual ParticleAffector* GetAffector(int index);
        // Sets isFinished to end the simulation; the base leaves it alone.
        virtual void CheckFinished(bool& isFinished) { (void)isFinished; }
        // Scales the ranged forces and sizes of the affectors, 0 to 1.
        virtual float GetInterpolant() const { return 1.0f; }
        // The entity whose shader set-up mesh particles are drawn with.
        virtual Entity* GetRenderEntity() const = 0;

        ParticleSimulation* GetParticleSimulation() const { return m_pParticleSimulation; }
        // Binds (a simulation while unbound) or unbinds (NULL while bound);
        // anything else is reported and stored all the same.
        void SetParticleSimulation(ParticleSimulation* pParticleSimulation);

        // Whether the affectors this controller supplies still have to be
        // bound to a definition; the simulation system does it once.
        bool AreAffectorsUnbound() const { return m_AreAffectorsUnbound; }
        void SetAffectorsBound() { m_AreAffectorsUnbound = false; }

    private:
        ParticleSimulation* m_pParticleSimulation = nullptr;
        bool m_AreAffectorsUnbound = true;
    };
}
