#pragma once
// A bonus found on a planet: its definition and the artifact level from
// which it counts, which is also all it saves and its checksum. It writes no
// sync-log line.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"

namespace Kvar
{
    class PlanetBonusDef;

    class PlanetBonus final : public Entity, public IArchive, public IPlanetBonus, public ICheckSum, public IHUD
    {
    public:
        explicit PlanetBonus(PlanetBonusDef& def);
        ~PlanetBonus() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IPlanetBonus)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IHUD)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        uint32_t GetCheckSum() const override { return uint32_t(GetLevelNeeded()); }
        void WriteCheckSumText() const override {}
    };
}
