#include "Game/AI/PlayerQuestAI.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void PlayerQuestAI::Transfer(IO& io)
    {
        io.Bool(u"doingAttackMission", m_DoingAttackMission);
        IntAsUnsigned(io, u"attackMissionSenderIndex", m_AttackMissionSenderIndex);
    }

    void PlayerQuestAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerQuestAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
