#pragma once
// "Kill All Pirates": every player that is not a normal player (index 10
// on) loses its frigates, which die, and its planets, which lose their
// owner.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class KillAllPiratesDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr KillAllPiratesDebugMenuItem()
            : DebugMenuItem2(u"Kill All Pirates")
        {
        }

        void Execute(bool forward) override;
    };
}
