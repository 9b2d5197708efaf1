#pragma once
// "Give Quest": each other normal player in the game offers the active
// player a random quest, as its computer player would, when its own checks
// allow one.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class AIGiveQuestDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr AIGiveQuestDebugMenuItem()
            : DebugMenuItem2(u"Give Quest")
        {
        }

        void Execute(bool forward) override;
    };
}
