#pragma once
// "Spawn All Debris": at the sub-selected entity, one piece of every debris
// mesh the loaded data names: each race's large and small pieces, then the
// named pieces of every capital ship and frigate definition. Nothing
// without a sub-selected entity.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class SpawnAllDebrisDebugMenuItem final : public DebugMenuItem2
    {
    public:
        constexpr SpawnAllDebrisDebugMenuItem()
            : DebugMenuItem2(u"Spawn All Debris")
        {
        }

        void Execute(bool forward) override;
    };
}
