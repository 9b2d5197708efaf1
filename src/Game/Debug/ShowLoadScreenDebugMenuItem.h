#pragma once
// "Force Show Load Screen": the load screen's developer step (shown, then
// filled step by step, then closed).

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ShowLoadScreenDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ShowLoadScreenDebugMenuItem()
            : DebugMenuItem2(u"Force Show Load Screen")
        {
        }

        void Execute(bool forward) override;
    };
}
