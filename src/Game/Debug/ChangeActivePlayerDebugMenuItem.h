#pragma once
// "Change Active Player": the next normal player taking part after the
// active one (wrapping) becomes this machine's active player. Refused in a
// game played over the network, where each machine's player is its own.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ChangeActivePlayerDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ChangeActivePlayerDebugMenuItem()
            : DebugMenuItem2(u"Change Active Player")
        {
        }

        void Execute(bool forward) override;
    };
}
