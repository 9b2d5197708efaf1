#pragma once
// "Store Position": the main camera's position kept as its stored one.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class StoreCameraPosDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr StoreCameraPosDebugMenuItem()
            : DebugMenuItem2(u"Store Position")
        {
        }

        void Execute(bool forward) override;
    };
}
