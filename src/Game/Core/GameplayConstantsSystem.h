#pragma once
// GameplayConstantsSystem (g_GameplayConstantsSystem): the balance numbers
// the whole game layer shares, read from "Gameplay.constants" in the
// "GameInfo" data folder. The game object starts it once; the developer tools
// reload it when the file changes (Load again: every list refilled, the
// checksum replaced).
//
// How data flows. The file's object "GameplayConstants" is this record: the
// top-level values, then one object per block in a fixed order, each block
// one key list (Transfer) for both directions. The blocks that depend on a
// game speed are stored once per speed, under the block's key followed by
// "-" and the speed's name ("buildSpeedData-Slow" ...); a galaxy's game
// options pick the entry (the getters taking a Galaxy). Derived values (each
// attack type's armour types ordered by damage bonus, the planet rules) are
// recomputed after every read and never stored.
//
// What it guarantees:
//   - Nothing is allocated until the first read: a run that never loads the
//     constants pays for a pointer. Before StartUp (or after ShutDown) every
//     getter reports "m_IsStartedUp" and answers the defaults.
//   - The running checksum of the archive read (strings count in the binary
//     form only) is kept as GetCheckSum, the constants' part of the build
//     identity, so two machines with different constants cannot play
//     together.
//   - A missing file is reported by the data file system and changes
//     nothing; a file found that yields no archive is reported with its name
//     and changes nothing either.
//   - Lists hold what the game can use: the critical-hit effects and sounds
//     (3), the persistent hull damage effects (6) and the rebellion levels
//     (3) keep their first items, and the base allegiance by distance holds
//     11; a surplus is read and dropped with the "exceeds the maximum
//     allowed" report naming the file and the key, and the read goes on.
//     Allegiance entries the file does not give are 0.
//   - "jumpAngle" is degrees in the file and radians in memory.
//   - "targetTypeCounterData" reads and writes nothing: the counter table
//     is fixed (BuildShipsAI::GetCounterRoles).
//
// It implements the narrow GameplayConstants whole; the galaxy's options that
// choose a speed's entry are GalaxySetup::gameOptions. Tests set single
// values through TestConstants; the real file is read from
// tests/Game/Core/Fixtures/Gameplay.constants through
// tests/Support/ConstantsDataFolder (the determinism harness runs the
// skirmish on it once).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Sound/SoundID.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Support/FleetInfoRole.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/TargetType.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

#include <cstdint>
#include <memory>

namespace Kvar
{
    class Galaxy;

    class GameplayConstantsSystem final : public Archivable, public GameplayConstants
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"Gameplay.constants";
        static constexpr const char16_t* OBJECT_NAME = u"GameplayConstants";
        static constexpr int MAX_CRITICAL_HIT_EFFECTS = 3;
        static constexpr int MAX_PERSISTENT_DAMAGE_EFFECTS = 6;
        static constexpr int MAX_REBELLION_INFOS = 3;
        static constexpr int EXPERIENCE_LEVEL_COUNT = 10;
        static constexpr int RESEARCH_TIER_COUNT = 8;

        // A block of the file: one key list (TransferBlock) serves both
        // directions.
        template <class Self>
        struct KeyedBlock : Archivable
        {
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
        };

        struct EconomyData : KeyedBlock<EconomyData>
        {
            float defaultSalvageRefundPercent = 0.0f;
            float bountyPerExperiencePointMin = -1.0f;
            float bountyPerExperiencePointMax = -1.0f;
            float bountyThresholdMin = -1.0f;
            float bountyThresholdMax = -1.0f;
            float percOfBuildTimeForScuttleTime = -1.0f;
            unsigned int buildCountSmallPerButtonPress = 0;
            unsigned int buildCountLargePerButtonPress = 0;
            float minTimeBetweenResourcePickUps = -1.0f;
        };

        struct PlanetData : KeyedBlock<PlanetData>
        {
            PlanetData() { rules.healthRegenRatePercWhenBombed = -1.0f; }
            // The planet interface's own rules are read in place.
            PlanetRuleConstants rules;
            float startingPopulationPercOfMax = 0.0f;
            float considerBeingBombedTimeForPopulationGrowth = 0.0f;
            float populationGrowthPercWhenBombed = 0.0f;
            float moduleConstructorRespawnTime = 0.0f;
            float moduleConstructorRespawnTimeWithEnemies = 0.0f;
            float baseTaxRatePerPopulation = 0.0f;
            float experienceGainedForDestroying = 0.0f;
            float scuttleTime = 0.0f;
        };

