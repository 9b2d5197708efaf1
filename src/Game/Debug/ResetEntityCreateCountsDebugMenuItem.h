#pragma once
// "Reset Entity Create Counts": every entity definition's count of entities
// created starts again from 0, so the counts overlay shows only what is
// created from now on.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ResetEntityCreateCountsDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ResetEntityCreateCountsDebugMenuItem()
            : DebugMenuItem2(u"Reset Entity Create Counts")
        {
        }

        void Execute(bool forward) override;
    };
}
