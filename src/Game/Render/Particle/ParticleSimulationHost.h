#pragma once
// What a running particle simulation needs of the system that owns it: the
// particle pool, the count of particles refused because that pool was full,
// and the renderer's list of emitter groups. The simulation system
// implements it; tests use a stand-in.
//
// The simulation never asks for more particles in a step than
// GetFreeParticleCount allowed at the start of that step, so NewParticle is
// never asked to overflow; whatever it refused is counted through
// CountRefusedParticles at once, as one number.

namespace Kvar
{
    class EmitterParticles;
    struct Particle;

    class ParticleSimulationHost
    {
    public:
        // How many more particles the pool can give before it is full.
        virtual int GetFreeParticleCount() const = 0;
        // A particle from the pool, constructed with the record's initial
        // values. Only called while GetFreeParticleCount() > 0.
        virtual Particle* NewParticle() = 0;
        // Hands a particle of NewParticle back to the pool.
        virtual void DeleteParticle(Particle* particle) = 0;
        // count (> 0) particles were wanted and not created: the pool was full.
        virtual void CountRefusedParticles(int count) = 0;

        // A group is registered for its whole life, from its simulation's
        // construction to its destruction; its address does not change.
        virtual void AddEmitterParticles(EmitterParticles* group) = 0;
        virtual void RemoveEmitterParticles(EmitterParticles* group) = 0;

    protected:
        ~ParticleSimulationHost() = default;
    };
}