        struct PerExperienceLevelData : KeyedBlock<PerExperienceLevelData>
        {
            float experienceNeededForNextLevel = 0.0f;
            float experienceGainedForDestroying = 0.0f;
            float upgradePriceForNextLevel = 0.0f;
        };

        struct CapitalShipData : KeyedBlock<CapitalShipData>
        {
            FixedArray<PerExperienceLevelData, EXPERIENCE_LEVEL_COUNT> levels;
            ParticleSimulationDefinitionRef levelUpEffectName;
            SoundID levelUpEffectSoundID;
            float purchaseNextLevelTime = 0.0f;
        };

        struct CultureData : KeyedBlock<CultureData>
        {
            float minPropagatedCultureRate = 0.0f;
            float culturePropagationPerc = 0.0f;
            float cultureDecayRate = 0.0f;
            float neutralOrbitBodyCultureRepelRateMultiplier = 0.0f;
            float enemyOrbitBodyCultureRepelRateMultiplier = 0.0f;
        };

        struct EffectData : KeyedBlock<EffectData>
        {
            ParticleSimulationDefinitionRef pingEffect;
            ParticleSimulationDefinitionRef rallyPointEffect;
        };

        struct OrbitBodyData : KeyedBlock<OrbitBodyData>
        {
            float minStarToPlanetGravityDistance = -1.0f;
            float minInterPlanetGravityDistance = -1.0f;
            float maxInterPlanetGravityDistance = -1.0f;
        };

        struct StarBaseData : KeyedBlock<StarBaseData>
        {
            float friendlyOrbitBodyBuildTimeScalar = -1.0f;
            float neutralOrbitBodyBuildTimeScalar = -1.0f;
            float enemyOrbitBodyBuildTimeScalar = -1.0f;
        };

        // The chance to hit each kind of target, by TargetType.
        struct FloatPerTargetType : KeyedBlock<FloatPerTargetType>
        {
            float values[TargetType::EnumSize] = {};
        };

        struct PersistentDamageEffect : KeyedBlock<PersistentDamageEffect>
        {
            PersistentDamageEffectDefinition definition;
        };

        struct DamageData : Archivable
        {
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FloatPerTargetType chanceToHitTargetType[AttackType::EnumSize];
            float damagePercentBonus[AttackType::EnumSize][ArmorType::EnumSize] = {};
            float hullPointPercentageIncreasePerArmorPoint = -1.0f;
            FixedVector<ParticleSimulationDefinitionRef, MAX_CRITICAL_HIT_EFFECTS> criticalHitEffectNames;
            FixedVector<SoundID, MAX_CRITICAL_HIT_EFFECTS> criticalHitEffectSoundIDs;
            FixedVector<PersistentDamageEffect, MAX_PERSISTENT_DAMAGE_EFFECTS> persistentHullDamageEffects;
            float inCombatHullRegenerationPenalty = -1.0f;
            float inCombatFighterBuildRatePenalty = 0.0f;
            float considerBeingDamagedTime = -1.0f;
            float enemyDPSInOrbitBodyISquadOwnerBuildRateScalar = 0.0f;
            // Derived after every read: each attack type's armour types by
            // damage bonus, largest first, equal bonuses in armour order.
            ArmorType::Enum sortedArmorTypes[AttackType::EnumSize][ArmorType::EnumSize] = {};

            void SortArmorTypes();

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        struct RebellionInfoRecord : KeyedBlock<RebellionInfoRecord>
        {
            RebellionInfo info;
        };

        struct ResearchData : KeyedBlock<ResearchData>
        {
            int tierLabCount[RESEARCH_TIER_COUNT] = {};
            FixedVector<RebellionInfoRecord, MAX_REBELLION_INFOS> rebellionInfos;
        };

