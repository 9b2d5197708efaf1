#include "Game/Entity/Support/BuffPeriodicAction.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    template <class IO>
    void BuffPeriodicAction::Transfer(IO& io)
    {
        io.Enum(u"actionCountType", actionCountType);
        if (actionCountType != ActionCountType::Infinite)
        {
            io.Object(u"actionCount", actionCount);
        }
        io.Object(u"actionIntervalTime", actionIntervalTime);
        TransferPart(io, instantAction);
    }

    void BuffPeriodicAction::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        if (instantAction.delayTime != 0.0f)
        {
            VerifyText(false, u"instantAction.delayTime == 0.f");
        }
        VerifyText(instantAction.instantActionTriggerType == InstantActionTriggerType::AlwaysPerform ||
                       instantAction.instantActionTriggerType == InstantActionTriggerType::OnChance,
                   u"(instantAction.instantActionTriggerType == InstantActionTriggerType::AlwaysPerform) || "
                   u"(instantAction.instantActionTriggerType == InstantActionTriggerType::OnChance)");
    }

    void BuffPeriodicAction::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
