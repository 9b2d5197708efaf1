#pragma once
// "Single Step": one more tick while the game is paused (the local pause
// count, or the host's pause over the network); nothing while it runs.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class SingleStepDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr SingleStepDebugMenuItem()
            : DebugMenuItem2(u"Single Step")
        {
        }

        void Execute(bool forward) override;
    };
}