        struct VisibilityDistanceData : KeyedBlock<VisibilityDistanceData>
        {
            float capitalShipRadiusMultiplier = 0.0f;
            float entryVehicleRadiusMultiplier = 0.0f;
            float frigateRadiusMultiplier = 0.0f;
            float planetRadiusMultiplier = 0.0f;
            float asteroidRadiusMultiplier = 0.0f;
            float resourceAsteroidRadiusMultiplier = 0.0f;
            float debrisRadiusMultiplier = 0.0f;
            float cannonShellRadiusMultiplier = 0.0f;
            float starRadiusMultiplier = 0.0f;
            float planetModuleRadiusMultiplier = 0.0f;
            float starBaseRadiusMultiplier = 0.0f;
            float spaceMineRadiusMultiplier = 0.0f;
            float fighterRadiusMultiplier = 0.0f;
            float maxFighterMeshDistanceToCamera = 0.0f;
            float mainViewIconChildrenPlanetRadiusMultiplier = 0.0f;
            float mainViewIconChildrenAsteroidRadiusMultiplier = 0.0f;
            float mainViewIconChildrenStarRadiusMultiplier = 0.0f;
            float veryDistantIconFadeNearThresholdDistance = 0.0f;
            float veryDistantIconFadeFarThresholdDistance = 0.0f;
        };

        struct PhysicsData : KeyedBlock<PhysicsData>
        {
            float shipLinearMaxSpeedWhileSafeScalar = 0.0f;
            float shipLinearAccelerationWhileSafeScalar = 0.0f;
            float shipLinearDecelerationWhileSafeScalar = 0.0f;
        };

        struct BuildSpeedData : KeyedBlock<BuildSpeedData>
        {
            float shipBuildRateGameSpeedScalar = 0.0f;
            float moduleBuildRateGameSpeedScalar = 0.0f;
        };

        struct CultureSpeedData : KeyedBlock<CultureSpeedData>
        {
            float cultureConnectionReferenceLength = 0.0f;
            float allegianceShiftRateScalar = 0.0f;
        };

        struct ResearchSpeedData : KeyedBlock<ResearchSpeedData>
        {
            float researchRateGameSpeedScalar = 0.0f;
        };

        struct IncomeSpeedData : KeyedBlock<IncomeSpeedData>
        {
            float incomeRateGameSpeedScalar = 0.0f;
        };

        struct FleetSupplyData : KeyedBlock<FleetSupplyData>
        {
            float fleetSupplyScalar = 0.0f;
        };

        struct ShipPhysicsSpeedData : KeyedBlock<ShipPhysicsSpeedData>
        {
            float shipLinearMaxSpeedGameSpeedScalar = 0.0f;
            float shipLinearAccelerationGameSpeedScalar = 0.0f;
            float shipLinearDecelerationGameSpeedScalar = 0.0f;
        };

        struct DiplomaticPointsSpeedData : KeyedBlock<DiplomaticPointsSpeedData>
        {
            float diplomaticPointsRateSpeedScalar = 0.0f;
        };

        // Reads and writes nothing: the table is fixed.
        struct TargetTypeCounterData : Archivable
        {
            void Read(Archive&) override {}
            void Write(Archive&) override {}

            // The frigate roles that counter an enemy fleet role, in draw order.
            static const FixedVector<FrigateRoleType::Enum, 5>& GetCounters(FleetInfoRole::Enum targetKind);
        };

        struct AIData : KeyedBlock<AIData>
        {
            float aiRetreatThreshold = 0.25f;
        };

        // Everything the file holds, made at the first read.
        struct Blocks;

        GameplayConstantsSystem();
        ~GameplayConstantsSystem() override;
        GameplayConstantsSystem(const GameplayConstantsSystem&) = delete;
        GameplayConstantsSystem& operator=(const GameplayConstantsSystem&) = delete;

