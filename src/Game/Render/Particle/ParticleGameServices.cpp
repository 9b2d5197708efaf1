/*
 * Holds the single installed services pointer, NULL until the first Install; it is not owned, so
 * the installer keeps the object alive.
 */
#include "Game/Render/Particle/ParticleGameServices.h"

namespace Kvar
{
    namespace
    {
        constinit ParticleGameServices* s_pServices = nullptr;
    }

    ParticleGameServices* ParticleGameServices::Get()
    {
        return s_pServices;
    }

    ParticleGameServices* ParticleGameServices::Install(ParticleGameServices* services)
    {
        ParticleGameServices* previous = s_pServices;
        s_pServices = services;
        return previous;
    }
}
