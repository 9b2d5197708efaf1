/*
 * Answers the game's queries for gameplay constants from public fields, so a test can run a rule
 * with numbers it picked itself. The getters read their field at the moment of the call, so a
 * changed field shows in the next query without any refresh. Lookups into the lists check the
 * index and answer null, empty text or a default value when it is out of range. Records held by
 * value are returned by address or reference and live as long as this object, whereas records held
 * by pointer belong to the test and must outlive their use.
 */
#pragma once
// Gameplay constants with values the tests set.

#include "Game/Core/GameplayConstants.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Player/PlayerAISharedDef.h"
#include "Game/Player/PlayerTradeNetworkDef.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    // Start values come in two kinds: many multipliers start at 1 and leave a product unchanged,
    // while many rates, times and scalars start at 0. A rule that multiplies by one of the latter
    // yields nothing until the test sets it.
    class TestConstants final : public GameplayConstants
    {
    public:
        float GetNeutralOrbitBodyCultureRepelRateMultiplier() const override { return neutralCultureRepel; }
        float GetEnemyOrbitBodyCultureRepelRateMultiplier() const override { return enemyCultureRepel; }

        float GetHullPointPercentageIncreasePerArmorPoint() const override { return armorFactor; }
        float GetInCombatHullRegenerationPenalty() const override { return inCombatHullRegenerationPenalty; }
        float GetConsiderBeingDamagedTime() const override { return considerBeingDamagedTime; }
        // damageFactors' entry for the pair, else damagePercentBonus.
        float GetDamagePercentBonus(AttackType::Enum attack, ArmorType::Enum armor) const override
        {
            // The key is the ordered pair (attack, armor) as ints. With only {2, 3} mapped to 0.5
            // and the fallback at 1, the pair (2, 3) gives 0.5 and (3, 2) gives 1. Using find
            // keeps the method const and adds no entry for a missing pair.
            const auto found = damageFactors.find({int(attack), int(armor)});
            return found != damageFactors.end() ? found->second : damagePercentBonus;
        }
        // Both arguments are ignored, so one value holds for every combination a rule asks about.
        float GetChanceToHitTargetType(AttackType::Enum, int) const override { return chanceToHit; }
        float GetPercOfBuildTimeForScuttleTime() const override { return percOfBuildTimeForScuttleTime; }
        unsigned int GetBuildCountSmallPerButtonPress() const override { return buildCountSmallPerButtonPress; }
        unsigned int GetBuildCountLargePerButtonPress() const override { return buildCountLargePerButtonPress; }
        // The scalar is used directly as an array index, so it must lie from 0 to
        // ShipScalar::Count - 1. The galaxy plays no part in the answer.
        float GetShipScalar(const Galaxy&, ShipScalar::Enum scalar) const override { return shipScalars[scalar]; }
        float GetJumpAngle() const override { return jumpAngle; }
        // Tiers outside the table count as needing zero labs: tier 7 reads the last entry, while
        // tiers 8 and -1 both give 0.
        int GetTierLabCount(int tier) const override { return tier >= 0 && tier < 8 ? tierLabCounts[tier] : 0; }
        float GetTimeForPeaceTreatyCooldown() const override { return timeForPeaceTreatyCooldown; }
        int GetRebellionInfoCount() const override { return int(rebellionInfos.size()); }
        const RebellionInfo* GetRebellionInfo(int index) const override
        {
            // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
            // The pointer leads into the vector, so adding entries to it later can leave an
            // earlier result dangling.
            return index >= 0 && index < int(rebellionInfos.size()) ? &rebellionInfos[size_t(index)] : nullptr;
        }
        float GetResearchSpeedModifier(const Galaxy&) const override { return researchSpeedModifier; }
        float GetFriendlyOrbitBodyBuildTimeScalar() const override { return friendlyBuildTimeScalar; }
        float GetEnemyOrbitBodyBuildTimeScalar() const override { return enemyBuildTimeScalar; }
        float GetNeutralOrbitBodyBuildTimeScalar() const override { return neutralBuildTimeScalar; }
        float GetModuleBuildRateGameSpeedScalar(const Galaxy&) const override { return moduleBuildRateGameSpeedScalar; }
        float GetDiplomaticPointsRateSpeedScalar(const Galaxy&) const override { return diplomaticPointsRateSpeedScalar; }
        int GetNumPersistentDamageEffectDefinitions() const override { return int(persistentDamageEffects.size()); }
        const PersistentDamageEffectDefinition* GetPersistentDamageEffectDefinition(int index) const override
        {
            // Same bounds rule as for the rebellion records: with two effects, indices 0 and 1
            // give an address inside the vector and index 2 gives null. Fill the list before
            // handing out pointers.
            return index >= 0 && index < int(persistentDamageEffects.size()) ? &persistentDamageEffects[size_t(index)]
                                                                              : nullptr;
        }

        float neutralCultureRepel = 1.0f;
        float enemyCultureRepel = 1.0f;
        float armorFactor = 0.0f;
        float inCombatHullRegenerationPenalty = 1.0f;
        float considerBeingDamagedTime = 0.0f;
        // Applies to each pair that damageFactors doesn't list, so with an empty table this one
        // number is the factor for all of them.
        float damagePercentBonus = 1.0f;
        float chanceToHit = 1.0f;
        float percOfBuildTimeForScuttleTime = 0.0f;
        unsigned int buildCountSmallPerButtonPress = 1;
        unsigned int buildCountLargePerButtonPress = 5;
        // All zero at the start. A test must set each scalar its rule multiplies by, or the
        // product is zero.
        float shipScalars[ShipScalar::Count] = {};
        // Radians.
        float jumpAngle = 0.0f;

        float GetShipBuildRateGameSpeedScalar(const Galaxy&) const override { return shipBuildRateGameSpeedScalar; }
        const ParticleSimulationDefinitionRef* GetRallyPointEffect() const override { return rallyPointEffect; }
        CapitalShipLevelData GetCapitalShipLevelData(int level) const override
        {
            // Returned by value, so the caller holds a copy that later edits to the table don't
            // touch. The table has ten entries: level 9 is the last one, and levels 10 and -1 give
            // a default-constructed record.
            return level >= 0 && level < int(capitalShipLevels.size()) ? capitalShipLevels[size_t(level)]
                                                                       : CapitalShipLevelData();
        }
        float GetPurchaseNextLevelTime() const override { return purchaseNextLevelTime; }
        float shipBuildRateGameSpeedScalar = 0.0f;
        float diplomaticPointsRateSpeedScalar = 1.0f;
        // Not owned.
        const ParticleSimulationDefinitionRef* rallyPointEffect = nullptr;
        // Left zero unless a test sets them: no experience is enough for a level.
        std::array<CapitalShipLevelData, 10> capitalShipLevels{};
        float purchaseNextLevelTime = 0.0f;
        float friendlyBuildTimeScalar = 1.0f;
        float enemyBuildTimeScalar = 1.0f;
        float neutralBuildTimeScalar = 1.0f;
        float moduleBuildRateGameSpeedScalar = 0.0f;
        // Holds the definitions themselves, unlike criticalHitEffects below, which holds pointers
        // to effects kept elsewhere.
        std::vector<PersistentDamageEffectDefinition> persistentDamageEffects;
        int GetNumCriticalHitEffects() const override { return int(criticalHitEffects.size()); }
        const ParticleSimulationDefinitionRef* GetCriticalHitEffect(int index) const override
        {
            // Returns the stored pointer itself, so growing the vector doesn't invalidate an
            // earlier result. An entry the test set to null comes back as null, just like an index
            // out of range.
            return index >= 0 && index < int(criticalHitEffects.size()) ? criticalHitEffects[size_t(index)] : nullptr;
        }
        int GetNumCriticalHitEffectSounds() const override { return int(criticalHitSounds.size()); }
        const char16_t* GetCriticalHitEffectSound(int index) const override
        {
            // Out of range gives empty text instead of null, so a caller can read the result as a
            // string without a null check.
            return index >= 0 && index < int(criticalHitSounds.size()) ? criticalHitSounds[size_t(index)] : u"";
        }
        std::vector<const ParticleSimulationDefinitionRef*> criticalHitEffects;
        // Only the pointers are kept. String literals are fine, but text from a temporary string
        // would dangle.
        std::vector<const char16_t*> criticalHitSounds;
        // "tierLabCount-%d" of tiers 0 to 7.
        int tierLabCounts[8] = {};
        float timeForPeaceTreatyCooldown = 0.0f;
        std::vector<RebellionInfo> rebellionInfos;
        float researchSpeedModifier = 0.0f;

        // Gives the address of a member, so the result is never null and edits to the record show
        // through a pointer obtained earlier. The two AI records below work the same way.
        const PlayerTradeNetworkDef* GetPlayerTradeNetworkDef() const override { return &playerTradeNetworkDef; }
        PlayerTradeNetworkDef playerTradeNetworkDef;
        const PlayerAISharedDef* GetPlayerAISharedDef() const override { return &playerAISharedDef; }
        PlayerAISharedDef playerAISharedDef;
        // Filled from a hand-written fixture by the tests that need it.
        const PlayerDiplomacyAIDef* GetPlayerDiplomacyAIDef() const override { return &playerDiplomacyAIDef; }
        PlayerDiplomacyAIDef playerDiplomacyAIDef;
        float GetDefaultSalvageRefundPercent() const override { return defaultSalvageRefundPercent; }
        float GetBountyThresholdMin() const override { return bountyThresholdMin; }
        float GetBountyThresholdMax() const override { return bountyThresholdMax; }
        float GetBountyPerExperiencePointMin() const override { return bountyPerExperiencePointMin; }
        float GetBountyPerExperiencePointMax() const override { return bountyPerExperiencePointMax; }
        float GetChangeBountySmallAmount() const override
        {
            // While bountyStepFrom is set, it decides and the local amount is ignored: with 50
            // here and 100 there, the answer is 100. The other object is asked on each call, so
            // its later changes show too.
            return bountyStepFrom != nullptr ? bountyStepFrom->GetChangeBountySmallAmount() : changeBountySmallAmount;
        }
        float GetBaseTaxRatePerPopulation() const override { return baseTaxRatePerPopulation; }
        float GetPlanetExperienceGainedForDestroying() const override { return planetExperienceForDestroying; }
        float GetFleetSupplyScalar(const Galaxy&) const override { return fleetSupplyScalar; }
        float defaultSalvageRefundPercent = 0.0f;
        float bountyThresholdMin = 0.0f;
        float bountyThresholdMax = 0.0f;
        float bountyPerExperiencePointMin = 0.0f;
        float bountyPerExperiencePointMax = 0.0f;
        // The pirate screen's bounty step (S12); asked of bountyStepFrom
        // instead when set (the program's constants, for a test that joins a
        // scene of its own to the program's game).
        float changeBountySmallAmount = 0.0f;
        // Not owned. Only the small bounty step is forwarded; the thresholds and the amounts per
        // experience point still come from this object. It must not point back to this object,
        // because the getter would then call itself without end.
        const GameplayConstants* bountyStepFrom = nullptr;
        float baseTaxRatePerPopulation = 0.0f;
        float planetExperienceForDestroying = 0.0f;
        // Starts at 1, so supply multiplied by it stays as it is.
        float fleetSupplyScalar = 1.0f;
        // The damage table's factors by (attack type, armour type).
        std::map<std::pair<int, int>, float> damageFactors;
        float GetPingTime() const override { return pingTime; }
        const ParticleSimulationDefinitionRef* GetPingEffect() const override { return pingEffect; }
        float pingTime = 0.0f;
        // Not owned.
        const ParticleSimulationDefinitionRef* pingEffect = nullptr;
        float GetInCombatFighterBuildRatePenalty() const override { return inCombatFighterBuildRatePenalty; }
        // Zero until a test sets it, unlike inCombatHullRegenerationPenalty, which starts at 1. A
        // test that relies on either should set it explicitly.
        float inCombatFighterBuildRatePenalty = 0.0f;
        // The small craft's visibility distances.
        float GetCannonShellRadiusMultiplier() const override { return cannonShellRadiusMultiplier; }
        float GetDebrisRadiusMultiplier() const override { return debrisRadiusMultiplier; }
        float GetSpaceMineRadiusMultiplier() const override { return spaceMineRadiusMultiplier; }
        float GetFighterRadiusMultiplier() const override { return fighterRadiusMultiplier; }
        float GetEntryVehicleRadiusMultiplier() const override { return entryVehicleRadiusMultiplier; }
        float GetMaxFighterMeshDistanceToCamera() const override { return maxFighterMeshDistanceToCamera; }
        // This multiplier and the five fields after it start at zero, so a distance obtained by
        // multiplying with one of them is zero until the test gives it a value.
        float cannonShellRadiusMultiplier = 0.0f;
        float debrisRadiusMultiplier = 0.0f;
        float spaceMineRadiusMultiplier = 0.0f;
        float fighterRadiusMultiplier = 0.0f;
        float entryVehicleRadiusMultiplier = 0.0f;
        float maxFighterMeshDistanceToCamera = 0.0f;
        float GetModuleConstructorRespawnTime() const override { return moduleConstructorRespawnTime; }
        float GetModuleConstructorRespawnTimeWithEnemies() const override
        {
            return moduleConstructorRespawnTimeWithEnemies;
        }
        float moduleConstructorRespawnTime = 0.0f;
        float moduleConstructorRespawnTimeWithEnemies = 0.0f;
        float GetStartingPopulationPercOfMax() const override { return startingPopulationPercOfMax; }
        float GetPopulationGrowthPercWhenBombed() const override { return populationGrowthPercWhenBombed; }
        float GetConsiderBeingBombedTimeForPopulationGrowth() const override
        {
            return considerBeingBombedTimeForPopulationGrowth;
        }
        float GetIncomeRateGameSpeedScalar(const Galaxy&) const override { return incomeRateGameSpeedScalar; }
        float startingPopulationPercOfMax = 0.0f;
        // The one field in this population group that starts at 1; its neighbours start at 0.
        float populationGrowthPercWhenBombed = 1.0f;
        float considerBeingBombedTimeForPopulationGrowth = 0.0f;
        float incomeRateGameSpeedScalar = 0.0f;
        float GetCultureDecayRate() const override { return cultureDecayRate; }
        float GetCultureConnectionReferenceLength(const Galaxy&) const override { return cultureConnectionReferenceLength; }
        float cultureDecayRate = 0.0f;
        // A length of zero is no usable divisor, so a test whose rule divides by it has to set it
        // first.
        float cultureConnectionReferenceLength = 0.0f;
        // The planets' health, allegiance and culture takeover constants.
        const PlanetRuleConstants& GetPlanetRuleConstants() const override { return planetRules; }
        // A planet at any distance holds full allegiance unless a test says otherwise.
        PlanetRuleConstants planetRules = []() {
            // The lambda runs once per constructed object. It starts from the record's own
            // defaults and replaces only the allegiance table, so the other planet rules keep the
            // values PlanetRuleConstants gives them.
            PlanetRuleConstants rules;
            // Looping by reference matters: a plain float would change a copy and leave the table
            // as it was.
            for (float& base : rules.planetBaseAllegianceAtDistance)
            {
                base = 1.0f;
            }
            return rules;
        }();
        float GetEnemyDPSInOrbitBodySquadBuildRateScalar() const override { return enemyDPSSquadBuildRateScalar; }
        float enemyDPSSquadBuildRateScalar = 0.0f;
        float GetCulturePropagationPerc() const override { return culturePropagationPerc; }
        float GetMinPropagatedCultureRate() const override { return minPropagatedCultureRate; }
        float culturePropagationPerc = 0.0f;
        float minPropagatedCultureRate = 0.0f;
        // The orbit bodies' visibility distances and the planet's scuttle time.
        float GetPlanetRadiusMultiplier() const override { return planetRadiusMultiplier; }
        float GetAsteroidRadiusMultiplier() const override { return asteroidRadiusMultiplier; }
        float GetResourceAsteroidRadiusMultiplier() const override { return resourceAsteroidRadiusMultiplier; }
        float GetStarRadiusMultiplier() const override { return starRadiusMultiplier; }
        float GetMainViewIconChildrenPlanetRadiusMultiplier() const override { return childrenPlanetRadiusMultiplier; }
        float GetMainViewIconChildrenAsteroidRadiusMultiplier() const override
        {
            return childrenAsteroidRadiusMultiplier;
        }
        float GetMainViewIconChildrenStarRadiusMultiplier() const override { return childrenStarRadiusMultiplier; }
        float GetPlanetScuttleTime() const override { return planetScuttleTime; }
        // The radius multipliers from here on start at zero, as those of the small craft do, so a
        // visibility test sets the one for the body it places.
        float planetRadiusMultiplier = 0.0f;
        float asteroidRadiusMultiplier = 0.0f;
        float resourceAsteroidRadiusMultiplier = 0.0f;
        float starRadiusMultiplier = 0.0f;
        float childrenPlanetRadiusMultiplier = 0.0f;
        float childrenAsteroidRadiusMultiplier = 0.0f;
        float childrenStarRadiusMultiplier = 0.0f;
        float GetStarBaseRadiusMultiplier() const override { return starBaseRadiusMultiplier; }
        float GetPlanetModuleRadiusMultiplier() const override { return planetModuleRadiusMultiplier; }
        float starBaseRadiusMultiplier = 0.0f;
        float planetModuleRadiusMultiplier = 0.0f;
        float planetScuttleTime = 0.0f;
        // Not owned; NULL: no market.
        const MarketDef* GetMarketDef() const override { return marketDef; }
        const MarketDef* marketDef = nullptr;
        // Not owned; NULL: no pirate raids.
        const PirateRaidDef* GetPirateRaidDef() const override { return pirateRaidDef; }
        const PirateRaidDef* pirateRaidDef = nullptr;
    };
}