        // Loads the file; once per game object's start-up.
        void StartUp();
        // Empties the damage lists and leaves the values until the next load.
        void ShutDown();
        // Reads the file over the current values (also the reload on a file
        // change). False when it was not found or yielded no archive (the
        // values stay as they were) or its read failed: at the first load a
        // text file's values that read are taken all the same, each that did
        // not keeping its default; otherwise nothing of a failed file is
        // taken.
        bool Load();
        bool IsStartedUp() const { return m_IsStartedUp; }
        uint32_t GetCheckSum() const { return m_CheckSum; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Block getters, asserting "m_IsStartedUp".
        const EconomyData& GetEconomyData() const;
        const PlanetData& GetPlanetData() const;
        const CapitalShipData& GetCapitalShipData() const;
        const CultureData& GetCultureData() const;
        const EffectData& GetEffectData() const;
        const OrbitBodyData& GetOrbitBodyData() const;
        const StarBaseData& GetStarBaseData() const;
        const DamageData& GetDamageData() const;
        const ResearchData& GetResearchData() const;
        const VisibilityDistanceData& GetVisibilityDistanceData() const;
        const PhysicsData& GetPhysicsData() const;
        const AIData& GetAIData() const;
        float GetZoomDistanceLevel0ScalarForPlanets() const;
        float GetZoomDistanceLevel0ScalarForNonPlanets() const;
        float GetZoomDistanceLevel(int level) const;
        float GetNearFarThreshold() const;
        float GetBaseHyperspaceRange() const;

        // The entries the galaxy's game options choose.
        const BuildSpeedData& GetBuildSpeedData(const Galaxy& galaxy) const;
        const CultureSpeedData& GetCultureSpeedData(const Galaxy& galaxy) const;
        const ResearchSpeedData& GetResearchSpeedData(const Galaxy& galaxy) const;
        const IncomeSpeedData& GetIncomeSpeedData(const Galaxy& galaxy) const;
        const FleetSupplyData& GetFleetSupplyData(const Galaxy& galaxy) const;
        const ShipPhysicsSpeedData& GetShipPhysicsSpeedData(const Galaxy& galaxy) const;
        const DiplomaticPointsSpeedData& GetDiplomaticPointsSpeedData(const Galaxy& galaxy) const;

        // GameplayConstants.
        float GetNeutralOrbitBodyCultureRepelRateMultiplier() const override;
        float GetEnemyOrbitBodyCultureRepelRateMultiplier() const override;
        float GetHullPointPercentageIncreasePerArmorPoint() const override;
        float GetInCombatHullRegenerationPenalty() const override;
        float GetInCombatFighterBuildRatePenalty() const override;
        float GetConsiderBeingDamagedTime() const override;
        float GetEnemyDPSInOrbitBodySquadBuildRateScalar() const override;
        float GetDamagePercentBonus(AttackType::Enum attackType, ArmorType::Enum armorType) const override;
        float GetChanceToHitTargetType(AttackType::Enum attackType, int hitClass) const override;
        ArmorType::Enum GetPreferredArmorType(AttackType::Enum attackType, int rank) const override;
        int GetNumPersistentDamageEffectDefinitions() const override;
        const PersistentDamageEffectDefinition* GetPersistentDamageEffectDefinition(int index) const override;
        int GetNumCriticalHitEffects() const override;
        const ParticleSimulationDefinitionRef* GetCriticalHitEffect(int index) const override;
        int GetNumCriticalHitEffectSounds() const override;
        const char16_t* GetCriticalHitEffectSound(int index) const override;
        float GetPercOfBuildTimeForScuttleTime() const override;
        unsigned int GetBuildCountSmallPerButtonPress() const override;
        unsigned int GetBuildCountLargePerButtonPress() const override;
        float GetCapitalShipRadiusMultiplier() const override;
        float GetFrigateRadiusMultiplier() const override;
        float GetStarBaseRadiusMultiplier() const override;
        float GetPlanetModuleRadiusMultiplier() const override;
        float GetShipScalar(const Galaxy& galaxy, ShipScalar::Enum scalar) const override;
        float GetJumpAngle() const override;
        int GetTierLabCount(int tier) const override;
        float GetTimeForPeaceTreatyCooldown() const override;
        int GetRebellionInfoCount() const override;
        const RebellionInfo* GetRebellionInfo(int index) const override;
        float GetResearchSpeedModifier(const Galaxy& galaxy) const override;
        float GetShipBuildRateGameSpeedScalar(const Galaxy& galaxy) const override;
        const ParticleSimulationDefinitionRef* GetRallyPointEffect() const override;
        float GetPingTime() const override;
        const ParticleSimulationDefinitionRef* GetPingEffect() const override;
        CapitalShipLevelData GetCapitalShipLevelData(int level) const override;
        float GetPurchaseNextLevelTime() const override;
        const ParticleSimulationDefinitionRef* GetLevelUpEffect() const override;
        const char16_t* GetLevelUpEffectSoundID() const override;
        float GetFriendlyOrbitBodyBuildTimeScalar() const override;
        float GetEnemyOrbitBodyBuildTimeScalar() const override;
        float GetNeutralOrbitBodyBuildTimeScalar() const override;
        float GetModuleBuildRateGameSpeedScalar(const Galaxy& galaxy) const override;
        const PlayerTradeNetworkDef* GetPlayerTradeNetworkDef() const override;
        const PlayerAISharedDef* GetPlayerAISharedDef() const override;
        const PlayerDiplomacyAIDef* GetPlayerDiplomacyAIDef() const override;
        float GetDefaultSalvageRefundPercent() const override;
        float GetBountyThresholdMin() const override;
        float GetBountyThresholdMax() const override;
        float GetBountyPerExperiencePointMin() const override;
        float GetBountyPerExperiencePointMax() const override;
        // The bounty step is no key of the file: the game takes it from the
        // pirate screen's definition when a game starts and keeps it for
        // that game (SetChangeBountySmallAmount), so a definition reloaded
        // mid-game cannot make two machines' computer players bid apart.
        float GetChangeBountySmallAmount() const override { return m_ChangeBountySmallAmount; }
        void SetChangeBountySmallAmount(float amount) { m_ChangeBountySmallAmount = amount; }
        float GetBaseTaxRatePerPopulation() const override;
        float GetPlanetExperienceGainedForDestroying() const override;
        float GetFleetSupplyScalar(const Galaxy& galaxy) const override;
        float GetCannonShellRadiusMultiplier() const override;
        float GetDebrisRadiusMultiplier() const override;
        float GetSpaceMineRadiusMultiplier() const override;
        float GetFighterRadiusMultiplier() const override;
        float GetEntryVehicleRadiusMultiplier() const override;
        float GetMaxFighterMeshDistanceToCamera() const override;
        float GetModuleConstructorRespawnTime() const override;
        float GetModuleConstructorRespawnTimeWithEnemies() const override;
        float GetStartingPopulationPercOfMax() const override;
        float GetPopulationGrowthPercWhenBombed() const override;
        float GetConsiderBeingBombedTimeForPopulationGrowth() const override;
        float GetIncomeRateGameSpeedScalar(const Galaxy& galaxy) const override;
        float GetDiplomaticPointsRateSpeedScalar(const Galaxy& galaxy) const override;
        float GetCultureDecayRate() const override;
        float GetCultureConnectionReferenceLength(const Galaxy& galaxy) const override;
        float GetCulturePropagationPerc() const override;
        float GetMinPropagatedCultureRate() const override;
        const PlanetRuleConstants& GetPlanetRuleConstants() const override;
        float GetPlanetRadiusMultiplier() const override;
        float GetAsteroidRadiusMultiplier() const override;
        float GetResourceAsteroidRadiusMultiplier() const override;
        float GetStarRadiusMultiplier() const override;
        float GetMainViewIconChildrenPlanetRadiusMultiplier() const override;
        float GetMainViewIconChildrenAsteroidRadiusMultiplier() const override;
        float GetMainViewIconChildrenStarRadiusMultiplier() const override;
        const MarketDef* GetMarketDef() const override;
        const PirateRaidDef* GetPirateRaidDef() const override;
        float GetPlanetScuttleTime() const override;
        float GetAIRetreatThreshold() const override;

    private:
        // The blocks read, or the defaults (reported) before the start-up.
        const Blocks& GetBlocks() const;
        Blocks& MakeBlocks();

        template <class IO>
        void Transfer(IO& io, Blocks& blocks);

        std::unique_ptr<Blocks> m_pBlocks;
        uint32_t m_CheckSum = 0;
        bool m_IsStartedUp = false;
        float m_ChangeBountySmallAmount = 0.0f;
    };

    extern GameplayConstantsSystem g_GameplayConstantsSystem;
}
