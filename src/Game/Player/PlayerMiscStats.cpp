/*
 * Zeroes, loads and saves a fixed array of statistics under one pair of labels that reading and
 * writing must share. Saving has a second path for synchronisation error files, which replaces one
 * entry so that the files of different machines can be compared.
 */
#include "Game/Player/PlayerMiscStats.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    PlayerMiscStats::PlayerMiscStats()
    {
        for (float& value : m_Values)
        {
            value = 0.0f;
        }
    }

    void PlayerMiscStats::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Counted(u"miscStatCount", u"miscStat", m_Values);
    }

    void PlayerMiscStats::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const CheckSumSystem* checkSums = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (checkSums != nullptr && checkSums->IsWritingSyncErrorFile())
        {
            // The user actions differ between machines by nature.
            FixedArray<float, ENTRY_COUNT> values = m_Values;
            // Zeroed in a copy, so the live statistic keeps its value after the file is written.
            values[USER_ACTIONS] = 0.0f;
            io.Counted(u"miscStatCount", u"miscStat", values);
            return;
        }
        io.Counted(u"miscStatCount", u"miscStat", m_Values);
    }
}
