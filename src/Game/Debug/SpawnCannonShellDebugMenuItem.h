#pragma once
// "Cannon Shell": a shell from the planet of the first selected entity at
// the planet of the second one.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class SpawnCannonShellDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr const char16_t* SHELL_DEFINITION = u"CannonShellTech";

        constexpr SpawnCannonShellDebugMenuItem()
            : DebugMenuItem2(u"Cannon Shell")
        {
        }

        void Execute(bool forward) override;
    };
}
