#pragma once
// "Reset All": every user setting back to its default, saved at once.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ResetSettingsDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ResetSettingsDebugMenuItem()
            : DebugMenuItem2(u"Reset All")
        {
        }

        void Execute(bool forward) override;
    };
}
