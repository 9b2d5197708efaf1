#pragma once
// The gameplay constants as the entity interfaces, players and computer
// players read them. The answers here are those of a galaxy without a
// constants file (multipliers of 1, rates and limits 0, no records);
// GameplayConstantsSystem answers from "Gameplay.constants". The getters that
// depend on a game speed take the galaxy whose game options choose it.

#include "Game/Entity/Support/ArmorType.h"
#include "Game/Entity/Support/AttackType.h"
#include "Game/Entity/Support/PersistentDamageEffectDefinition.h"
#include "Game/Core/PlanetRuleConstants.h"
#include "Game/Core/RebellionInfo.h"

#include <limits>

namespace Kvar
{
    class MarketDef;
    class PirateRaidDef;
    class PlayerAISharedDef;
    class PlayerDiplomacyAIDef;
    class ParticleSimulationDefinitionRef;
    class PlayerTradeNetworkDef;
    class Galaxy;

    class GameplayConstants
    {
    public:
        virtual ~GameplayConstants() = default;
        // "cultureData": how an orbit body's owner scales a unit's culture repel rate.
        virtual float GetNeutralOrbitBodyCultureRepelRateMultiplier() const { return 1.0f; }
        virtual float GetEnemyOrbitBodyCultureRepelRateMultiplier() const { return 1.0f; }

        // "DamageData": armour factor k, the hull regeneration factor in
        // combat, how long a unit counts as recently damaged, the damage
        // factor of an attack type against an armour type and the chance to
        // hit a target of a hit class (0 to 2).
        virtual float GetHullPointPercentageIncreasePerArmorPoint() const { return 0.0f; }
        virtual float GetInCombatHullRegenerationPenalty() const { return 1.0f; }
        // "InCombatFighterBuildRatePenalty": a rate adjustment (0 leaves
        // the rate, -1 halves it) while a carrier was recently damaged.
        virtual float GetInCombatFighterBuildRatePenalty() const { return 0.0f; }
        virtual float GetConsiderBeingDamagedTime() const { return 0.0f; }
        // "enemyDPSInOrbitBodyISquadOwnerBuildRateScalar": a rate adjustment
        // of a frigate's squad building while enemies deal damage at its
        // orbit body (0 leaves the rate).
        virtual float GetEnemyDPSInOrbitBodySquadBuildRateScalar() const { return 0.0f; }
        virtual float GetDamagePercentBonus(AttackType::Enum, ArmorType::Enum) const { return 1.0f; }
        virtual float GetChanceToHitTargetType(AttackType::Enum, int /*hitClass*/) const { return 1.0f; }
        // "DamageData": the armour types an attack type prefers, best first
        // (rank 0 to 7); here the armour types in their own order.
        virtual ArmorType::Enum GetPreferredArmorType(AttackType::Enum /*attackType*/, int rank) const
        {
            return ArmorType::Enum(rank);
        }
        // "DamageData": the kinds of smoke and fire a damaged hull shows, in
        // file order; NULL past the count.
        virtual int GetNumPersistentDamageEffectDefinitions() const { return 0; }
        virtual const PersistentDamageEffectDefinition* GetPersistentDamageEffectDefinition(int /*index*/) const
        {
            return nullptr;
        }
        // "DamageData": what a critical hit shows and sounds like, one of
        // each drawn per hit; NULL and "" past the count.
        virtual int GetNumCriticalHitEffects() const { return 0; }
        virtual const ParticleSimulationDefinitionRef* GetCriticalHitEffect(int /*index*/) const { return nullptr; }
        virtual int GetNumCriticalHitEffectSounds() const { return 0; }
        virtual const char16_t* GetCriticalHitEffectSound(int /*index*/) const { return u""; }
        // "EconomyData": the share of a ship's build time that scuttling it takes.
        virtual float GetPercOfBuildTimeForScuttleTime() const { return 0.0f; }
        // "EconomyData": what a build button sends without the modifier key.
        virtual unsigned int GetBuildCountSmallPerButtonPress() const { return 0; }
        // "EconomyData": the most a build button sends with the modifier
        // key held; a module command asking for more is refused.
        virtual unsigned int GetBuildCountLargePerButtonPress() const { return 0; }
        // "VisibilityDistanceData": a ship's mesh is drawn within this many
        // render radii of the camera (0: no limit is known, nothing changes).
        virtual float GetCapitalShipRadiusMultiplier() const { return 0.0f; }
        virtual float GetFrigateRadiusMultiplier() const { return 0.0f; }
        virtual float GetStarBaseRadiusMultiplier() const { return 0.0f; }
        virtual float GetPlanetModuleRadiusMultiplier() const { return 0.0f; }

        // The game speed's ship engine scalars and those of a ship in a safe
        // gravity well, each a modifier (0 leaves the limit as it is).
        struct ShipScalar
        {
            enum Enum
            {
                LinearMaxSpeedGameSpeed,
                LinearAccelerationGameSpeed,
                LinearDecelerationGameSpeed,
                LinearMaxSpeedWhileSafe,
                LinearAccelerationWhileSafe,
                LinearDecelerationWhileSafe,
                Count
            };
        };
        virtual float GetShipScalar(const Galaxy&, ShipScalar::Enum) const { return 0.0f; }

