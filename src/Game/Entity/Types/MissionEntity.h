#pragma once
// What the mission entity classes share: the entity with its IMission part
// taken from its definition record, saved as the IMission keys, summed as
// IMission's checksum, its sync-log line the class's format with that sum.
// A kind with state of its own (the raid) adds its keys and terms.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IMission.h"

namespace Kvar
{
    class MissionDef;

    class MissionEntity : public Entity, public IArchive, public ICheckSum, public IMission
    {
    public:
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IMission)

        void Load(Archive& archive) override { IMission::Read(archive); }
        void Save(Archive& archive) override { IMission::Write(archive); }
        uint32_t GetCheckSum() const override { return IMission::GetCheckSum(); }
        void WriteCheckSumText() const override;

    protected:
        // checkSumFormat: the sync-log line, "%d" for the sum.
        MissionEntity(MissionDef& def, const char16_t* checkSumFormat);
        ~MissionEntity() override;

    private:
        const char16_t* m_CheckSumFormat;
    };
}
