#pragma once
// "Change Active Player IsAI": the computer takes over the active player's
// empire and units, or hands them back; a computer player plays at
// difficulty 2.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ChangeActivePlayerIsAIDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ChangeActivePlayerIsAIDebugMenuItem()
            : DebugMenuItem2(u"Change Active Player IsAI")
        {
        }

        void Execute(bool forward) override;
    };
}
