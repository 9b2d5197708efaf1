#pragma once
// The look and sound of one buff effect: where it sits on the owner, the
// particle effect for small and for large entities, and a sound. Particle
// effects are kept by name (one string of at most 255 characters, the file
// form of a particle definition reference).

#include "Engine/Archive/Archivable.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/BuffEffectAttachInfo.h"

namespace Kvar
{
    struct BuffEffectInfo : public Archivable
    {
        using EffectName = FixedString<256>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        BuffEffectAttachInfo effectAttachInfo;
        EffectName smallEffectName;
        EffectName largeEffectName;
        SoundID soundID;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Object(u"effectAttachInfo", effectAttachInfo);
            io.String(u"smallEffectName", smallEffectName);
            io.String(u"largeEffectName", largeEffectName);
            io.SingleLine(u"soundID", soundID);
        }
    };
}
