#pragma once
// "Reset Angles": both rotation angles of the main camera back to 0.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ResetCameraAnglesDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ResetCameraAnglesDebugMenuItem()
            : DebugMenuItem2(u"Reset Angles")
        {
        }

        void Execute(bool forward) override;
    };
}
