#pragma once
// Why the next stage of a star base upgrade can or cannot be bought now, and
// the text key of each answer.

namespace Kvar
{
    namespace CanQueueNextStageStatus
    {
        enum Enum
        {
            CanQueue,
            NotEnoughCredits,
            NotEnoughMetal,
            NotEnoughCrystal,
            NotEnoughUpgradePoints,
            LastStageUpgraded,
            LastStageQueued,
            ResearchNeeded,
            EnumSize
        };
    }

    // NULL for a value outside the enumeration.
    const char16_t* CanQueueNextStageStatusToStringID(int status);
}
