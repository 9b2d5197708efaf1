/*
 * Saves and loads a player's quest record through one shared Transfer, so that reading and writing
 * keep the same fields in the same order.
 */
#include "Game/Galaxy/PirateQuestInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void PirateQuestInfo::Transfer(IO& io)
    {
        io.Bool(u"isDoingPirateQuest", isDoingPirateQuest);
        io.Float(u"pirateQuestTime", pirateQuestTime);
    }

    void PirateQuestInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PirateQuestInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
