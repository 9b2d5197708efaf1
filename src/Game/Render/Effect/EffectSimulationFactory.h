#pragma once
// Where effects get their particle simulations: a simulation of the
// definition a reference names, bound to the effect's controller, and its
// destruction. The particle simulation system implements it and installs
// itself; without one (the tool, which never creates an effect) nothing is
// created. The system also steps every simulation and destroys the finished
// ones, which unbinds them from their controllers.

namespace Kvar
{
    class ParticleSimulation;
    class ParticleSimulationController;
    class ParticleSimulationDefinitionRef;

    class EffectSimulationFactory
    {
    public:
        // NULL when the reference names no known definition (the registry
        // reports as it does for every reference) or the simulation pool is
        // full (counted there).
        virtual ParticleSimulation* CreateSimulation(const ParticleSimulationDefinitionRef& definition,
                                                     ParticleSimulationController& controller) = 0;
        virtual void DestroySimulation(ParticleSimulation* simulation) = 0;

        static EffectSimulationFactory* Get() { return s_pInstalled; }
        // The previous one is returned.
        static EffectSimulationFactory* Install(EffectSimulationFactory* factory)
        {
            EffectSimulationFactory* previous = s_pInstalled;
            s_pInstalled = factory;
            return previous;
        }

    protected:
        ~EffectSimulationFactory() = default;

    private:
        static inline constinit EffectSimulationFactory* s_pInstalled = nullptr;
    };
}
