#pragma once
// "Change Race": the active player plays the next race of the race catalog
// (every race, in load order, wrapping; the first when its own is not
// listed), then this machine's interface forgets what it showed of the old
// race and the chat says which race it is now. Nothing without an active
// player or a race to change to.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ChangePlayerRaceDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ChangePlayerRaceDebugMenuItem()
            : DebugMenuItem2(u"Change Race")
        {
        }

        // The direction is ignored: always the next race.
        void Execute(bool forward) override;
    };
}