        // "jumpAngle", in radians: how far from the destination's direction
        // a ship may stand at its well when it jumps.
        virtual float GetJumpAngle() const { return 0.0f; }
        // "ResearchData": the labs a research tier needs ("tierLabCount-%d",
        // tiers 0 to 7), the grace period of a broken peace treaty in
        // seconds, and the rebellions by level (from level 1 at index 0).
        virtual int GetTierLabCount(int /*tier*/) const { return 0; }
        virtual float GetTimeForPeaceTreatyCooldown() const { return 0.0f; }
        virtual int GetRebellionInfoCount() const { return 0; }
        virtual const RebellionInfo* GetRebellionInfo(int /*index*/) const { return nullptr; }
        // The research speed setting's modifier of every research time (0
        // leaves the times as they are).
        virtual float GetResearchSpeedModifier(const Galaxy&) const { return 0.0f; }
        // Ship building: the game speed's "shipBuildRateGameSpeedScalar" (a
        // modifier, 0 leaves build times as they are) and the effect that
        // marks a rally target (NULL: none).
        virtual float GetShipBuildRateGameSpeedScalar(const Galaxy&) const { return 0.0f; }
        virtual const ParticleSimulationDefinitionRef* GetRallyPointEffect() const { return nullptr; }
        // "pingTime": seconds a pinged entity stays highlighted; the effect
        // data's "pingEffect" (none without the constants file).
        virtual float GetPingTime() const { return 0.0f; }
        virtual const ParticleSimulationDefinitionRef* GetPingEffect() const { return nullptr; }

