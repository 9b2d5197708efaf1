#pragma once
// A phase lane or wormhole between two orbit bodies. Its checksum is its two
// ends' IDs and both sides' culture records; it writes no sync-log line.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"

namespace Kvar
{
    class PlanetConnectionDef;

    class PlanetConnection final : public Entity, public IArchive, public ICheckSum, public IPlanetConnection
    {
    public:
        explicit PlanetConnection(PlanetConnectionDef& def);
        ~PlanetConnection() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IPlanetConnection)

        void Load(Archive& archive) override { IPlanetConnection::Load(archive); }
        void Save(Archive& archive) override { IPlanetConnection::Save(archive); }
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override {}
    };
}
