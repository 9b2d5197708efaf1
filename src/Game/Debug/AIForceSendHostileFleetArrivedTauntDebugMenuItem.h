#pragma once
// "Send Taunt": the owner of the sub-selected entity sends its
// hostile-fleet-arrived taunt; nothing without such an entity or owner.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class AIForceSendHostileFleetArrivedTauntDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr AIForceSendHostileFleetArrivedTauntDebugMenuItem()
            : DebugMenuItem2(u"Send Taunt")
        {
        }

        void Execute(bool forward) override;
    };
}