        // "CapitalShipData": one record per experience level (0 to 9). Without
        // the constants file no experience is ever enough for a level.
        struct CapitalShipLevelData
        {
            float experienceNeededForNextLevel = std::numeric_limits<float>::max();
            float experienceGainedForDestroying = 0.0f;
            float upgradePriceForNextLevel = 0.0f;
        };
        virtual CapitalShipLevelData GetCapitalShipLevelData(int /*level*/) const { return CapitalShipLevelData(); }
        virtual float GetPurchaseNextLevelTime() const { return 0.0f; }
        virtual const ParticleSimulationDefinitionRef* GetLevelUpEffect() const { return nullptr; }
        virtual const char16_t* GetLevelUpEffectSoundID() const { return u""; }
        // "StarBaseData": the factor of star base upgrade times in a gravity
        // well owned by a friend of the star base's owner, by another player
        // (divided by the owner's research multiplier), or by none.
        virtual float GetFriendlyOrbitBodyBuildTimeScalar() const { return 1.0f; }
        virtual float GetEnemyOrbitBodyBuildTimeScalar() const { return 1.0f; }
        virtual float GetNeutralOrbitBodyBuildTimeScalar() const { return 1.0f; }
        // The build speed data of the game's build speed: the modifier of
        // module and upgrade build rates (0 leaves them as they are).
        virtual float GetModuleBuildRateGameSpeedScalar(const Galaxy&) const { return 0.0f; }
        // "playerTradeNetworkDef"; NULL for none (no route bonus).
        virtual const PlayerTradeNetworkDef* GetPlayerTradeNetworkDef() const { return nullptr; }
        // "playerAISharedDef"; NULL for none (every style weight 0).
        virtual const PlayerAISharedDef* GetPlayerAISharedDef() const { return nullptr; }
        // "playerDiplomacyAIDef": the diplomacy AI's tuning; NULL for none.
        virtual const PlayerDiplomacyAIDef* GetPlayerDiplomacyAIDef() const { return nullptr; }
        // "EconomyData": the share of a purchase a finished entity gives
        // back, and the bounty paid per experience point of a destroyed unit,
        // from the rate at the lower bounty threshold to the rate at the upper.
        virtual float GetDefaultSalvageRefundPercent() const { return 0.0f; }
        virtual float GetBountyThresholdMin() const { return 0.0f; }
        virtual float GetBountyThresholdMax() const { return 0.0f; }
        virtual float GetBountyPerExperiencePointMin() const { return 0.0f; }
        virtual float GetBountyPerExperiencePointMax() const { return 0.0f; }
        // The pirate screen's "smallAmount" of its change-bounty button: what
        // one ordinary press adds to a bounty, and the computer players'
        // bounty step (0 here: no bid). The program's constants answer the
        // step taken when the game started.
        virtual float GetChangeBountySmallAmount() const { return 0.0f; }
        // "PlanetData": the tax a star base earns per point of population,
        // and the experience for destroying a planet.
        virtual float GetBaseTaxRatePerPopulation() const { return 0.0f; }
        virtual float GetPlanetExperienceGainedForDestroying() const { return 0.0f; }
        // The "fleetSupplyScalar" of the fleet supply block the game's option selects.
        virtual float GetFleetSupplyScalar(const Galaxy&) const { return 1.0f; }
        // "VisibilityDistanceData": beyond which camera distance a small
        // craft's mesh is no longer drawn, as a multiple of its render radius
        // (the entry vehicle's is a distance of its own), and the camera
        // distance within which a squad shows its fighters instead of its
        // icon. 0 draws none of them.
        virtual float GetCannonShellRadiusMultiplier() const { return 0.0f; }
        virtual float GetDebrisRadiusMultiplier() const { return 0.0f; }
        virtual float GetSpaceMineRadiusMultiplier() const { return 0.0f; }
        virtual float GetFighterRadiusMultiplier() const { return 0.0f; }
        virtual float GetEntryVehicleRadiusMultiplier() const { return 0.0f; }
        virtual float GetMaxFighterMeshDistanceToCamera() const { return 0.0f; }
        // "PlanetData": the seconds before a planet's missing module
        // constructor is replaced, without and with enemies at the planet.
        virtual float GetModuleConstructorRespawnTime() const { return 0.0f; }
        virtual float GetModuleConstructorRespawnTimeWithEnemies() const { return 0.0f; }
        // "PlanetData" as a planet's resources read it: the share of the
        // maximum a new planet starts with, the growth factor while it was
        // bombed recently and how long that lasts; the income speed's
        // "incomeRateGameSpeedScalar" (a modifier, 0 leaves incomes as they
        // are). The base allegiance by jump distance is in the planet rules.
        virtual float GetStartingPopulationPercOfMax() const { return 0.0f; }
        virtual float GetPopulationGrowthPercWhenBombed() const { return 1.0f; }
        virtual float GetConsiderBeingBombedTimeForPopulationGrowth() const { return 0.0f; }
        virtual float GetIncomeRateGameSpeedScalar(const Galaxy&) const { return 0.0f; }
        // The game speed's "diplomaticPointsRateSpeedScalar", a factor of
        // the diplomatic points' rate (1 without the file: the plain rate).
        virtual float GetDiplomaticPointsRateSpeedScalar(const Galaxy&) const { return 1.0f; }
        // How a summed modifier x becomes a factor:
        // 1 + x for x >= 0, 1 / (1 - x) below, so no sum ever gives 0 or less.
        static float ModifierAsMultiplier(float x) { return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x); }
        // "CultureData": the points per second a lane side's leader gains
        // while nobody feeds the side (only a negative value decays them);
        // and the game speed's "cultureConnectionReferenceLength", the lane
        // length at which culture points grow at the plain rate. Without the
        // constants file no culture moves.
        virtual float GetCultureDecayRate() const { return 0.0f; }
        virtual float GetCultureConnectionReferenceLength(const Galaxy&) const { return 0.0f; }
        // "CultureData" as the galaxy's spread reads it: the share of a
        // dominated lane's flow passed on past its far end, and the rate a
        // passed-on flow must exceed to go on. Without the constants file
        // nothing passes a lane.
        virtual float GetCulturePropagationPerc() const { return 0.0f; }
        virtual float GetMinPropagatedCultureRate() const { return 0.0f; }
        // "PlanetData": the planets' health, allegiance and culture takeover rules.
        virtual const PlanetRuleConstants& GetPlanetRuleConstants() const
        {
            static constexpr PlanetRuleConstants neutral{};
            return neutral;
        }
        // "VisibilityDistanceData" of the orbit bodies: an orbit body's mesh
        // is drawn within this many render radii of the camera, and its
        // children show as icons beyond the "mainViewIconChildren" ones. 0:
        // no mesh is drawn by distance and children never turn into icons.
        virtual float GetPlanetRadiusMultiplier() const { return 0.0f; }
        virtual float GetAsteroidRadiusMultiplier() const { return 0.0f; }
        virtual float GetResourceAsteroidRadiusMultiplier() const { return 0.0f; }
        virtual float GetStarRadiusMultiplier() const { return 0.0f; }
        virtual float GetMainViewIconChildrenPlanetRadiusMultiplier() const { return 0.0f; }
        virtual float GetMainViewIconChildrenAsteroidRadiusMultiplier() const { return 0.0f; }
        virtual float GetMainViewIconChildrenStarRadiusMultiplier() const { return 0.0f; }
        // "marketDef": the resource market's tuning values; NULL for none
        // (nothing trades and no price moves).
        virtual const MarketDef* GetMarketDef() const { return nullptr; }
        // "pirateRaidDef": the pirate raids' tuning values; NULL for none (no
        // pirate warns, raids or takes a quest).
        virtual const PirateRaidDef* GetPirateRaidDef() const { return nullptr; }
        // "PlanetData": "scuttleTime", the seconds scuttling a planet takes.
        virtual float GetPlanetScuttleTime() const { return 0.0f; }
        // "AIData": the kill-time ratio at which a computer player's attack
        // still counts as winning.
        virtual float GetAIRetreatThreshold() const { return 0.25f; }
    };
}
