#pragma once
// The buff entity: one buff on an entity, carried by the entity's
// IBuffContainer. Its saved state and checksum are the buff's own; it
// writes no sync-log line (the container's and the galaxy's totals still
// count its checksum).

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/ICheckSum.h"

namespace Kvar
{
    class BuffDef;

    class Buff final : public Entity, public IArchive, public IBuff, public ICheckSum
    {
    public:
        explicit Buff(BuffDef& def);
        ~Buff() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IBuff)
        KVAR_ENTITY_ACCESSORS(ICheckSum)

        void Load(Archive& archive) override { IBuff::Load(archive); }
        void Save(Archive& archive) override { IBuff::Save(archive); }
        uint32_t GetCheckSum() const override { return IBuff::GetCheckSum(); }
        void WriteCheckSumText() const override {}
    };
}
