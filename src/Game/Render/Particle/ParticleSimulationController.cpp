/*
 * Holds the base part of a controller: the checked link to its simulation, and affector getters
 * that report the call and give NULL.
 */
#include "Game/Render/Particle/ParticleSimulationController.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    ParticleSimulationController::~ParticleSimulationController()
    {
        Verify(m_pParticleSimulation == NULL);
    }

    const ParticleAffector* ParticleSimulationController::GetAffector(int index) const
    {
        (void)index;
        Verify(false);
        return nullptr;
    }

    // A class whose GetNumAffectors returns more than 0 must override this, since the simulation
    // asks for each index below that count.
    ParticleAffector* ParticleSimulationController::GetAffector(int index)
    {
        (void)index;
        Verify(false);
        return nullptr;
    }

    void ParticleSimulationController::SetParticleSimulation(ParticleSimulation* pParticleSimulation)
    {
        // Fails when unbinding while nothing is bound; the next check fails when binding over a
        // bound simulation.
        VerifyText(m_pParticleSimulation != nullptr || pParticleSimulation != nullptr,
                   u"( m_pParticleSimulation == NULL ) ? ( pParticleSimulation != NULL ) : true");
        VerifyText(m_pParticleSimulation == nullptr || pParticleSimulation == nullptr,
                   u"( m_pParticleSimulation != NULL ) ? ( pParticleSimulation == NULL ) : true");
        m_pParticleSimulation = pParticleSimulation;
    }
}
