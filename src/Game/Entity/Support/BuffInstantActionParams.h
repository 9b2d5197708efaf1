#pragma once
// The arguments of one performance of an instant action, filled by the
// performing buff (or ability) and never stored. The defaults are the values
// a trigger passes when it has none.

#include "Game/Entity/Support/DamageInfo.h"

namespace Kvar
{
    class Entity;

    struct BuffInstantActionParams
    {
        BuffInstantActionParams()
            : damageInfo(AttackType::Invalid, DamageAffectType::Invalid, DamageApplyType::Invalid, DamageType::Invalid,
                         WeaponClassType::Invalid, -1.0f)
        {
        }

        // None for an ability's action.
        Entity* buff = nullptr;
        Entity* owner = nullptr;
        Entity* firstSpawner = nullptr;
        Entity* firstSpawnerPlayerOwner = nullptr;
        Entity* lastSpawner = nullptr;
        Entity* target = nullptr;
        int level = -1;
        // OnWeaponFired: the weapon's impact delay in seconds.
        float value = -1.0f;
        // OnDamageTaken: the hit just taken.
        Entity* damageDealer = nullptr;
        float hullDamage = -1.0f;
        float shieldDamage = -1.0f;
        float totalDamage = -1.0f;
        bool canPropagate = false;
        DamageInfo damageInfo;
    };
}
