#pragma once
// "Change Color": the active player's colour is the next of the ten, in
// either direction; the colours are read from the running setup's slots.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ChangePlayerColorDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr int COLOR_COUNT = 10;

        constexpr ChangePlayerColorDebugMenuItem()
            : DebugMenuItem2(u"Change Color")
        {
        }

        void Execute(bool forward) override;
    };
}
