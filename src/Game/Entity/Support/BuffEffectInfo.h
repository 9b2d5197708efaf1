#pragma once
// The look and sound of one buff effect: where it sits on the owner, the
// particle effect for small and for large entities, and a sound.

#include "Engine/Archive/Archivable.h"
#include "Engine/Sound/SoundID.h"
#include "Game/Entity/Support/BuffEffectAttachInfo.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    struct BuffEffectInfo : public Archivable
    {
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        BuffEffectAttachInfo effectAttachInfo;
        ParticleSimulationDefinitionRef smallEffectName;
        ParticleSimulationDefinitionRef largeEffectName;
        SoundID soundID;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Object(u"effectAttachInfo", effectAttachInfo);
            io.SingleLine(u"smallEffectName", smallEffectName);
            io.SingleLine(u"largeEffectName", largeEffectName);
            io.SingleLine(u"soundID", soundID);
        }
    };
}
