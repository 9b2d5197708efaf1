#include "Game/Core/GameplayConstantsSystem.h"

#include "Engine/Archive/ArchiveExcessText.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/AI/BuildShipsAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Core/BuildSpeed.h"
#include "Game/Core/CultureSpeed.h"
#include "Game/Core/DiplomaticPointsSpeed.h"
#include "Game/Core/FleetSupplyScalar.h"
#include "Game/Core/IncomeSpeed.h"
#include "Game/Core/ResearchSpeed.h"
#include "Game/Core/ShipPhysicsSpeed.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Galaxy/PirateRaidDef.h"
#include "Game/Player/PlayerAISharedDef.h"
#include "Game/Player/PlayerTradeNetworkDef.h"

#include <type_traits>

namespace Kvar
{
    namespace
    {
        // "jumpAngle" is degrees in the file: the single-precision factors
        // of the conversion, multiplied in double precision, so 45 reads as
        // 0.7853982 and writes back as 45.
        constexpr double JUMP_ANGLE_DEGREES_TO_RADIANS = 0.017453293005625408;
        constexpr double JUMP_ANGLE_RADIANS_TO_DEGREES = 57.29577791868205;

        using Key = FixedString<96>;

        // A list that holds fewer items than a file gives, as a value report
        // naming the file and the key: the read goes on and the other values
        // are kept.
        void ReportExcessKept(Archive& archive, const char16_t* countKey, int count, int capacity)
        {
            ReportText text;
            FormatExcessText(text, countKey, count, capacity);
            ArchiveValueReport::Report(archive, countKey, text.Get());
        }

        // A block stored once per value of a speed enumeration, under
        // "<base>-<name>".
        template <class IO, class Block, int N, class Speed>
        void TransferPerSpeed(IO& io, const char16_t* base, FixedArray<Block, N>& blocks, Speed)
        {
            static_assert(N == Speed::EnumSize);
            for (int i = 0; i < N; ++i)
            {
                Key key;
                String::Format(key, u"%s-%s", base, Speed::NAMES[i]);
                io.Object(key.Get(), blocks[i]);
            }
        }

        // The base allegiance by jump distance: always written with all its
        // entries; a file's surplus is read and dropped (reported), entries
        // it does not give are 0.
        template <class IO>
        void TransferAllegiance(IO& io, float (&values)[PlanetRuleConstants::ALLEGIANCE_DISTANCE_COUNT])
        {
            constexpr int N = PlanetRuleConstants::ALLEGIANCE_DISTANCE_COUNT;
            const char16_t* countKey = u"planetBaseAllegianceAtDistanceCount";
            const char16_t* itemKey = u"allegiance";
            Archive& archive = io.GetArchive();
            if constexpr (IO::IS_READING)
            {
                const int count = ArchiveCountedField::ReadCount(archive, countKey, 4, 1, itemKey, true);
                if (count < 0)
                {
                    return;
                }
                if (count > N)
                {
                    ReportExcessKept(archive, countKey, count, N);
                }
                const int kept = count < N ? count : N;
                for (int i = 0; i < N; ++i)
                {
                    values[i] = 0.0f;
                }
                for (int i = 0; i < kept; ++i)
                {
                    archive.ReadFloat(itemKey, values[i]);
                    if (!ArchiveCountedField::CheckItemFound(archive, itemKey))
                    {
                        return;
                    }
                }
                ArchiveCountedField::SkipItems<float>(archive, itemKey, count - kept);
            }
            else
            {
                ArchiveCountedField::WriteCount(archive, countKey, N);
                for (const float value : values)
                {
                    archive.WriteFloat(itemKey, value);
                }
            }
        }

        // A capped list whose surplus is read and dropped (reported).
        template <class IO, class T, int N>
        void TransferCappedList(IO& io, const char16_t* countKey, const char16_t* itemKey, FixedVector<T, N>& list)
        {
            Archive& archive = io.GetArchive();
            if constexpr (!IO::IS_READING)
            {
                ArchiveCountedField::Write(archive, countKey, itemKey, list);
            }
            else
            {
                constexpr bool IS_OBJECT = std::is_base_of_v<Archivable, T>;
                const int count = ArchiveCountedField::ReadCount(archive, countKey,
                                                                 ArchiveCountedField::SMALLEST_ITEM_BYTES<T>, 1,
                                                                 itemKey, !IS_OBJECT);
                list.Clear();
                if (count < 0)
                {
                    return;
                }
                if (count > N)
                {
                    ReportExcessKept(archive, countKey, count, N);
                }
                const int kept = count < N ? count : N;
                for (int i = 0; i < kept; ++i)
                {
                    ArchiveCountedField::ReadItem(archive, itemKey, list.AddEmpty());
                    if (!ArchiveCountedField::CheckItemFound(archive, itemKey))
                    {
                        return;
                    }
                }
                ArchiveCountedField::SkipItems<T>(archive, itemKey, count - kept);
            }
        }

        template <class Speed>
        int SpeedIndex(int value)
        {
            return VerifyText(value >= 0 && value < Speed::EnumSize, u"speed >= 0 && speed < EnumSize") ? value : 1;
        }

        const GameOptions& OptionsOf(const Galaxy& galaxy) { return galaxy.GetGalaxySetup().gameOptions; }

        // An effect the file leaves empty is none, as without the file.
        const ParticleSimulationDefinitionRef* OrNone(const ParticleSimulationDefinitionRef& effect)
        {
            return effect.IsEmpty() ? nullptr : &effect;
        }
    }

    struct GameplayConstantsSystem::Blocks
    {
        float pingTime = 0.0f;
        float zoomDistanceLevel0ScalarForNonPlanets = 0.0f;
        float zoomDistanceLevel0ScalarForPlanets = 0.0f;
        float zoomDistanceLevel[3] = {};
        float nearFarThreshold = 0.0f;
        float baseHyperspaceRange = 0.0f;
        // Radians.
        float jumpAngle = 0.0f;
        float timeForPeaceTreatyCooldown = 0.0f;
        EconomyData economy;
        PlanetData planet;
        CapitalShipData capitalShip;
        CultureData culture;
        EffectData effect;
        OrbitBodyData orbitBody;
        StarBaseData starBase;
        DamageData damage;
        ResearchData research;
        VisibilityDistanceData visibility;
        PhysicsData physics;
        PirateRaidDef pirateRaidDef;
        FixedArray<BuildSpeedData, BuildSpeed::EnumSize> buildSpeed;
        FixedArray<CultureSpeedData, CultureSpeed::EnumSize> cultureSpeed;
        FixedArray<ResearchSpeedData, ResearchSpeed::EnumSize> researchSpeed;
        FixedArray<IncomeSpeedData, IncomeSpeed::EnumSize> incomeSpeed;
        FixedArray<FleetSupplyData, FleetSupplyScalar::EnumSize> fleetSupply;
        FixedArray<ShipPhysicsSpeedData, ShipPhysicsSpeed::EnumSize> shipPhysicsSpeed;
        FixedArray<DiplomaticPointsSpeedData, DiplomaticPointsSpeed::EnumSize> diplomaticPointsSpeed;
        MarketDef marketDef;
        PlayerAISharedDef playerAISharedDef;
        PlayerDiplomacyAIDef playerDiplomacyAIDef;
        PlayerTradeNetworkDef playerTradeNetworkDef;
        TargetTypeCounterData targetTypeCounterData;
        AIData ai;
    };

