#pragma once
// Gameplay constants with values the tests set.

#include "Game/Core/GameplayConstants.h"

#include <vector>

namespace Kvar::Test
{
    class TestConstants final : public GameplayConstants
    {
    public:
        float GetNeutralOrbitBodyCultureRepelRateMultiplier() const override { return neutralCultureRepel; }
        float GetEnemyOrbitBodyCultureRepelRateMultiplier() const override { return enemyCultureRepel; }

        float GetHullPointPercentageIncreasePerArmorPoint() const override { return armorFactor; }
        float GetInCombatHullRegenerationPenalty() const override { return inCombatHullRegenerationPenalty; }
        float GetConsiderBeingDamagedTime() const override { return considerBeingDamagedTime; }
        float GetDamagePercentBonus(AttackType::Enum, ArmorType::Enum) const override { return damagePercentBonus; }
        float GetChanceToHitTargetType(AttackType::Enum, int) const override { return chanceToHit; }
        float GetPercOfBuildTimeForScuttleTime() const override { return percOfBuildTimeForScuttleTime; }
        float GetShipScalar(ShipScalar::Enum scalar) const override { return shipScalars[scalar]; }
        float GetFriendlyOrbitBodyBuildTimeScalar() const override { return friendlyBuildTimeScalar; }
        float GetEnemyOrbitBodyBuildTimeScalar() const override { return enemyBuildTimeScalar; }
        float GetNeutralOrbitBodyBuildTimeScalar() const override { return neutralBuildTimeScalar; }
        float GetModuleBuildRateGameSpeedScalar() const override { return moduleBuildRateGameSpeedScalar; }
        int GetNumPersistentDamageEffectDefinitions() const override { return int(persistentDamageEffects.size()); }
        const PersistentDamageEffectDefinition* GetPersistentDamageEffectDefinition(int index) const override
        {
            return index >= 0 && index < int(persistentDamageEffects.size()) ? &persistentDamageEffects[size_t(index)]
                                                                              : nullptr;
        }

        float neutralCultureRepel = 1.0f;
        float enemyCultureRepel = 1.0f;
        float armorFactor = 0.0f;
        float inCombatHullRegenerationPenalty = 1.0f;
        float considerBeingDamagedTime = 0.0f;
        float damagePercentBonus = 1.0f;
        float chanceToHit = 1.0f;
        float percOfBuildTimeForScuttleTime = 0.0f;
        float shipScalars[ShipScalar::Count] = {};
        float friendlyBuildTimeScalar = 1.0f;
        float enemyBuildTimeScalar = 1.0f;
        float neutralBuildTimeScalar = 1.0f;
        float moduleBuildRateGameSpeedScalar = 0.0f;
        std::vector<PersistentDamageEffectDefinition> persistentDamageEffects;
    };
}
