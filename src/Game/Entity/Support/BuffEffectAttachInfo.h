#pragma once
// The point of the owner's mesh where a buff effect sits: "Above", "Aura",
// "Center", or one ability's point ("abilityIndex" is stored only then).

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/BuffEffectAttachType.h"

namespace Kvar
{
    // Above, Aura, Center and the points of the five abilities.
    inline constexpr int BuffEffectAttachPointCount = 8;

    struct BuffEffectAttachInfo : public Archivable
    {
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The index into the mesh's attach point table; an ability index past
        // the table is reported and the result must not be used.
        int GetAttachPointIndex() const;
        // The mesh point's name, empty (reported) for an unset type.
        FixedString<32> GetAttachPointName() const;

        BuffEffectAttachType::Enum attachType = BuffEffectAttachType::Invalid;
        int abilityIndex = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
