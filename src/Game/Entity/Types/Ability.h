#pragma once
// The ability entity: one ability of a unit, made by the unit's
// IAbilityContainer so that it can be saved, found by ID and checksummed
// like any entity. Its saved state and checksum are the ability's own; it
// writes no sync-log line (the owner's and the galaxy's totals still count
// its checksum).

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IHUD.h"

namespace Kvar
{
    class AbilityDef;

    class Ability final : public Entity, public IArchive, public IAbility, public ICheckSum, public IHUD
    {
    public:
        explicit Ability(AbilityDef& def);
        ~Ability() override;
        KVAR_ENTITY_ACCESSORS(IAbility)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IHUD)

        void Load(Archive& archive) override { IAbility::Load(archive); }
        void Save(Archive& archive) override { IAbility::Save(archive); }
        uint32_t GetCheckSum() const override { return IAbility::GetCheckSum(); }
        void WriteCheckSumText() const override {}
    };
}
