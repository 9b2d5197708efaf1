#pragma once
// The definition of a phase lane or wormhole between two orbit bodies. It
// carries nothing of its own: its entity file is "entityType" alone.

#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    class PlanetConnectionDef final : public EntityDef
    {
    public:
        void Read(Archive&) override {}
        void Write(Archive&) override {}
    };
}
