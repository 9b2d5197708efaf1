#pragma once
// What the two armed planet module kinds share.

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    // The weapon damage factor g(1 + m) of a defence module, g(x) = x + 1
    // for x >= 0 and 1 / (1 - x) below, m the owner's structure weapon
    // research; a module without an owner has m = 0.
    inline float GetDefenseModuleDamageFactor(const Entity& module)
    {
        const IPlayer* owner = OwnerPlayerOf(&module);
        const float m =
            owner != nullptr
                ? owner->GetResearchFloatModifier(ResearchFloatModifierType::TacticalStructureWeaponDamageAdjustment)
                : 0.0f;
        const float x = 1.0f + m;
        return x >= 0.0f ? x + 1.0f : 1.0f / (1.0f - x);
    }
}
