/*
 * Moves a quest offer through an archive and fills its terms from a quest definition. Read and
 * Write share one Transfer, so a field added or moved there changes both directions together.
 */
#include "Game/Entity/Support/QuestInfo.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"

namespace Kvar
{
    template <class IO>
    void QuestInfo::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"SenderIndex", senderIndex);
        IntAsUnsigned(io, u"ReceiverIndex", receiverIndex);
        IntAsUnsigned(io, u"TargetIndex", targetIndex);
        IntAsUnsigned(io, u"Type", type);
        io.Object(u"Reward", reward);
        io.Object(u"Price", price);
        io.Float(u"KillValue", killValue);
        io.Float(u"Duration", duration);
        io.Bool(u"IsPirateQuest", isPirateQuest);
        IntAsUnsigned(io, u"PlanetID", planetID);
        IntAsUnsigned(io, u"Level", level);
    }

    void QuestInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void QuestInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Only the level comes from the caller. An object reused for another offer keeps its old
    // sender, receiver, target and planetID until the caller sets them.
    void QuestInfo::SetFromDefinition(const IQuestDefinition& definition, int questLevel)
    {
        type = definition.questType;
        reward = definition.reward;
        price = definition.priceDemanded;
        killValue = definition.valueToKill;
        duration = definition.duration;
        level = questLevel;
    }
}
