/*
 * Implements the research subject entity, adding the owner's player index to what the subject part
 * saves and sums.
 */
#include "Game/Entity/Types/ResearchSubject.h"

#include "Engine/Archive/Archive.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    ResearchSubject::ResearchSubject(ResearchSubjectDef& def)
        : Entity(&def)
        , IHUD(&def.hudDef)
        , IPlayerOwned(this)
        , IResearchSubject(this, &def.researchSubjectDef)
    {
    }

    ResearchSubject::~ResearchSubject() = default;

    void ResearchSubject::Load(Archive& archive)
    {
        // The index is read before the subject, in the order Save writes it. The qualified call
        // below is needed, since a plain Load would call this method again.
        LoadPlayerIndex(archive);
        IResearchSubject::Load(archive);
    }

    void ResearchSubject::Save(Archive& archive)
    {
        SavePlayerIndex(archive);
        IResearchSubject::Save(archive);
    }

    uint32_t ResearchSubject::GetCheckSum() const
    {
        // Unsigned addition wraps, so any index is accepted: a subject sum of 100 with owner 3
        // gives 103.
        return IResearchSubject::GetCheckSum() + static_cast<uint32_t>(GetPlayerIndex());
    }

    void ResearchSubject::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GetGalaxy() != nullptr ? GetGalaxy() : Galaxy::GetRunningGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log != nullptr)
        {
            FixedString<64> line;
            // The sum is printed signed, so 0xFFFFFFFF appears as -1. Even the longest number
            // leaves the line well within its 64 characters.
            String::Format(line, u"ResearchSubject:%d\n", int(GetCheckSum()));
            log->WriteSyncLog(line.Get());
        }
    }

    Brush* ResearchSubject::GetHUDIcon() const
    {
        // An artifact's picture would give it away before it was ever held.
        return IsArtifactNeverOwned() ? nullptr : IHUD::GetHUDIcon();
    }
}

KVAR_ENTITY_CLASS_FACTORY(ResearchSubject, ResearchSubject, ResearchSubjectDef)
