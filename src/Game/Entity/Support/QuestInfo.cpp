#include "Game/Entity/Support/QuestInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"

namespace Kvar
{
    namespace
    {
        template <class IO>
        void SignedAsUnsigned(IO& io, const char16_t* label, int& value)
        {
            unsigned int bits = static_cast<unsigned int>(value);
            io.UnsignedInt(label, bits);
            value = static_cast<int>(bits);
        }
    }

    template <class IO>
    void QuestInfo::Transfer(IO& io)
    {
        SignedAsUnsigned(io, u"SenderIndex", senderIndex);
        SignedAsUnsigned(io, u"ReceiverIndex", receiverIndex);
        SignedAsUnsigned(io, u"TargetIndex", targetIndex);
        SignedAsUnsigned(io, u"Type", type);
        io.Object(u"Reward", reward);
        io.Object(u"Price", price);
        io.Float(u"KillValue", killValue);
        io.Float(u"Duration", duration);
        io.Bool(u"IsPirateQuest", isPirateQuest);
        SignedAsUnsigned(io, u"PlanetID", planetID);
        SignedAsUnsigned(io, u"Level", level);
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