    // ---- the blocks' key lists: one per block, run by both directions

    namespace
    {
        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::EconomyData& b)
        {
            io.Float(u"DefaultSalvageRefundPercent", b.defaultSalvageRefundPercent);
            io.Float(u"bountyPerExperiencePointMin", b.bountyPerExperiencePointMin);
            io.Float(u"bountyPerExperiencePointMax", b.bountyPerExperiencePointMax);
            io.Float(u"bountyThresholdMin", b.bountyThresholdMin);
            io.Float(u"bountyThresholdMax", b.bountyThresholdMax);
            io.Float(u"percOfBuildTimeForScuttleTime", b.percOfBuildTimeForScuttleTime);
            io.UnsignedInt(u"buildCountSmallPerButtonPress", b.buildCountSmallPerButtonPress);
            io.UnsignedInt(u"buildCountLargePerButtonPress", b.buildCountLargePerButtonPress);
            io.Float(u"minTimeBetweenResourcePickUps", b.minTimeBetweenResourcePickUps);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::PlanetData& b)
        {
            PlanetRuleConstants& rules = b.rules;
            io.Float(u"allegiancePassiveGainRate", rules.allegiancePassiveGainRate);
            io.Float(u"allegiancePassiveLossRate", rules.allegiancePassiveLossRate);
            io.Float(u"allegianceFriendlyMaxGainRate", rules.allegianceFriendlyMaxGainRate);
            io.Float(u"allegianceEnemyMaxLossRate", rules.allegianceEnemyMaxLossRate);
            io.Float(u"allegianceGainFromCultureMax", rules.allegianceGainFromCultureMax);
            io.Float(u"startingPopulationPercOfMax", b.startingPopulationPercOfMax);
            io.Float(u"healthOnColonize", rules.healthOnColonize);
            io.Float(u"healthRegenRatePercWhenBombed", rules.healthRegenRatePercWhenBombed);
            io.Float(u"considerBeingBombedTimeForHealthRegen", rules.considerBeingBombedTimeForHealthRegen);
            io.Float(u"considerBeingBombedTimeForPopulationGrowth", b.considerBeingBombedTimeForPopulationGrowth);
            io.Float(u"populationGrowthPercWhenBombed", b.populationGrowthPercWhenBombed);
            io.Float(u"moduleConstructorRespawnTime", b.moduleConstructorRespawnTime);
            io.Float(u"moduleConstructorRespawnTimeWithEnemies", b.moduleConstructorRespawnTimeWithEnemies);
            io.Float(u"baseTaxRatePerPopulation", b.baseTaxRatePerPopulation);
            TransferAllegiance(io, rules.planetBaseAllegianceAtDistance);
            io.Float(u"planetCultureTakeOverPercWarning", rules.planetCultureTakeOverPercWarning);
            io.Float(u"experienceGainedForDestroying", b.experienceGainedForDestroying);
            io.Float(u"scuttleTime", b.scuttleTime);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::PerExperienceLevelData& b)
        {
            io.Float(u"ExperienceNeededForNextLevel", b.experienceNeededForNextLevel);
            io.Float(u"ExperienceGainedForDestroying", b.experienceGainedForDestroying);
            io.Float(u"UpgradePriceForNextLevel", b.upgradePriceForNextLevel);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::CapitalShipData& b)
        {
            for (int level = 0; level < GameplayConstantsSystem::EXPERIENCE_LEVEL_COUNT; ++level)
            {
                Key key;
                String::Format(key, u"ExperienceLevelData:%d", level);
                io.Object(key.Get(), b.levels[level]);
            }
            io.SingleLine(u"LevelUpEffectName", b.levelUpEffectName);
            io.SingleLine(u"LevelUpEffectSoundID", b.levelUpEffectSoundID);
            io.Float(u"PurchaseNextLevelTime", b.purchaseNextLevelTime);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::CultureData& b)
        {
            io.Float(u"minPropagatedCultureRate", b.minPropagatedCultureRate);
            io.Float(u"culturePropagationPerc", b.culturePropagationPerc);
            io.Float(u"cultureDecayRate", b.cultureDecayRate);
            io.Float(u"neutralOrbitBodyCultureRepelRateMultiplier", b.neutralOrbitBodyCultureRepelRateMultiplier);
            io.Float(u"enemyOrbitBodyCultureRepelRateMultiplier", b.enemyOrbitBodyCultureRepelRateMultiplier);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::EffectData& b)
        {
            io.SingleLine(u"pingEffect", b.pingEffect);
            io.SingleLine(u"rallyPointEffect", b.rallyPointEffect);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::OrbitBodyData& b)
        {
            io.Float(u"MinStarToPlanetGravityDistance", b.minStarToPlanetGravityDistance);
            io.Float(u"MinInterPlanetGravityDistance", b.minInterPlanetGravityDistance);
            io.Float(u"MaxInterPlanetGravityDistance", b.maxInterPlanetGravityDistance);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::StarBaseData& b)
        {
            io.Float(u"friendlyOrbitBodyBuildTimeScalar", b.friendlyOrbitBodyBuildTimeScalar);
            io.Float(u"neutralOrbitBodyBuildTimeScalar", b.neutralOrbitBodyBuildTimeScalar);
            io.Float(u"enemyOrbitBodyBuildTimeScalar", b.enemyOrbitBodyBuildTimeScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::FloatPerTargetType& b)
        {
            for (int i = 0; i < TargetType::EnumSize; ++i)
            {
                io.Float(TargetType::NAMES[i], b.values[i]);
            }
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::PersistentDamageEffect& b)
        {
            io.SingleLine(u"effectName", b.definition.effectName);
            io.UnsignedInt(u"maxNumEffects", b.definition.maxNumEffects);
            io.Float(u"minHullDamagePercentage", b.definition.minHullDamagePercentage);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::DamageData& b)
        {
            for (int attack = 0; attack < AttackType::EnumSize; ++attack)
            {
                Key key;
                String::Format(key, u"ChanceToHitTargetType:%s", AttackType::NAMES[attack]);
                io.Object(key.Get(), b.chanceToHitTargetType[attack]);
            }
            for (int attack = 0; attack < AttackType::EnumSize; ++attack)
            {
                for (int armor = 0; armor < ArmorType::EnumSize; ++armor)
                {
                    Key key;
                    String::Format(key, u"DamagePercentBonus:%s:%s", AttackType::NAMES[attack], ArmorType::NAMES[armor]);
                    io.Float(key.Get(), b.damagePercentBonus[attack][armor]);
                }
            }
            io.Float(u"HullPointPercentageIncreasePerArmorPoint", b.hullPointPercentageIncreasePerArmorPoint);
            TransferCappedList(io, u"NumCriticalHitEffectNames", u"EffectName", b.criticalHitEffectNames);
            TransferCappedList(io, u"NumCriticalHitEffectSoundIDs", u"SoundID", b.criticalHitEffectSoundIDs);
            TransferCappedList(io, u"NumPersistentHullDamageEffects", u"Definition", b.persistentHullDamageEffects);
            io.Float(u"InCombatHullRegenerationPenalty", b.inCombatHullRegenerationPenalty);
            io.Float(u"InCombatFighterBuildRatePenalty", b.inCombatFighterBuildRatePenalty);
            io.Float(u"considerBeingDamagedTime", b.considerBeingDamagedTime);
            io.Float(u"enemyDPSInOrbitBodyISquadOwnerBuildRateScalar", b.enemyDPSInOrbitBodyISquadOwnerBuildRateScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::RebellionInfoRecord& b)
        {
            io.Float(u"minTimeBetweenAttacks", b.info.minInterval);
            io.Float(u"maxTimeBetweenAttacks", b.info.maxInterval);
            io.Float(u"arrivalDelayTime", b.info.strength);
            io.Object(u"spawnShips", b.info.spawnShips);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::ResearchData& b)
        {
            for (int tier = 0; tier < GameplayConstantsSystem::RESEARCH_TIER_COUNT; ++tier)
            {
                Key key;
                String::Format(key, u"tierLabCount-%d", tier);
                unsigned int count = static_cast<unsigned int>(b.tierLabCount[tier]);
                io.UnsignedInt(key.Get(), count);
                b.tierLabCount[tier] = static_cast<int>(count);
            }
            TransferCappedList(io, u"rebellionInfoCount", u"rebellionInfo", b.rebellionInfos);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::VisibilityDistanceData& b)
        {
            io.Float(u"capitalShipRadiusMultiplier", b.capitalShipRadiusMultiplier);
            io.Float(u"entryVehicleRadiusMultiplier", b.entryVehicleRadiusMultiplier);
            io.Float(u"frigateRadiusMultiplier", b.frigateRadiusMultiplier);
            io.Float(u"planetRadiusMultiplier", b.planetRadiusMultiplier);
            io.Float(u"asteroidRadiusMultiplier", b.asteroidRadiusMultiplier);
            io.Float(u"resourceAsteroidRadiusMultiplier", b.resourceAsteroidRadiusMultiplier);
            io.Float(u"debrisRadiusMultiplier", b.debrisRadiusMultiplier);
            io.Float(u"cannonShellRadiusMultiplier", b.cannonShellRadiusMultiplier);
            io.Float(u"starRadiusMultiplier", b.starRadiusMultiplier);
            io.Float(u"planetModuleRadiusMultiplier", b.planetModuleRadiusMultiplier);
            io.Float(u"starBaseRadiusMultiplier", b.starBaseRadiusMultiplier);
            io.Float(u"spaceMineRadiusMultiplier", b.spaceMineRadiusMultiplier);
            io.Float(u"fighterRadiusMultiplier", b.fighterRadiusMultiplier);
            io.Float(u"maxFighterMeshDistanceToCamera", b.maxFighterMeshDistanceToCamera);
            io.Float(u"mainViewIconChildrenPlanetRadiusMultiplier", b.mainViewIconChildrenPlanetRadiusMultiplier);
            io.Float(u"mainViewIconChildrenAsteroidRadiusMultiplier", b.mainViewIconChildrenAsteroidRadiusMultiplier);
            io.Float(u"mainViewIconChildrenStarRadiusMultiplier", b.mainViewIconChildrenStarRadiusMultiplier);
            io.Float(u"veryDistantIconFadeNearThresholdDistance", b.veryDistantIconFadeNearThresholdDistance);
            io.Float(u"veryDistantIconFadeFarThresholdDistance", b.veryDistantIconFadeFarThresholdDistance);
            // An orbit body's children turn into icons no nearer than the
            // body's own mesh stops being drawn.
            ArchiveValueReport::ReportIf(io, b.planetRadiusMultiplier < b.mainViewIconChildrenPlanetRadiusMultiplier,
                                         u"mainViewIconChildrenPlanetRadiusMultiplier",
                                         u"Greater than planetRadiusMultiplier (kept as read).");
            ArchiveValueReport::ReportIf(io,
                                         b.asteroidRadiusMultiplier < b.mainViewIconChildrenAsteroidRadiusMultiplier,
                                         u"mainViewIconChildrenAsteroidRadiusMultiplier",
                                         u"Greater than asteroidRadiusMultiplier (kept as read).");
            ArchiveValueReport::ReportIf(io, b.starRadiusMultiplier < b.mainViewIconChildrenStarRadiusMultiplier,
                                         u"mainViewIconChildrenStarRadiusMultiplier",
                                         u"Greater than starRadiusMultiplier (kept as read).");
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::PhysicsData& b)
        {
            io.Float(u"shipLinearMaxSpeedWhileSafeScalar", b.shipLinearMaxSpeedWhileSafeScalar);
            io.Float(u"shipLinearAccelerationWhileSafeScalar", b.shipLinearAccelerationWhileSafeScalar);
            io.Float(u"shipLinearDecelerationWhileSafeScalar", b.shipLinearDecelerationWhileSafeScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::BuildSpeedData& b)
        {
            io.Float(u"shipBuildRateGameSpeedScalar", b.shipBuildRateGameSpeedScalar);
            io.Float(u"moduleBuildRateGameSpeedScalar", b.moduleBuildRateGameSpeedScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::CultureSpeedData& b)
        {
            io.Float(u"cultureConnectionReferenceLength", b.cultureConnectionReferenceLength);
            io.Float(u"allegianceShiftRateScalar", b.allegianceShiftRateScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::ResearchSpeedData& b)
        {
            io.Float(u"researchRateGameSpeedScalar", b.researchRateGameSpeedScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::IncomeSpeedData& b)
        {
            io.Float(u"incomeRateGameSpeedScalar", b.incomeRateGameSpeedScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::FleetSupplyData& b)
        {
            io.Float(u"fleetSupplyScalar", b.fleetSupplyScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::ShipPhysicsSpeedData& b)
        {
            io.Float(u"shipLinearMaxSpeedGameSpeedScalar", b.shipLinearMaxSpeedGameSpeedScalar);
            io.Float(u"shipLinearAccelerationGameSpeedScalar", b.shipLinearAccelerationGameSpeedScalar);
            io.Float(u"shipLinearDecelerationGameSpeedScalar", b.shipLinearDecelerationGameSpeedScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::DiplomaticPointsSpeedData& b)
        {
            io.Float(u"diplomaticPointsRateSpeedScalar", b.diplomaticPointsRateSpeedScalar);
        }

        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::AIData& b)
        {
            io.Float(u"aiRetreatThreshold", b.aiRetreatThreshold);
        }
    }

#define KVAR_CONSTANTS_BLOCK_KEYS(Block)                      \
    void GameplayConstantsSystem::Block::Read(Archive& archive) \
    {                                                         \
        ArchiveReader io{archive};                            \
        TransferBlock(io, *this);                             \
    }                                                         \
    void GameplayConstantsSystem::Block::Write(Archive& archive) \
    {                                                         \
        ArchiveWriter io{archive};                            \
        TransferBlock(io, *this);                             \
    }

    KVAR_CONSTANTS_BLOCK_KEYS(EconomyData)
    KVAR_CONSTANTS_BLOCK_KEYS(PlanetData)
    KVAR_CONSTANTS_BLOCK_KEYS(PerExperienceLevelData)
    KVAR_CONSTANTS_BLOCK_KEYS(CapitalShipData)
    KVAR_CONSTANTS_BLOCK_KEYS(CultureData)
    KVAR_CONSTANTS_BLOCK_KEYS(EffectData)
    KVAR_CONSTANTS_BLOCK_KEYS(OrbitBodyData)
    KVAR_CONSTANTS_BLOCK_KEYS(StarBaseData)
    KVAR_CONSTANTS_BLOCK_KEYS(FloatPerTargetType)
    KVAR_CONSTANTS_BLOCK_KEYS(PersistentDamageEffect)
    KVAR_CONSTANTS_BLOCK_KEYS(RebellionInfoRecord)
    KVAR_CONSTANTS_BLOCK_KEYS(ResearchData)
    KVAR_CONSTANTS_BLOCK_KEYS(VisibilityDistanceData)
    KVAR_CONSTANTS_BLOCK_KEYS(PhysicsData)
    KVAR_CONSTANTS_BLOCK_KEYS(BuildSpeedData)
    KVAR_CONSTANTS_BLOCK_KEYS(CultureSpeedData)
    KVAR_CONSTANTS_BLOCK_KEYS(ResearchSpeedData)
    KVAR_CONSTANTS_BLOCK_KEYS(IncomeSpeedData)
    KVAR_CONSTANTS_BLOCK_KEYS(FleetSupplyData)
    KVAR_CONSTANTS_BLOCK_KEYS(ShipPhysicsSpeedData)
    KVAR_CONSTANTS_BLOCK_KEYS(DiplomaticPointsSpeedData)
    KVAR_CONSTANTS_BLOCK_KEYS(AIData)

#undef KVAR_CONSTANTS_BLOCK_KEYS

    // The derived order is recomputed after the key list, so a read never
    // leaves it behind the bonuses.
    void GameplayConstantsSystem::DamageData::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferBlock(io, *this);
        SortArmorTypes();
    }

    void GameplayConstantsSystem::DamageData::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferBlock(io, *this);
    }

    void GameplayConstantsSystem::DamageData::SortArmorTypes()
    {
        for (int attack = 0; attack < AttackType::EnumSize; ++attack)
        {
            ArmorType::Enum* order = sortedArmorTypes[attack];
            const float* bonus = damagePercentBonus[attack];
            // A stable insertion sort, largest bonus first.
            for (int i = 0; i < ArmorType::EnumSize; ++i)
            {
                const ArmorType::Enum armor = ArmorType::Enum(i);
                int at = i;
                while (at > 0 && bonus[order[at - 1]] < bonus[armor])
                {
                    order[at] = order[at - 1];
                    --at;
                }
                order[at] = armor;
            }
        }
    }

    const FixedVector<FrigateRoleType::Enum, 5>& GameplayConstantsSystem::TargetTypeCounterData::GetCounters(
        FleetInfoRole::Enum targetKind)
    {
        return BuildShipsAI::GetCounterRoles(targetKind);
    }

    // ---- the system

    GameplayConstantsSystem::GameplayConstantsSystem() = default;

    GameplayConstantsSystem::~GameplayConstantsSystem()
    {
        VerifyText(!m_IsStartedUp, u"!m_IsStartedUp");
    }

    template <class IO>
    void GameplayConstantsSystem::Transfer(IO& io, Blocks& b)
    {
        io.Float(u"pingTime", b.pingTime);
        io.Float(u"zoomDistanceLevel0ScalarForPlanets", b.zoomDistanceLevel0ScalarForPlanets);
        io.Float(u"zoomDistanceLevel0ScalarForNonPlanets", b.zoomDistanceLevel0ScalarForNonPlanets);
        io.Float(u"zoomDistanceLevel0", b.zoomDistanceLevel[0]);
        io.Float(u"zoomDistanceLevel1", b.zoomDistanceLevel[1]);
        io.Float(u"zoomDistanceLevel2", b.zoomDistanceLevel[2]);
        io.Float(u"nearFarThreshold", b.nearFarThreshold);
        io.Float(u"baseHyperspaceRange", b.baseHyperspaceRange);
        float degrees = static_cast<float>(b.jumpAngle * JUMP_ANGLE_RADIANS_TO_DEGREES);
        io.Float(u"jumpAngle", degrees);
        if constexpr (IO::IS_READING)
        {
            b.jumpAngle = static_cast<float>(degrees * JUMP_ANGLE_DEGREES_TO_RADIANS);
        }
        io.Float(u"timeForPeaceTreatyCooldown", b.timeForPeaceTreatyCooldown);
        io.Object(u"EconomyData", b.economy);
        io.Object(u"PlanetData", b.planet);
        io.Object(u"CapitalShipData", b.capitalShip);
        io.Object(u"cultureData", b.culture);
        io.Object(u"effectData", b.effect);
        io.Object(u"OrbitBodyData", b.orbitBody);
        io.Object(u"StarBaseData", b.starBase);
        io.Object(u"DamageData", b.damage);
        io.Object(u"ResearchData", b.research);
        io.Object(u"VisibilityDistanceData", b.visibility);
        io.Object(u"PhysicsData", b.physics);
        io.Object(u"pirateRaidDef", b.pirateRaidDef);
        TransferPerSpeed(io, u"buildSpeedData", b.buildSpeed, BuildSpeed{});
        TransferPerSpeed(io, u"cultureSpeedData", b.cultureSpeed, CultureSpeed{});
        TransferPerSpeed(io, u"researchSpeedData", b.researchSpeed, ResearchSpeed{});
        TransferPerSpeed(io, u"incomeSpeedData", b.incomeSpeed, IncomeSpeed{});
        TransferPerSpeed(io, u"fleetSupplyData", b.fleetSupply, FleetSupplyScalar{});
        TransferPerSpeed(io, u"shipPhysicsSpeedData", b.shipPhysicsSpeed, ShipPhysicsSpeed{});
        TransferPerSpeed(io, u"diplomaticPointsSpeedData", b.diplomaticPointsSpeed, DiplomaticPointsSpeed{});
        io.Object(u"marketDef", b.marketDef);
        io.Object(u"playerAISharedDef", b.playerAISharedDef);
        io.Object(u"playerDiplomacyAIDef", b.playerDiplomacyAIDef);
        io.Object(u"playerTradeNetworkDef", b.playerTradeNetworkDef);
        io.Object(u"targetTypeCounterData", b.targetTypeCounterData);
        io.Object(u"aiData", b.ai);
    }

    void GameplayConstantsSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io, MakeBlocks());
    }

    void GameplayConstantsSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io, MakeBlocks());
    }

    GameplayConstantsSystem::Blocks& GameplayConstantsSystem::MakeBlocks()
    {
        if (m_pBlocks == nullptr)
        {
            m_pBlocks = std::make_unique<Blocks>();
        }
        return *m_pBlocks;
    }

    const GameplayConstantsSystem::Blocks& GameplayConstantsSystem::GetBlocks() const
    {
        VerifyText(m_IsStartedUp, u"m_IsStartedUp");
        if (m_pBlocks != nullptr)
        {
            return *m_pBlocks;
        }
        // Built at the first early question only.
        static const Blocks defaults;
        return defaults;
    }

    void GameplayConstantsSystem::StartUp()
    {
        VerifyText(!m_IsStartedUp, u"!m_IsStartedUp");
        Load();
        MakeBlocks();
        m_IsStartedUp = true;
    }

    void GameplayConstantsSystem::ShutDown()
    {
        if (m_pBlocks != nullptr)
        {
            m_pBlocks->damage.criticalHitEffectNames.Clear();
            m_pBlocks->damage.criticalHitEffectSoundIDs.Clear();
            m_pBlocks->damage.persistentHullDamageEffects.Clear();
        }
        m_IsStartedUp = false;
    }

    bool GameplayConstantsSystem::Load()
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (dataFiles == nullptr || archives == nullptr)
        {
            return false;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        FixedString<260> path;
        if (!dataFiles->FindDataFile(folder.Get(), path, FILE_NAME, true))
        {
            return false;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            ReportFormattedError(u"Gameplay constants '%s' could not be read: the constants stay as they were.\n",
                                 path.Get());
            return false;
        }
        // Read into a copy over the current values: a file that fails
        // leaves the constants the game runs on untouched.
        std::unique_ptr<Blocks> read =
            m_pBlocks != nullptr ? std::make_unique<Blocks>(*m_pBlocks) : std::make_unique<Blocks>();
        ArchiveReader io{*archive};
        struct Whole final : Archivable
        {
            Whole(GameplayConstantsSystem& system, Blocks& blocks) : system(system), blocks(blocks) {}
            void Read(Archive& from) override
            {
                ArchiveReader reader{from};
                system.Transfer(reader, blocks);
            }
            void Write(Archive&) override {}
            GameplayConstantsSystem& system;
            Blocks& blocks;
        } whole{*this, *read};
        io.Object(OBJECT_NAME, whole);
        const bool isRead = archive->FinishRead() && !archive->HasReadFailed();
        // The first load has nothing to keep but the defaults: there a text
        // file, which names every value, gives every value that reads, and
        // one that does not (reported) keeps its default, so that one
        // damaged number does not put every rule back to nothing. A reload
        // that fails keeps the rules the game runs on, and a binary file
        // that failed is misaligned after the failure: none of either is
        // taken.
        const bool isFirstLoad = m_pBlocks == nullptr;
        const bool isTaken = isRead || (isFirstLoad && dynamic_cast<const TextFileArchive*>(archive) != nullptr);
        const uint32_t checkSum = archive->GetCheckSum();
        archives->CloseArchive(archive);
        VerifyText(archives->GetArchiveCount() >= 0, u"fileArchiveCount >= 0");
        if (!isTaken)
        {
            return false;
        }
        m_pBlocks = std::move(read);
        m_CheckSum = checkSum;
        return isRead;
    }

    // ---- block getters

    const GameplayConstantsSystem::EconomyData& GameplayConstantsSystem::GetEconomyData() const
    {
        return GetBlocks().economy;
    }
    const GameplayConstantsSystem::PlanetData& GameplayConstantsSystem::GetPlanetData() const
    {
        return GetBlocks().planet;
    }
    const GameplayConstantsSystem::CapitalShipData& GameplayConstantsSystem::GetCapitalShipData() const
    {
        return GetBlocks().capitalShip;
    }
    const GameplayConstantsSystem::CultureData& GameplayConstantsSystem::GetCultureData() const
    {
        return GetBlocks().culture;
    }
    const GameplayConstantsSystem::EffectData& GameplayConstantsSystem::GetEffectData() const
    {
        return GetBlocks().effect;
    }
    const GameplayConstantsSystem::OrbitBodyData& GameplayConstantsSystem::GetOrbitBodyData() const
    {
        return GetBlocks().orbitBody;
    }
    const GameplayConstantsSystem::StarBaseData& GameplayConstantsSystem::GetStarBaseData() const
    {
        return GetBlocks().starBase;
    }
    const GameplayConstantsSystem::DamageData& GameplayConstantsSystem::GetDamageData() const
    {
        return GetBlocks().damage;
    }
    const GameplayConstantsSystem::ResearchData& GameplayConstantsSystem::GetResearchData() const
    {
        return GetBlocks().research;
    }
    const GameplayConstantsSystem::VisibilityDistanceData& GameplayConstantsSystem::GetVisibilityDistanceData() const
    {
        return GetBlocks().visibility;
    }
    const GameplayConstantsSystem::PhysicsData& GameplayConstantsSystem::GetPhysicsData() const
    {
        return GetBlocks().physics;
    }
    const GameplayConstantsSystem::AIData& GameplayConstantsSystem::GetAIData() const { return GetBlocks().ai; }
    float GameplayConstantsSystem::GetZoomDistanceLevel0ScalarForPlanets() const
    {
        return GetBlocks().zoomDistanceLevel0ScalarForPlanets;
    }
    float GameplayConstantsSystem::GetZoomDistanceLevel0ScalarForNonPlanets() const
    {
        return GetBlocks().zoomDistanceLevel0ScalarForNonPlanets;
    }
    float GameplayConstantsSystem::GetZoomDistanceLevel(int level) const
    {
        return VerifyText(level >= 0 && level < 3, u"level >= 0 && level < 3") ? GetBlocks().zoomDistanceLevel[level]
                                                                               : 0.0f;
    }
    float GameplayConstantsSystem::GetNearFarThreshold() const { return GetBlocks().nearFarThreshold; }
    float GameplayConstantsSystem::GetBaseHyperspaceRange() const { return GetBlocks().baseHyperspaceRange; }

    const GameplayConstantsSystem::BuildSpeedData& GameplayConstantsSystem::GetBuildSpeedData(
        const Galaxy& galaxy) const
    {
        return GetBlocks().buildSpeed[SpeedIndex<BuildSpeed>(OptionsOf(galaxy).buildSpeed)];
    }
    const GameplayConstantsSystem::CultureSpeedData& GameplayConstantsSystem::GetCultureSpeedData(
        const Galaxy& galaxy) const
    {
        return GetBlocks().cultureSpeed[SpeedIndex<CultureSpeed>(OptionsOf(galaxy).cultureSpeed)];
    }
    const GameplayConstantsSystem::ResearchSpeedData& GameplayConstantsSystem::GetResearchSpeedData(
        const Galaxy& galaxy) const
    {
        return GetBlocks().researchSpeed[SpeedIndex<ResearchSpeed>(OptionsOf(galaxy).researchSpeed)];
    }
    const GameplayConstantsSystem::IncomeSpeedData& GameplayConstantsSystem::GetIncomeSpeedData(
        const Galaxy& galaxy) const
    {
        return GetBlocks().incomeSpeed[SpeedIndex<IncomeSpeed>(OptionsOf(galaxy).incomeSpeed)];
    }
    const GameplayConstantsSystem::FleetSupplyData& GameplayConstantsSystem::GetFleetSupplyData(
        const Galaxy& galaxy) const
    {
        return GetBlocks().fleetSupply[SpeedIndex<FleetSupplyScalar>(OptionsOf(galaxy).fleetSupplyScalar)];
    }
    const GameplayConstantsSystem::ShipPhysicsSpeedData& GameplayConstantsSystem::GetShipPhysicsSpeedData(
        const Galaxy& galaxy) const
    {
        return GetBlocks().shipPhysicsSpeed[SpeedIndex<ShipPhysicsSpeed>(OptionsOf(galaxy).shipPhysicsSpeed)];
    }
    const GameplayConstantsSystem::DiplomaticPointsSpeedData& GameplayConstantsSystem::GetDiplomaticPointsSpeedData(
        const Galaxy& galaxy) const
    {
        return GetBlocks()
            .diplomaticPointsSpeed[SpeedIndex<DiplomaticPointsSpeed>(OptionsOf(galaxy).diplomaticPointsSpeed)];
    }

    // ---- GameplayConstants

    float GameplayConstantsSystem::GetNeutralOrbitBodyCultureRepelRateMultiplier() const
    {
        return GetBlocks().culture.neutralOrbitBodyCultureRepelRateMultiplier;
    }
    float GameplayConstantsSystem::GetEnemyOrbitBodyCultureRepelRateMultiplier() const
    {
        return GetBlocks().culture.enemyOrbitBodyCultureRepelRateMultiplier;
    }
    float GameplayConstantsSystem::GetHullPointPercentageIncreasePerArmorPoint() const
    {
        return GetBlocks().damage.hullPointPercentageIncreasePerArmorPoint;
    }
    float GameplayConstantsSystem::GetInCombatHullRegenerationPenalty() const
    {
        return GetBlocks().damage.inCombatHullRegenerationPenalty;
    }
    float GameplayConstantsSystem::GetInCombatFighterBuildRatePenalty() const
    {
        return GetBlocks().damage.inCombatFighterBuildRatePenalty;
    }
    float GameplayConstantsSystem::GetConsiderBeingDamagedTime() const
    {
        return GetBlocks().damage.considerBeingDamagedTime;
    }
    float GameplayConstantsSystem::GetEnemyDPSInOrbitBodySquadBuildRateScalar() const
    {
        return GetBlocks().damage.enemyDPSInOrbitBodyISquadOwnerBuildRateScalar;
    }
    float GameplayConstantsSystem::GetDamagePercentBonus(AttackType::Enum attackType, ArmorType::Enum armorType) const
    {
        if (!VerifyText(attackType >= 0 && attackType < AttackType::EnumSize && armorType >= 0 &&
                            armorType < ArmorType::EnumSize,
                        u"attackType and armorType in range"))
        {
            return 0.0f;
        }
        return GetBlocks().damage.damagePercentBonus[attackType][armorType];
    }
    float GameplayConstantsSystem::GetChanceToHitTargetType(AttackType::Enum attackType, int hitClass) const
    {
        if (!VerifyText(attackType >= 0 && attackType < AttackType::EnumSize && hitClass >= 0 &&
                            hitClass < TargetType::EnumSize,
                        u"attackType and hitClass in range"))
        {
            return 0.0f;
        }
        return GetBlocks().damage.chanceToHitTargetType[attackType].values[hitClass];
    }
    ArmorType::Enum GameplayConstantsSystem::GetPreferredArmorType(AttackType::Enum attackType, int rank) const
    {
        if (!VerifyText(attackType >= 0 && attackType < AttackType::EnumSize && rank >= 0 &&
                            rank < ArmorType::EnumSize,
                        u"attackType and rank in range"))
        {
            return ArmorType::Invalid;
        }
        return GetBlocks().damage.sortedArmorTypes[attackType][rank];
    }
    int GameplayConstantsSystem::GetNumPersistentDamageEffectDefinitions() const
    {
        return GetBlocks().damage.persistentHullDamageEffects.Size();
    }
    const PersistentDamageEffectDefinition* GameplayConstantsSystem::GetPersistentDamageEffectDefinition(
        int index) const
    {
        const auto& effects = GetBlocks().damage.persistentHullDamageEffects;
        return index >= 0 && index < effects.Size() ? &effects[index].definition : nullptr;
    }
    int GameplayConstantsSystem::GetNumCriticalHitEffects() const
    {
        return GetBlocks().damage.criticalHitEffectNames.Size();
    }
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetCriticalHitEffect(int index) const
    {
        const auto& effects = GetBlocks().damage.criticalHitEffectNames;
        return index >= 0 && index < effects.Size() ? &effects[index] : nullptr;
    }
    int GameplayConstantsSystem::GetNumCriticalHitEffectSounds() const
    {
        return GetBlocks().damage.criticalHitEffectSoundIDs.Size();
    }
    const char16_t* GameplayConstantsSystem::GetCriticalHitEffectSound(int index) const
    {
        const auto& sounds = GetBlocks().damage.criticalHitEffectSoundIDs;
        return index >= 0 && index < sounds.Size() ? sounds[index].GetName() : u"";
    }
    float GameplayConstantsSystem::GetPercOfBuildTimeForScuttleTime() const
    {
        return GetBlocks().economy.percOfBuildTimeForScuttleTime;
    }
    unsigned int GameplayConstantsSystem::GetBuildCountSmallPerButtonPress() const
    {
        return GetBlocks().economy.buildCountSmallPerButtonPress;
    }
    unsigned int GameplayConstantsSystem::GetBuildCountLargePerButtonPress() const
    {
        return GetBlocks().economy.buildCountLargePerButtonPress;
    }
    float GameplayConstantsSystem::GetCapitalShipRadiusMultiplier() const
    {
        return GetBlocks().visibility.capitalShipRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetFrigateRadiusMultiplier() const
    {
        return GetBlocks().visibility.frigateRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetStarBaseRadiusMultiplier() const
    {
        return GetBlocks().visibility.starBaseRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetPlanetModuleRadiusMultiplier() const
    {
        return GetBlocks().visibility.planetModuleRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetShipScalar(const Galaxy& galaxy, ShipScalar::Enum scalar) const
    {
        const PhysicsData& safe = GetBlocks().physics;
        switch (scalar)
        {
        case ShipScalar::LinearMaxSpeedGameSpeed:
            return GetShipPhysicsSpeedData(galaxy).shipLinearMaxSpeedGameSpeedScalar;
        case ShipScalar::LinearAccelerationGameSpeed:
            return GetShipPhysicsSpeedData(galaxy).shipLinearAccelerationGameSpeedScalar;
        case ShipScalar::LinearDecelerationGameSpeed:
            return GetShipPhysicsSpeedData(galaxy).shipLinearDecelerationGameSpeedScalar;
        case ShipScalar::LinearMaxSpeedWhileSafe:
            return safe.shipLinearMaxSpeedWhileSafeScalar;
        case ShipScalar::LinearAccelerationWhileSafe:
            return safe.shipLinearAccelerationWhileSafeScalar;
        case ShipScalar::LinearDecelerationWhileSafe:
            return safe.shipLinearDecelerationWhileSafeScalar;
        case ShipScalar::Count:
            break;
        }
        VerifyText(false, u"false");
        return 0.0f;
    }
    float GameplayConstantsSystem::GetJumpAngle() const { return GetBlocks().jumpAngle; }
    int GameplayConstantsSystem::GetTierLabCount(int tier) const
    {
        return tier >= 0 && tier < RESEARCH_TIER_COUNT ? GetBlocks().research.tierLabCount[tier] : 0;
    }
    float GameplayConstantsSystem::GetTimeForPeaceTreatyCooldown() const
    {
        return GetBlocks().timeForPeaceTreatyCooldown;
    }
    int GameplayConstantsSystem::GetRebellionInfoCount() const { return GetBlocks().research.rebellionInfos.Size(); }
    const RebellionInfo* GameplayConstantsSystem::GetRebellionInfo(int index) const
    {
        const auto& infos = GetBlocks().research.rebellionInfos;
        return index >= 0 && index < infos.Size() ? &infos[index].info : nullptr;
    }
    float GameplayConstantsSystem::GetResearchSpeedModifier(const Galaxy& galaxy) const
    {
        return GetResearchSpeedData(galaxy).researchRateGameSpeedScalar;
    }
    float GameplayConstantsSystem::GetShipBuildRateGameSpeedScalar(const Galaxy& galaxy) const
    {
        return GetBuildSpeedData(galaxy).shipBuildRateGameSpeedScalar;
    }
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetRallyPointEffect() const
    {
        return OrNone(GetBlocks().effect.rallyPointEffect);
    }
    float GameplayConstantsSystem::GetPingTime() const { return GetBlocks().pingTime; }
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetPingEffect() const
    {
        return OrNone(GetBlocks().effect.pingEffect);
    }
    GameplayConstants::CapitalShipLevelData GameplayConstantsSystem::GetCapitalShipLevelData(int level) const
    {
        if (level < 0 || level >= EXPERIENCE_LEVEL_COUNT)
        {
            return CapitalShipLevelData();
        }
        const PerExperienceLevelData& data = GetBlocks().capitalShip.levels[level];
        return {data.experienceNeededForNextLevel, data.experienceGainedForDestroying, data.upgradePriceForNextLevel};
    }
    float GameplayConstantsSystem::GetPurchaseNextLevelTime() const
    {
        return GetBlocks().capitalShip.purchaseNextLevelTime;
    }
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetLevelUpEffect() const
    {
        return OrNone(GetBlocks().capitalShip.levelUpEffectName);
    }
    const char16_t* GameplayConstantsSystem::GetLevelUpEffectSoundID() const
    {
        return GetBlocks().capitalShip.levelUpEffectSoundID.GetName();
    }
    float GameplayConstantsSystem::GetFriendlyOrbitBodyBuildTimeScalar() const
    {
        return GetBlocks().starBase.friendlyOrbitBodyBuildTimeScalar;
    }
    float GameplayConstantsSystem::GetEnemyOrbitBodyBuildTimeScalar() const
    {
        return GetBlocks().starBase.enemyOrbitBodyBuildTimeScalar;
    }
    float GameplayConstantsSystem::GetNeutralOrbitBodyBuildTimeScalar() const
    {
        return GetBlocks().starBase.neutralOrbitBodyBuildTimeScalar;
    }
    float GameplayConstantsSystem::GetModuleBuildRateGameSpeedScalar(const Galaxy& galaxy) const
    {
        return GetBuildSpeedData(galaxy).moduleBuildRateGameSpeedScalar;
    }
    const PlayerTradeNetworkDef* GameplayConstantsSystem::GetPlayerTradeNetworkDef() const
    {
        return &GetBlocks().playerTradeNetworkDef;
    }
    const PlayerAISharedDef* GameplayConstantsSystem::GetPlayerAISharedDef() const
    {
        return &GetBlocks().playerAISharedDef;
    }
    const PlayerDiplomacyAIDef* GameplayConstantsSystem::GetPlayerDiplomacyAIDef() const
    {
        return &GetBlocks().playerDiplomacyAIDef;
    }
    float GameplayConstantsSystem::GetDefaultSalvageRefundPercent() const
    {
        return GetBlocks().economy.defaultSalvageRefundPercent;
    }
    float GameplayConstantsSystem::GetBountyThresholdMin() const { return GetBlocks().economy.bountyThresholdMin; }
    float GameplayConstantsSystem::GetBountyThresholdMax() const { return GetBlocks().economy.bountyThresholdMax; }
    float GameplayConstantsSystem::GetBountyPerExperiencePointMin() const
    {
        return GetBlocks().economy.bountyPerExperiencePointMin;
    }
    float GameplayConstantsSystem::GetBountyPerExperiencePointMax() const
    {
        return GetBlocks().economy.bountyPerExperiencePointMax;
    }
    float GameplayConstantsSystem::GetBaseTaxRatePerPopulation() const
    {
        return GetBlocks().planet.baseTaxRatePerPopulation;
    }
    float GameplayConstantsSystem::GetPlanetExperienceGainedForDestroying() const
    {
        return GetBlocks().planet.experienceGainedForDestroying;
    }
    float GameplayConstantsSystem::GetFleetSupplyScalar(const Galaxy& galaxy) const
    {
        return GetFleetSupplyData(galaxy).fleetSupplyScalar;
    }
    float GameplayConstantsSystem::GetCannonShellRadiusMultiplier() const
    {
        return GetBlocks().visibility.cannonShellRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetDebrisRadiusMultiplier() const
    {
        return GetBlocks().visibility.debrisRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetSpaceMineRadiusMultiplier() const
    {
        return GetBlocks().visibility.spaceMineRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetFighterRadiusMultiplier() const
    {
        return GetBlocks().visibility.fighterRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetEntryVehicleRadiusMultiplier() const
    {
        return GetBlocks().visibility.entryVehicleRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetMaxFighterMeshDistanceToCamera() const
    {
        return GetBlocks().visibility.maxFighterMeshDistanceToCamera;
    }
    float GameplayConstantsSystem::GetModuleConstructorRespawnTime() const
    {
        return GetBlocks().planet.moduleConstructorRespawnTime;
    }
    float GameplayConstantsSystem::GetModuleConstructorRespawnTimeWithEnemies() const
    {
        return GetBlocks().planet.moduleConstructorRespawnTimeWithEnemies;
    }
    float GameplayConstantsSystem::GetStartingPopulationPercOfMax() const
    {
        return GetBlocks().planet.startingPopulationPercOfMax;
    }
    float GameplayConstantsSystem::GetPopulationGrowthPercWhenBombed() const
    {
        return GetBlocks().planet.populationGrowthPercWhenBombed;
    }
    float GameplayConstantsSystem::GetConsiderBeingBombedTimeForPopulationGrowth() const
    {
        return GetBlocks().planet.considerBeingBombedTimeForPopulationGrowth;
    }
    float GameplayConstantsSystem::GetIncomeRateGameSpeedScalar(const Galaxy& galaxy) const
    {
        return GetIncomeSpeedData(galaxy).incomeRateGameSpeedScalar;
    }
    float GameplayConstantsSystem::GetDiplomaticPointsRateSpeedScalar(const Galaxy& galaxy) const
    {
        return GetDiplomaticPointsSpeedData(galaxy).diplomaticPointsRateSpeedScalar;
    }
    float GameplayConstantsSystem::GetCultureDecayRate() const { return GetBlocks().culture.cultureDecayRate; }
    float GameplayConstantsSystem::GetCultureConnectionReferenceLength(const Galaxy& galaxy) const
    {
        return GetCultureSpeedData(galaxy).cultureConnectionReferenceLength;
    }
    float GameplayConstantsSystem::GetCulturePropagationPerc() const
    {
        return GetBlocks().culture.culturePropagationPerc;
    }
    float GameplayConstantsSystem::GetMinPropagatedCultureRate() const
    {
        return GetBlocks().culture.minPropagatedCultureRate;
    }
    const PlanetRuleConstants& GameplayConstantsSystem::GetPlanetRuleConstants() const
    {
        return GetBlocks().planet.rules;
    }
    float GameplayConstantsSystem::GetPlanetRadiusMultiplier() const
    {
        return GetBlocks().visibility.planetRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetAsteroidRadiusMultiplier() const
    {
        return GetBlocks().visibility.asteroidRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetResourceAsteroidRadiusMultiplier() const
    {
        return GetBlocks().visibility.resourceAsteroidRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetStarRadiusMultiplier() const
    {
        return GetBlocks().visibility.starRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetMainViewIconChildrenPlanetRadiusMultiplier() const
    {
        return GetBlocks().visibility.mainViewIconChildrenPlanetRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetMainViewIconChildrenAsteroidRadiusMultiplier() const
    {
        return GetBlocks().visibility.mainViewIconChildrenAsteroidRadiusMultiplier;
    }
    float GameplayConstantsSystem::GetMainViewIconChildrenStarRadiusMultiplier() const
    {
        return GetBlocks().visibility.mainViewIconChildrenStarRadiusMultiplier;
    }
    const MarketDef* GameplayConstantsSystem::GetMarketDef() const { return &GetBlocks().marketDef; }
    const PirateRaidDef* GameplayConstantsSystem::GetPirateRaidDef() const { return &GetBlocks().pirateRaidDef; }
    float GameplayConstantsSystem::GetPlanetScuttleTime() const { return GetBlocks().planet.scuttleTime; }
    float GameplayConstantsSystem::GetAIRetreatThreshold() const { return GetBlocks().ai.aiRetreatThreshold; }
}
