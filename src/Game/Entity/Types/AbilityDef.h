#pragma once
// The definition of an ability: its file is "entityType", the keys of its
// ability definition, then its three HUD icons, all at the same level.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"

namespace Kvar
{
    class AbilityDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }

        IAbilityDef abilityDef;
        IHUDDefinition hudDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, abilityDef);
            TransferPart(io, hudDef);
        }
    };
}
