/*
 * A plain enum inside a struct: values convert to int but are written QuestEndReason::Failed.
 */
#pragma once
// Why a quest ended (IQuest::End).

namespace Kvar
{
    struct QuestEndReason
    {
        enum Enum
        {
            Failed = 0,
            Completed = 1,
            Rejected = 2,
            TargetLost = 3,
            SenderLost = 4,
            ReceiverLost = 5,
        };
    };
}
