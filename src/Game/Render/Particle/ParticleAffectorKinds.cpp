#include "Game/Render/Particle/ParticleAffectorKinds.h"

namespace Kvar
{
    namespace
    {
        template <class Kind>
        ParticleAffector* Make(ParticleSimulationDefinition* owner)
        {
            return new Kind(owner);
        }

        struct AffectorKind
        {
            ParticleAffectorType::Enum kind;
            ParticleAffector* (*make)(ParticleSimulationDefinition* owner);
        };

        template <class Kind>
        constexpr AffectorKind Entry()
        {
            return {Kind::KIND_VALUE, Make<Kind>};
        }

        // By kind value; no maker where the kind has no class.
        constexpr AffectorKind KINDS[ParticleAffectorType::EnumSize] = {
            Entry<ParticleAffector_ColorOscillator>(),
            Entry<ParticleAffector_Drag>(),
            Entry<ParticleAffector_Fade>(),
            Entry<ParticleAffector_Jitter>(),
            Entry<ParticleAffector_KillParticlesNearPoint>(),
            Entry<ParticleAffector_LinearBoundedInflate>(),
            Entry<ParticleAffector_LinearForceInDirection>(),
            Entry<ParticleAffector_LinearForceToPoint>(),
            Entry<ParticleAffector_LinearInflate>(),
            Entry<ParticleAffector_RotateAboutAxis>(),
            Entry<ParticleAffector_SizeOscillator>(),
            {ParticleAffectorType::Exposed_By_Controller, nullptr},
        };

        constexpr bool IsInKindOrder()
        {
            for (int i = 0; i < ParticleAffectorType::EnumSize; ++i)
            {
                if (KINDS[i].kind != i)
                {
                    return false;
                }
            }
            return true;
        }
        static_assert(IsInKindOrder());
    }

    ParticleAffector* ParticleAffectorKinds::Create(int kind, ParticleSimulationDefinition* owner)
    {
        if (kind < 0 || kind >= ParticleAffectorType::EnumSize || KINDS[kind].make == nullptr)
        {
            return nullptr;
        }
        return KINDS[kind].make(owner);
    }
}
