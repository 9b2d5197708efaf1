#pragma once
// "Change Picture": the active player's picture is the next (the previous with
// false) of its group, wrapping within the pictures the group holds; nothing
// without an active player or a loaded group.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class ChangePlayerPictureDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr ChangePlayerPictureDebugMenuItem()
            : DebugMenuItem2(u"Change Picture")
        {
        }

        void Execute(bool forward) override;
    };
}
