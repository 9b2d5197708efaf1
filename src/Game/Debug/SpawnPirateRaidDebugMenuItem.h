#pragma once
// "Spawn Pirate Raid": the pirate raid system's current wait ends now, so
// its next update moves on (the warning, or the raid itself).

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class SpawnPirateRaidDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr SpawnPirateRaidDebugMenuItem()
            : DebugMenuItem2(u"Spawn Pirate Raid")
        {
        }

        void Execute(bool forward) override;
    };
}
