#pragma once
// The definition of a squad of fighters: how it picks targets, its HUD icons,
// the squad part (fighter type, size, icons, research), its sounds, its
// shadow range and its abilities. No zoom limit: a squad is shown through
// its fighters.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"

namespace Kvar
{
    class SquadDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        IAttackerDefinition attackerDef;
        IHUDDefinition hudDef;
        ISquadDef squadDef;
        IUnitSoundDefinition unitSoundDef;
        IRenderDefinition renderDef;
        IAbilityContainerDef abilityContainerDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, attackerDef);
            TransferPart(io, hudDef);
            TransferPart(io, squadDef);
            TransferPart(io, unitSoundDef);
            TransferPart(io, renderDef);
            TransferPart(io, abilityContainerDef);
        }
    };
}
