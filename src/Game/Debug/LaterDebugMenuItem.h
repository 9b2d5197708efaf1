#pragma once
// An action entry of the game debug menu whose action belongs to a later
// part of the debug tools: it stands in its page with its label, in white,
// and does nothing yet.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class LaterDebugMenuItem final : public DebugMenuItem2
    {
    public:
        explicit constexpr LaterDebugMenuItem(const char16_t* label)
            : DebugMenuItem2(label)
        {
        }

        // Neutral until V10: the drifting testbed does nothing.
        void Execute(bool /*forward*/) override {}
    };
}
