/*
 * Builds a mission entity from its definition record and writes its sync-log line, formatting the
 * checksum with the text the derived class passed in.
 */
#include "Game/Entity/Types/MissionEntity.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    MissionEntity::MissionEntity(MissionDef& def, const char16_t* checkSumFormat)
        : Entity(&def)
        , IMission(this, def.missionDef)
        , m_CheckSumFormat(checkSumFormat)
    {
    }

    MissionEntity::~MissionEntity() = default;

    void MissionEntity::WriteCheckSumText() const
    {
        // The entity's own galaxy comes first and the running one stands in; with neither, or
        // without a checksum system, nothing is written.
        const Galaxy* galaxy = GetGalaxy() != nullptr ? GetGalaxy() : Galaxy::GetRunningGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log != nullptr)
        {
            FixedString<64> line;
            String::Format(line, m_CheckSumFormat, int(GetCheckSum()));
            log->WriteSyncLog(line.Get());
        }
    }
}
