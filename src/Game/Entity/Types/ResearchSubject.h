#pragma once
// The research subject entity: one research item of one player, a shell
// around IResearchSubject owned through IPlayerOwned. Its saved state is the
// owner's index ("playerIndex") and then the subject's; its checksum the
// subject's plus the owner index; its sync-log line "ResearchSubject:<sum>".
// An artifact subject shows no HUD icon until one of its artifacts has been
// owned.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"

namespace Kvar
{
    class ResearchSubjectDef;

    class ResearchSubject final : public Entity,
                                  public IArchive,
                                  public ICheckSum,
                                  public IHUD,
                                  public IPlayerOwned,
                                  public IResearchSubject
    {
    public:
        explicit ResearchSubject(ResearchSubjectDef& def);
        ~ResearchSubject() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IResearchSubject)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        Brush* GetHUDIcon() const override;
    };
}
