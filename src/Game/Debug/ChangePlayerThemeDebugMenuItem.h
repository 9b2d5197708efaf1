#pragma once
// "Change Theme": the active player's theme is the next (the previous with
// false) of its group, wrapping within the themes the group holds; nothing
// without an active player or a loaded group.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ChangePlayerThemeDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ChangePlayerThemeDebugMenuItem()
            : DebugMenuItem2(u"Change Theme")
        {
        }

        void Execute(bool forward) override;
    };
}
