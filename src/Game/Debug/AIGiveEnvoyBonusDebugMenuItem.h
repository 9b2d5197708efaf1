#pragma once
// "Give Envoy Bonus": between the active player and each other normal
// player in the game, an envoy bonus of 0.5 each way (taken back with
// false); each side's diplomacy weighs its pacts again.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class AIGiveEnvoyBonusDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr float AMOUNT = 0.5f;

        constexpr AIGiveEnvoyBonusDebugMenuItem()
            : DebugMenuItem2(u"Give Envoy Bonus")
        {
        }

        void Execute(bool forward) override;
    };
}
