#include "Game/Render/Particle/ParticleEmitterKinds.h"

namespace Kvar
{
    namespace
    {
        template <class Kind>
        ParticleEmitter* Make(ParticleSimulationDefinition* owner)
        {
            return new Kind(owner);
        }

        struct EmitterKind
        {
            ParticleEmitterType::Enum kind;
            ParticleEmitter* (*make)(ParticleSimulationDefinition* owner);
        };

        template <class Kind>
        constexpr EmitterKind Entry()
        {
            return {Kind::KIND_VALUE, Make<Kind>};
        }

        // By kind value; no maker where the kind has no class.
        constexpr EmitterKind KINDS[ParticleEmitterType::EnumSize] = {
            Entry<ParticleEmitter_Point>(),
            Entry<ParticleEmitter_Sphere>(),
            Entry<ParticleEmitter_Ring>(),
            {ParticleEmitterType::MeshSurface, nullptr},
        };

        constexpr bool IsInKindOrder()
        {
            for (int i = 0; i < ParticleEmitterType::EnumSize; ++i)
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

    ParticleEmitter* ParticleEmitterKinds::Create(int kind, ParticleSimulationDefinition* owner)
    {
        if (kind < 0 || kind >= ParticleEmitterType::EnumSize || KINDS[kind].make == nullptr)
        {
            return nullptr;
        }
        return KINDS[kind].make(owner);
    }
}
