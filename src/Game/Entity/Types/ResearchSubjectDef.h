#pragma once
// The definition of a research subject: its HUD icons first, then the
// subject itself (field, place in the research window, prerequisites, costs
// and modifiers).

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"

namespace Kvar
{
    class ResearchSubjectDef final : public EntityDef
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

        IHUDDefinition hudDef;
        IResearchSubjectDefinition researchSubjectDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, hudDef);
            TransferPart(io, researchSubjectDef);
        }
    };
}
