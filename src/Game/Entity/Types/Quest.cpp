/*
 * Builds the quest entity around the quest part of its definition and writes its checksum to the
 * sync log.
 */
#include "Game/Entity/Types/Quest.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/QuestDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    Quest::Quest(QuestDef& def)
        : Entity(&def)
        , IQuest(&def.questDef, this)
    {
    }

    Quest::~Quest() = default;

    void Quest::WriteCheckSumText() const
    {
        // The quest's own galaxy is preferred and the running one is the fallback; without either,
        // or without a log, nothing is written.
        const Galaxy* galaxy = GetGalaxy() != nullptr ? GetGalaxy() : Galaxy::GetRunningGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log != nullptr)
        {
            FixedString<64> line;
            String::Format(line, u"Quest Checksum: %d\n", int(GetCheckSum()));
            log->WriteSyncLog(line.Get());
        }
    }
}

KVAR_ENTITY_CLASS_FACTORY(Quest, Quest, QuestDef)
