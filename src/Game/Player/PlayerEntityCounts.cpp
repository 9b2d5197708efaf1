/*
 * Keeps four tallies per entity count type and moves them by events: a build raises built and
 * current, a loss raises lost and lowers current, a kill raises only its own tally. Saving and
 * loading share one template, so both use the same labels in the same order.
 */
#include "Game/Player/PlayerEntityCounts.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    PlayerEntityCounts::PlayerEntityCounts()
    {
        for (PlayerEntityCountTypeArray& counts : m_Counts)
        {
            for (int& count : counts)
            {
                count = 0;
            }
        }
    }

    template <class IO>
    void PlayerEntityCounts::Transfer(IO& io)
    {
        for (PlayerEntityCountTypeArray& counts : m_Counts)
        {
            // The arrays go out in the order of the Array enum, so reordering it would change what
            // saved numbers mean.
            io.Counted(u"entityCountTypeCount", u"entityTypeCount", counts);
        }
    }

    void PlayerEntityCounts::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerEntityCounts::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void PlayerEntityCounts::CountBuilt(int type)
    {
        ++m_Counts[BUILT][type];
        ++m_Counts[CURRENT][type];
    }

    void PlayerEntityCounts::CountLost(int type)
    {
        ++m_Counts[LOST][type];
        --m_Counts[CURRENT][type];
    }

    void PlayerEntityCounts::CountKilled(int type) { ++m_Counts[KILLED][type]; }
}
