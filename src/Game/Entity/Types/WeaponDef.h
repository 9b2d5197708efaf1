#pragma once
// The definition of a weapon entity. What a weapon does is defined by the
// weapon owner's definition; the weapon's own file is "entityType" alone.

#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    class WeaponDef final : public EntityDef
    {
    public:
        void Read(Archive&) override {}
        void Write(Archive&) override {}
    };
}
