#pragma once
// "Play Stress Test": switches on the sound system's stress test, which
// then plays bursts of random positional sounds from its update until the
// sound system shuts down.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class PlaySoundStressTestDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr PlaySoundStressTestDebugMenuItem()
            : DebugMenuItem2(u"Play Stress Test")
        {
        }

        void Execute(bool forward) override;
    };
}
