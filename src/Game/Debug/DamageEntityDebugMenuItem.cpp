/*
 * Deals an entity a fifth of its maximum, through its damage part if it has one and otherwise
 * through its planet part.
 */
#include "Game/Debug/DamageEntityDebugMenuItem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/DamageInfo.h"

namespace Kvar
{
    void DamageEntityDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        if (IDamage* damage = entity.GetIDamagePtr())
        {
            // The share is taken from the maximum, not from what is left, so the amount stays the
            // same on repeated use: 1000 hull points give 200 each time.
            const float amount = damage->GetMaxHullPoints(entity.GetGalaxy()) / 5.0f;
            const DamageInfo info(AttackType::CAPITALABILITY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                                  DamageApplyType::BACKLOADED, DamageType::PHYSICAL, WeaponClassType::AUTOCANNON,
                                  amount);
            damage->ApplyDamage(nullptr, amount, false, false, info);
        }
        else if (IPlanet* planet = entity.GetIPlanetPtr())
        {
            planet->ApplyBombing(nullptr, planet->GetMaxPopulation() / 5.0f, 20.0f);
        }
    }
}
