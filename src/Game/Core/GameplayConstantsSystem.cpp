/*
 * Loads the game's tuning numbers from a data file into one set of blocks and answers them through
 * getters. StartUp runs Load, which fills a copy of the blocks through Transfer and swaps it in
 * when the read may be taken; ShutDown must run before destruction. Transfer and the TransferBlock
 * overloads are key lists written once as templates over a reader or a writer, so both directions
 * share the same keys in the same order. Getters reach the values through GetBlocks, which answers
 * defaults while no blocks exist, and those that depend on a game speed take a Galaxy and index by
 * its options.
 */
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
            // Both list transfers call this once the count is known and before they read an item.
            // The text sits in a local buffer, so the pointer given to Report is good for the
            // length of that call.
            ReportText text;
            FormatExcessText(text, countKey, count, capacity);
            ArchiveValueReport::Report(archive, countKey, text.Get());
        }

        // A block stored once per value of a speed enumeration, under
        // "<base>-<name>".
        template <class IO, class Block, int N, class Speed>
        void TransferPerSpeed(IO& io, const char16_t* base, FixedArray<Block, N>& blocks, Speed)
        {
            // The unnamed last parameter carries just a type: passing BuildSpeed{} lets the
            // compiler deduce Speed. The assertion stops a build in which an array and its
            // enumeration differ in size, which would otherwise read NAMES past its end or leave a
            // speed without a block.
            static_assert(N == Speed::EnumSize);
            for (int i = 0; i < N; ++i)
            {
                // Entry i belongs to enumeration value i, and the value's name is part of the key:
                // with the base buildSpeedData, entry 0 is stored as "buildSpeedData-" followed by
                // BuildSpeed::NAMES[0]. Renaming an entry of NAMES therefore changes the key that
                // a file has to carry.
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
            // The two directions are not symmetrical: a read has to cope with a count other than
            // N, while a write gives exactly N items.
            if constexpr (IO::IS_READING)
            {
                // The 4 is the size of one float in bytes, given where the capped list below gives
                // its smallest item size, and the final true marks the items as plain values and
                // not objects.
                const int count = ArchiveCountedField::ReadCount(archive, countKey, 4, 1, itemKey, true);
                if (count < 0)
                {
                    // A negative count ends the transfer before the array is touched, so the
                    // values from before the read stay.
                    return;
                }
                if (count > N)
                {
                    ReportExcessKept(archive, countKey, count, N);
                }
                // The smaller of the two counts bounds the reading loop. For a file that gives N +
                // 2 items, N are kept and 2 are left for SkipItems; for one that gives 3 where N
                // is larger, 3 are kept and none are skipped.
                const int kept = count < N ? count : N;
                // Clearing comes first because a reload reads over a copy of the values in force.
                // Without it, a file with fewer entries than before would leave old numbers in the
                // places it does not give.
                for (int i = 0; i < N; ++i)
                {
                    values[i] = 0.0f;
                }
                for (int i = 0; i < kept; ++i)
                {
                    // The check follows the read because it asks the archive about the item just
                    // tried. When an item is missing the transfer stops, and the entries after it
                    // keep the 0 set above.
                    archive.ReadFloat(itemKey, values[i]);
                    if (!ArchiveCountedField::CheckItemFound(archive, itemKey))
                    {
                        return;
                    }
                }
                // The surplus has to be consumed, not just ignored, so that the archive stands at
                // the next key afterwards. Since kept never exceeds count, the number to skip is
                // never negative.
                ArchiveCountedField::SkipItems<float>(archive, itemKey, count - kept);
            }
            else
            {
                // The count is the array's fixed length, so entries that are 0 are written like
                // the others and a file made here is read back without surplus or gap.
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
                // The list holds no more than N items by its type, so writing needs no cap and no
                // report.
                ArchiveCountedField::Write(archive, countKey, itemKey, list);
            }
            else
            {
                // Items that derive from Archivable are read as nested objects, the others as
                // plain values. The flag is passed on inverted, because ReadCount asks whether the
                // items are plain.
                constexpr bool IS_OBJECT = std::is_base_of_v<Archivable, T>;
                const int count = ArchiveCountedField::ReadCount(archive, countKey,
                                                                 ArchiveCountedField::SMALLEST_ITEM_BYTES<T>, 1,
                                                                 itemKey, !IS_OBJECT);
                // The list is emptied before the count is judged, so a negative count leaves it
                // empty. This differs from the allegiance array, which keeps its old values in
                // that case.
                list.Clear();
                if (count < 0)
                {
                    return;
                }
                if (count > N)
                {
                    ReportExcessKept(archive, countKey, count, N);
                }
                // Bounding the loop by the capacity keeps AddEmpty from being asked for more than
                // N items. With N = 5 and a count of 7, five items are added and two are skipped
                // below.
                const int kept = count < N ? count : N;
                for (int i = 0; i < kept; ++i)
                {
                    // The item is read straight into its place in the list, so it has to be added
                    // first. If the archive then reports it missing, the transfer ends with that
                    // last entry still in the list.
                    ArchiveCountedField::ReadItem(archive, itemKey, list.AddEmpty());
                    if (!ArchiveCountedField::CheckItemFound(archive, itemKey))
                    {
                        return;
                    }
                }
                // SkipItems is told the item type, since passing over an object differs from
                // passing over a plain value. The archive is then past the whole list, ready for
                // the next key.
                ArchiveCountedField::SkipItems<T>(archive, itemKey, count - kept);
            }
        }

        // Turns a game option into an index that can be used on a per-speed array. A value outside
        // the enumeration is reported by VerifyText and answered as 1, so -1 and EnumSize both
        // choose entry 1 while 0 stays 0. This relies on each speed enumeration having at least
        // two values.
        template <class Speed>
        int SpeedIndex(int value)
        {
            return VerifyText(value >= 0 && value < Speed::EnumSize, u"speed >= 0 && speed < EnumSize") ? value : 1;
        }

        // The per-speed getters read the options afresh on each call, so nothing has to be
        // refreshed here when a different galaxy is passed.
        const GameOptions& OptionsOf(const Galaxy& galaxy) { return galaxy.GetGalaxySetup().gameOptions; }

        // An effect the file leaves empty is none, as without the file.
        const ParticleSimulationDefinitionRef* OrNone(const ParticleSimulationDefinitionRef& effect)
        {
            // The pointer leads to the caller's own object, not to a copy. The callers pass
            // effects that live in the blocks, so it is good for as long as those blocks are.
            return effect.IsEmpty() ? nullptr : &effect;
        }
    }

    // Holds the values that one file gives, owned by the system through m_pBlocks. Load copies a
    // whole set and later replaces the old one with it, so each member has to stay copyable. A new
    // member also needs a line in Transfer, or it is neither read nor written and keeps its
    // default.
    struct GameplayConstantsSystem::Blocks
    {
        float pingTime = 0.0f;
        float zoomDistanceLevel0ScalarForNonPlanets = 0.0f;
        float zoomDistanceLevel0ScalarForPlanets = 0.0f;
        // Index 0 to 2 matches the keys zoomDistanceLevel0 to zoomDistanceLevel2.
        // GetZoomDistanceLevel checks against the same 3, so a change of size has to be made in
        // the getter and in Transfer too.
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
        // These arrays hold one block per value of their speed enumeration, at the index of that
        // value. The per-speed getters depend on this, as they use the galaxy's option directly as
        // the index.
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
        // The overload is chosen by the block's type, and one body serves both directions because
        // io decides whether a field is filled or stored. A new block needs its overload above the
        // KeyedBlock methods: they find it by ordinary lookup, as argument-dependent lookup does
        // not search the unnamed namespace.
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

        // The values live in two places: the PlanetRuleConstants held as b.rules, which
        // GetPlanetRuleConstants hands out as one object, and the block itself. In the file they
        // form a single flat list of keys, so moving a field between the two does not change the
        // format as long as its line stays where it is.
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
            // The allegiance list sits in the middle of the block's keys and brings its own count.
            // It has to leave the archive exactly behind its last item for the keys below to
            // follow.
            TransferAllegiance(io, rules.planetBaseAllegianceAtDistance);
            io.Float(u"planetCultureTakeOverPercWarning", rules.planetCultureTakeOverPercWarning);
            io.Float(u"experienceGainedForDestroying", b.experienceGainedForDestroying);
            io.Float(u"scuttleTime", b.scuttleTime);
        }

        // One of these is stored per capital ship level. GetCapitalShipLevelData copies the three
        // numbers into the type that callers see.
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
            // Levels count from 0 in the key as in the array, so the first is
            // "ExperienceLevelData:0" and GetCapitalShipLevelData(0) answers it.
            // EXPERIENCE_LEVEL_COUNT sets how many of these blocks a file is expected to give.
            for (int level = 0; level < GameplayConstantsSystem::EXPERIENCE_LEVEL_COUNT; ++level)
            {
                Key key;
                String::Format(key, u"ExperienceLevelData:%d", level);
                io.Object(key.Get(), b.levels[level]);
            }
            // The name may be left empty, and GetLevelUpEffect then answers null.
            io.SingleLine(u"LevelUpEffectName", b.levelUpEffectName);
            io.SingleLine(u"LevelUpEffectSoundID", b.levelUpEffectSoundID);
            io.Float(u"PurchaseNextLevelTime", b.purchaseNextLevelTime);
        }

        // These rates are the same for each galaxy. What depends on the chosen culture speed is
        // kept apart in CultureSpeedData.
        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::CultureData& b)
        {
            io.Float(u"minPropagatedCultureRate", b.minPropagatedCultureRate);
            io.Float(u"culturePropagationPerc", b.culturePropagationPerc);
            io.Float(u"cultureDecayRate", b.cultureDecayRate);
            io.Float(u"neutralOrbitBodyCultureRepelRateMultiplier", b.neutralOrbitBodyCultureRepelRateMultiplier);
            io.Float(u"enemyOrbitBodyCultureRepelRateMultiplier", b.enemyOrbitBodyCultureRepelRateMultiplier);
        }

        // Either effect may be empty in the file. The getters pass both through OrNone, so callers
        // have to expect null.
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

        // Three scalars, one for each relation the orbit body can have to the builder, each with a
        // getter of its own.
        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::StarBaseData& b)
        {
            io.Float(u"friendlyOrbitBodyBuildTimeScalar", b.friendlyOrbitBodyBuildTimeScalar);
            io.Float(u"neutralOrbitBodyBuildTimeScalar", b.neutralOrbitBodyBuildTimeScalar);
            io.Float(u"enemyOrbitBodyBuildTimeScalar", b.enemyOrbitBodyBuildTimeScalar);
        }

        // The keys are the TargetType names in the order of the enumeration, and values[i] belongs
        // to value i. GetChanceToHitTargetType uses its hitClass argument as the same index.
        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::FloatPerTargetType& b)
        {
            for (int i = 0; i < TargetType::EnumSize; ++i)
            {
                io.Float(TargetType::NAMES[i], b.values[i]);
            }
        }

        // The fields are read into the nested definition, since that is the object whose address
        // GetPersistentDamageEffectDefinition gives out.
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
            // A full loop over the attack types writes the hit chances before the second loop
            // starts on the bonuses. Merging the two loops would change the order of the keys in
            // the file.
            for (int attack = 0; attack < AttackType::EnumSize; ++attack)
            {
                Key key;
                String::Format(key, u"ChanceToHitTargetType:%s", AttackType::NAMES[attack]);
                io.Object(key.Get(), b.chanceToHitTargetType[attack]);
            }
            for (int attack = 0; attack < AttackType::EnumSize; ++attack)
            {
                // One number is stored per pair, with the attack as the outer loop, under
                // "DamagePercentBonus:<attack>:<armor>". With 2 attacks and 3 armors that makes 6
                // keys, the 3 of the first attack first. SortArmorTypes later ranks each attack's
                // row.
                for (int armor = 0; armor < ArmorType::EnumSize; ++armor)
                {
                    Key key;
                    String::Format(key, u"DamagePercentBonus:%s:%s", AttackType::NAMES[attack], ArmorType::NAMES[armor]);
                    io.Float(key.Get(), b.damagePercentBonus[attack][armor]);
                }
            }
            io.Float(u"HullPointPercentageIncreasePerArmorPoint", b.hullPointPercentageIncreasePerArmorPoint);
            // The effect names and the sounds are two separate lists with their own counts, so
            // they may differ in length. An index that is good for one is not thereby good for the
            // other, which is why each has its own count getter.
            TransferCappedList(io, u"NumCriticalHitEffectNames", u"EffectName", b.criticalHitEffectNames);
            TransferCappedList(io, u"NumCriticalHitEffectSoundIDs", u"SoundID", b.criticalHitEffectSoundIDs);
            TransferCappedList(io, u"NumPersistentHullDamageEffects", u"Definition", b.persistentHullDamageEffects);
            io.Float(u"InCombatHullRegenerationPenalty", b.inCombatHullRegenerationPenalty);
            io.Float(u"InCombatFighterBuildRatePenalty", b.inCombatFighterBuildRatePenalty);
            io.Float(u"considerBeingDamagedTime", b.considerBeingDamagedTime);
            io.Float(u"enemyDPSInOrbitBodyISquadOwnerBuildRateScalar", b.enemyDPSInOrbitBodyISquadOwnerBuildRateScalar);
        }

        // The keys and the fields carry different names: the two times between attacks go to
        // minInterval and maxInterval, and arrivalDelayTime is held in info.strength. Code that
        // works on a RebellionInfo has to go by this mapping.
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
                // The archive call works on an unsigned int while the block holds an int, so the
                // value travels through a local. It is loaded with the current number first, which
                // is what a write stores. The copy back matters for a read; on a write it puts the
                // same number back.
                unsigned int count = static_cast<unsigned int>(b.tierLabCount[tier]);
                io.UnsignedInt(key.Get(), count);
                b.tierLabCount[tier] = static_cast<int>(count);
            }
            // The getters answer the nested info of each record, and a file with more records than
            // the list can hold loses the last ones, with a report.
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
            // The checks come after the whole key list because each compares two values that are
            // transferred apart. Equal values pass: with an asteroid multiplier of 100, an icon
            // multiplier of 100 is accepted and one of 101 meets the condition. Neither number is
            // changed.
            ArchiveValueReport::ReportIf(io,
                                         b.asteroidRadiusMultiplier < b.mainViewIconChildrenAsteroidRadiusMultiplier,
                                         u"mainViewIconChildrenAsteroidRadiusMultiplier",
                                         u"Greater than asteroidRadiusMultiplier (kept as read).");
            ArchiveValueReport::ReportIf(io, b.starRadiusMultiplier < b.mainViewIconChildrenStarRadiusMultiplier,
                                         u"mainViewIconChildrenStarRadiusMultiplier",
                                         u"Greater than starRadiusMultiplier (kept as read).");
        }

        // These three scalars hold for each game speed. GetShipScalar answers them for its
        // WhileSafe cases and takes the GameSpeed cases from ShipPhysicsSpeedData.
        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::PhysicsData& b)
        {
            io.Float(u"shipLinearMaxSpeedWhileSafeScalar", b.shipLinearMaxSpeedWhileSafeScalar);
            io.Float(u"shipLinearAccelerationWhileSafeScalar", b.shipLinearAccelerationWhileSafeScalar);
            io.Float(u"shipLinearDecelerationWhileSafeScalar", b.shipLinearDecelerationWhileSafeScalar);
        }

        // Read once per build speed through TransferPerSpeed. Ships and modules have separate
        // scalars, so one speed option can change them by different amounts.
        template <class IO>
        void TransferBlock(IO& io, GameplayConstantsSystem::BuildSpeedData& b)
        {
            io.Float(u"shipBuildRateGameSpeedScalar", b.shipBuildRateGameSpeedScalar);
            io.Float(u"moduleBuildRateGameSpeedScalar", b.moduleBuildRateGameSpeedScalar);
        }

        // The galaxy's culture speed option picks one of these blocks, and both values change
        // together with it.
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

        // The counterpart of PhysicsData for the game speed: the same three quantities, but one
        // set per ShipPhysicsSpeed value.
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

    // Self is the block that derives from KeyedBlock<Self>, so the cast down to it is valid and
    // picks the TransferBlock overload for that type at compile time. A block therefore needs no
    // Read or Write of its own unless, like DamageData, it has work to do after the keys.
    template <class Self>
    void GameplayConstantsSystem::KeyedBlock<Self>::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferBlock(io, static_cast<Self&>(*this));
    }

    // Uses the same key list as Read with a writer in place of the reader. The block is passed as
    // non-const because that shared list takes its fields by writable reference.
    template <class Self>
    void GameplayConstantsSystem::KeyedBlock<Self>::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferBlock(io, static_cast<Self&>(*this));
    }

    // The bodies of KeyedBlock's methods stand in this source, so other sources have nothing to
    // build them from; these lines create them for each block named. A new block that uses
    // KeyedBlock needs a line here. DamageData is absent because it defines Read and Write itself.
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::EconomyData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::PlanetData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::PerExperienceLevelData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::CapitalShipData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::CultureData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::EffectData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::OrbitBodyData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::StarBaseData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::FloatPerTargetType>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::PersistentDamageEffect>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::RebellionInfoRecord>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::ResearchData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::VisibilityDistanceData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::PhysicsData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::BuildSpeedData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::CultureSpeedData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::ResearchSpeedData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::IncomeSpeedData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::FleetSupplyData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::ShipPhysicsSpeedData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::DiplomaticPointsSpeedData>;
    template struct GameplayConstantsSystem::KeyedBlock<GameplayConstantsSystem::AIData>;

    // The derived order is recomputed after the key list, so a read never
    // leaves it behind the bonuses.
    void GameplayConstantsSystem::DamageData::Read(Archive& archive)
    {
        // Runs the key list directly, as KeyedBlock would, and then sorts. SortArmorTypes needs
        // the complete bonus table, so it cannot move before TransferBlock.
        ArchiveReader io{archive};
        TransferBlock(io, *this);
        SortArmorTypes();
    }

    // The sorted order is not written. It follows from the bonuses, and Read builds it again.
    void GameplayConstantsSystem::DamageData::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferBlock(io, *this);
    }

    // Fills one ranking per attack type, from which GetPreferredArmorType answers. Code that
    // changes damagePercentBonus by another way than Read has to call this again, or the ranking
    // describes the old numbers.
    void GameplayConstantsSystem::DamageData::SortArmorTypes()
    {
        for (int attack = 0; attack < AttackType::EnumSize; ++attack)
        {
            ArmorType::Enum* order = sortedArmorTypes[attack];
            const float* bonus = damagePercentBonus[attack];
            // A stable insertion sort, largest bonus first.
            for (int i = 0; i < ArmorType::EnumSize; ++i)
            {
                // The armor's enumeration value doubles as its column in the bonus table, so the
                // values have to run from 0 to EnumSize - 1 without gaps.
                const ArmorType::Enum armor = ArmorType::Enum(i);
                int at = i;
                // Before step i the first i places are already in order, so old contents of the
                // row are never read. Bonuses of 0.5, 1.0 and 0.5 give the order 1, 0, 2: armor 1
                // moves ahead of armor 0, and armor 2 stops behind armor 0 because an equal bonus
                // is not smaller. Using <= here would reverse equal armors.
                while (at > 0 && bonus[order[at - 1]] < bonus[armor])
                {
                    order[at] = order[at - 1];
                    --at;
                }
                order[at] = armor;
            }
        }
    }

    // Passes the question on to BuildShipsAI and returns its list by reference. No field of this
    // block is consulted on the way.
    const FixedVector<FrigateRoleType::Enum, 5>& GameplayConstantsSystem::TargetTypeCounterData::GetCounters(
        FleetInfoRole::Enum targetKind)
    {
        return BuildShipsAI::GetCounterRoles(targetKind);
    }

    // ---- the system

    GameplayConstantsSystem::GameplayConstantsSystem() = default;

    // The check expects ShutDown to have run after a StartUp. A system that was never started
    // passes it as well.
    GameplayConstantsSystem::~GameplayConstantsSystem()
    {
        VerifyText(!m_IsStartedUp, u"!m_IsStartedUp");
    }

    // The top-level key list, run by Read and Write on the system's own blocks and by Load on a
    // copy. The order of the lines is the order in which values are written and asked for. That
    // counts most for a binary file, which Load regards as misaligned once a read has failed.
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
        // The conversion to degrees runs in both directions. For a write it gives the number to
        // store; for a read it sets the local to the present angle before the archive is asked, so
        // the local never starts undefined.
        float degrees = static_cast<float>(b.jumpAngle * JUMP_ANGLE_RADIANS_TO_DEGREES);
        io.Float(u"jumpAngle", degrees);
        if constexpr (IO::IS_READING)
        {
            // Only a read stores the angle back, so writing cannot shift it by rounding. A file
            // value of 90 ends up as about 1.5708 in the block.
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
        // The empty object at the end names the enumeration for the deduction. Each call handles a
        // whole array, so a block for each speed value stands in the file before the next base
        // name begins.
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

    // Reads straight into the blocks in force, creating them if there are none. Unlike Load it
    // keeps no copy to fall back on, so values read before a failure stay.
    void GameplayConstantsSystem::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io, MakeBlocks());
    }

    // When nothing has been loaded yet, MakeBlocks supplies default blocks and those are what is
    // written.
    void GameplayConstantsSystem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io, MakeBlocks());
    }

    // Answers the blocks for writing to and creates them with their defaults when missing.
    // Existing blocks are left as they are, so StartUp can call this after Load without losing
    // what was read.
    GameplayConstantsSystem::Blocks& GameplayConstantsSystem::MakeBlocks()
    {
        if (m_pBlocks == nullptr)
        {
            m_pBlocks = std::make_unique<Blocks>();
        }
        return *m_pBlocks;
    }

    // The single way for the getters to reach the values. A call before StartUp or after ShutDown
    // is reported by VerifyText but still answered: from the blocks if they exist, else from the
    // defaults. The reference is therefore always to a real object, and getters need no null
    // check.
    const GameplayConstantsSystem::Blocks& GameplayConstantsSystem::GetBlocks() const
    {
        VerifyText(m_IsStartedUp, u"m_IsStartedUp");
        if (m_pBlocks != nullptr)
        {
            return *m_pBlocks;
        }
        // Built at the first early question only.
        static const Blocks defaults;
        // The defaults are static, so references and pointers into them stay good after the call,
        // as callers of the reference getters need.
        return defaults;
    }

    // The result of Load is not looked at: with no file, or one that is not taken, MakeBlocks
    // provides the defaults and the game starts on those. The flag is set last, so a getter called
    // during loading is still reported as early.
    void GameplayConstantsSystem::StartUp()
    {
        VerifyText(!m_IsStartedUp, u"!m_IsStartedUp");
        Load();
        MakeBlocks();
        m_IsStartedUp = true;
    }

    // Empties the three damage lists and keeps the rest of the blocks. As m_pBlocks stays set, a
    // Load after this counts as a reload, not as a first load. Calling it without a StartUp does
    // no more than clear the lists, if there are any.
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

    // Finds the file, reads it into a separate set of blocks, decides whether that set may be used
    // and then swaps it in. The result is true only for a complete read. A damaged text file can
    // be taken on the first load and still answer false, so false does not mean that nothing
    // changed.
    bool GameplayConstantsSystem::Load()
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        // Without either of these systems nothing can be opened. Leaving here touches neither the
        // blocks nor the checksum.
        if (dataFiles == nullptr || archives == nullptr)
        {
            return false;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        FixedString<260> path;
        // FindDataFile fills path with the place it found, and path is what gets opened and named
        // in the report. A file that is not found ends the load quietly, whereas one that is found
        // but cannot be opened is reported.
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
        // Lets the system's own key list be read as one named object into blocks of the caller's
        // choosing. Handing over the system itself would end in its Read, which fills the blocks
        // in force instead of the copy. The references are to locals that outlive the wrapper's
        // use.
        struct Whole final : Archivable
        {
            Whole(GameplayConstantsSystem& system, Blocks& blocks) : system(system), blocks(blocks) {}
            void Read(Archive& from) override
            {
                ArchiveReader reader{from};
                system.Transfer(reader, blocks);
            }
            // Empty because the wrapper is handed to a reader alone; the interface asks for the
            // method.
            void Write(Archive&) override {}
            GameplayConstantsSystem& system;
            Blocks& blocks;
        } whole{*this, *read};
        // The file holds one outer object named OBJECT_NAME, and the keys of Transfer lie within
        // it.
        io.Object(OBJECT_NAME, whole);
        // FinishRead has to run before the outcome is judged. If it answers false, the second
        // question is not asked, as the read has failed either way.
        const bool isRead = archive->FinishRead() && !archive->HasReadFailed();
        // The first load has nothing to keep but the defaults: there a text
        // file, which names every value, gives every value that reads, and
        // one that does not (reported) keeps its default, so that one
        // damaged number does not put every rule back to nothing. A reload
        // that fails keeps the rules the game runs on, and a binary file
        // that failed is misaligned after the failure: none of either is
        // taken.
        const bool isFirstLoad = m_pBlocks == nullptr;
        // A complete read is taken in any case. A failed one is taken when no blocks exist yet and
        // the archive is a text file; a failed reload or a failed binary file is not. The type
        // test needs the archive, so it has to be made before the archive is closed.
        const bool isTaken = isRead || (isFirstLoad && dynamic_cast<const TextFileArchive*>(archive) != nullptr);
        // Fetched before CloseArchive, since the archive must not be used after it has been given
        // back.
        const uint32_t checkSum = archive->GetCheckSum();
        archives->CloseArchive(archive);
        VerifyText(archives->GetArchiveCount() >= 0, u"fileArchiveCount >= 0");
        // The copy is dropped here on return, and both m_pBlocks and m_CheckSum stay as they were.
        if (!isTaken)
        {
            return false;
        }
        // The old blocks are destroyed at this point, so references and pointers that getters
        // handed out earlier no longer lead to live data. Callers have to ask again after a
        // reload.
        m_pBlocks = std::move(read);
        // Kept in step with the blocks: it belongs to the file whose values are now in force, even
        // when that file was taken with damaged values.
        m_CheckSum = checkSum;
        return isRead;
    }

    // ---- getters
    //
    // Most getters answer one value (or its address) where it lives in the
    // blocks: one row each, the type, the getter and the value's place. The
    // per-speed blocks answer the entry the galaxy's game option chooses.

#define KVAR_CONSTANT(Type, Getter, place) \
    Type GameplayConstantsSystem::Getter() const { return GetBlocks().place; }
// For members handed out by address. The pointer is never null, because GetBlocks answers defaults
// when there are no blocks, but it leads into the present set and ends with it when Load swaps in
// another.
#define KVAR_CONSTANT_AT(Type, Getter, place) \
    Type GameplayConstantsSystem::Getter() const { return &GetBlocks().place; }
// The blocks argument names the array in Blocks and option the field of the galaxy's game options
// that selects from it. For GetIncomeSpeedData with an incomeSpeed option of 2, the answer is
// incomeSpeed[2], provided IncomeSpeed has that value; otherwise SpeedIndex reports it and entry 1
// is used.
#define KVAR_SPEED_BLOCK(Block, Getter, blocks, Speed, option)                                       \
    const GameplayConstantsSystem::Block& GameplayConstantsSystem::Getter(const Galaxy& galaxy) const \
    {                                                                                                  \
        return GetBlocks().blocks[SpeedIndex<Speed>(OptionsOf(galaxy).option)];                        \
    }
// Goes through the block's getter, so a bad option is reported and replaced by entry 1 in the same
// way as there.
#define KVAR_SPEED_CONSTANT(Getter, BlockGetter, value) \
    float GameplayConstantsSystem::Getter(const Galaxy& galaxy) const { return BlockGetter(galaxy).value; }

    // In these rows the type is a reference, so callers see the block itself and not a copy. The
    // rows with float or unsigned int return a copy of the number, which stays good across a
    // reload.
    KVAR_CONSTANT(const GameplayConstantsSystem::EconomyData&, GetEconomyData, economy)
    KVAR_CONSTANT(const GameplayConstantsSystem::PlanetData&, GetPlanetData, planet)
    KVAR_CONSTANT(const GameplayConstantsSystem::CapitalShipData&, GetCapitalShipData, capitalShip)
    KVAR_CONSTANT(const GameplayConstantsSystem::CultureData&, GetCultureData, culture)
    KVAR_CONSTANT(const GameplayConstantsSystem::EffectData&, GetEffectData, effect)
    KVAR_CONSTANT(const GameplayConstantsSystem::OrbitBodyData&, GetOrbitBodyData, orbitBody)
    KVAR_CONSTANT(const GameplayConstantsSystem::StarBaseData&, GetStarBaseData, starBase)
    KVAR_CONSTANT(const GameplayConstantsSystem::DamageData&, GetDamageData, damage)
    KVAR_CONSTANT(const GameplayConstantsSystem::ResearchData&, GetResearchData, research)
    KVAR_CONSTANT(const GameplayConstantsSystem::VisibilityDistanceData&, GetVisibilityDistanceData, visibility)
    KVAR_CONSTANT(const GameplayConstantsSystem::PhysicsData&, GetPhysicsData, physics)
    KVAR_CONSTANT(const GameplayConstantsSystem::AIData&, GetAIData, ai)
    KVAR_CONSTANT(float, GetZoomDistanceLevel0ScalarForPlanets, zoomDistanceLevel0ScalarForPlanets)
    KVAR_CONSTANT(float, GetZoomDistanceLevel0ScalarForNonPlanets, zoomDistanceLevel0ScalarForNonPlanets)
    float GameplayConstantsSystem::GetZoomDistanceLevel(int level) const
    {
        // Levels run from 0 to 2. Another level is reported and answered as 0 without reading the
        // array.
        return VerifyText(level >= 0 && level < 3, u"level >= 0 && level < 3") ? GetBlocks().zoomDistanceLevel[level]
                                                                               : 0.0f;
    }
    KVAR_CONSTANT(float, GetNearFarThreshold, nearFarThreshold)
    KVAR_CONSTANT(float, GetBaseHyperspaceRange, baseHyperspaceRange)

    KVAR_SPEED_BLOCK(BuildSpeedData, GetBuildSpeedData, buildSpeed, BuildSpeed, buildSpeed)
    KVAR_SPEED_BLOCK(CultureSpeedData, GetCultureSpeedData, cultureSpeed, CultureSpeed, cultureSpeed)
    KVAR_SPEED_BLOCK(ResearchSpeedData, GetResearchSpeedData, researchSpeed, ResearchSpeed, researchSpeed)
    KVAR_SPEED_BLOCK(IncomeSpeedData, GetIncomeSpeedData, incomeSpeed, IncomeSpeed, incomeSpeed)
    KVAR_SPEED_BLOCK(FleetSupplyData, GetFleetSupplyData, fleetSupply, FleetSupplyScalar, fleetSupplyScalar)
    KVAR_SPEED_BLOCK(ShipPhysicsSpeedData, GetShipPhysicsSpeedData, shipPhysicsSpeed, ShipPhysicsSpeed,
                     shipPhysicsSpeed)
    KVAR_SPEED_BLOCK(DiplomaticPointsSpeedData, GetDiplomaticPointsSpeedData, diplomaticPointsSpeed,
                     DiplomaticPointsSpeed, diplomaticPointsSpeed)

    // ---- GameplayConstants

    KVAR_CONSTANT(float, GetNeutralOrbitBodyCultureRepelRateMultiplier,
                  culture.neutralOrbitBodyCultureRepelRateMultiplier)
    KVAR_CONSTANT(float, GetEnemyOrbitBodyCultureRepelRateMultiplier, culture.enemyOrbitBodyCultureRepelRateMultiplier)
    KVAR_CONSTANT(float, GetHullPointPercentageIncreasePerArmorPoint, damage.hullPointPercentageIncreasePerArmorPoint)
    KVAR_CONSTANT(float, GetInCombatHullRegenerationPenalty, damage.inCombatHullRegenerationPenalty)
    KVAR_CONSTANT(float, GetInCombatFighterBuildRatePenalty, damage.inCombatFighterBuildRatePenalty)
    KVAR_CONSTANT(float, GetConsiderBeingDamagedTime, damage.considerBeingDamagedTime)
    KVAR_CONSTANT(float, GetEnemyDPSInOrbitBodySquadBuildRateScalar,
                  damage.enemyDPSInOrbitBodyISquadOwnerBuildRateScalar)
    float GameplayConstantsSystem::GetDamagePercentBonus(AttackType::Enum attackType, ArmorType::Enum armorType) const
    {
        // Both indices are checked before the table is touched, as they address it directly. A
        // pair out of range is reported and counts as no bonus.
        if (!VerifyText(attackType >= 0 && attackType < AttackType::EnumSize && armorType >= 0 &&
                            armorType < ArmorType::EnumSize,
                        u"attackType and armorType in range"))
        {
            return 0.0f;
        }
        return GetBlocks().damage.damagePercentBonus[attackType][armorType];
    }
    // The target is given as a plain int and has to be a TargetType value, since the chances are
    // stored in that order. A value out of range is reported and gives a chance of 0.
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
    // Rank 0 is the armor against which the attack has its largest bonus, and the last rank the
    // one with the smallest. With bonuses of 0.5, 1.0 and 0.5, ranks 0, 1 and 2 answer armors 1, 0
    // and 2. An argument out of range is reported and gives Invalid, which callers must not use as
    // an index.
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
    // An index outside the list gives null without a report, so a caller can go on until null
    // instead of asking for the count.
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
    // Answers the stored reference as it is. An entry whose name is empty still gives a pointer
    // here, unlike the ping, rally point and level-up effects, which go through OrNone.
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetCriticalHitEffect(int index) const
    {
        const auto& effects = GetBlocks().damage.criticalHitEffectNames;
        return index >= 0 && index < effects.Size() ? &effects[index] : nullptr;
    }
    int GameplayConstantsSystem::GetNumCriticalHitEffectSounds() const
    {
        return GetBlocks().damage.criticalHitEffectSoundIDs.Size();
    }
    // An index outside the list gives an empty string, never null, so the result can be used as
    // text without a check. The bound is the sound list's own size, not that of the effects.
    const char16_t* GameplayConstantsSystem::GetCriticalHitEffectSound(int index) const
    {
        const auto& sounds = GetBlocks().damage.criticalHitEffectSoundIDs;
        return index >= 0 && index < sounds.Size() ? sounds[index].GetName() : u"";
    }
    KVAR_CONSTANT(float, GetPercOfBuildTimeForScuttleTime, economy.percOfBuildTimeForScuttleTime)
    KVAR_CONSTANT(unsigned int, GetBuildCountSmallPerButtonPress, economy.buildCountSmallPerButtonPress)
    KVAR_CONSTANT(unsigned int, GetBuildCountLargePerButtonPress, economy.buildCountLargePerButtonPress)
    KVAR_CONSTANT(float, GetCapitalShipRadiusMultiplier, visibility.capitalShipRadiusMultiplier)
    KVAR_CONSTANT(float, GetFrigateRadiusMultiplier, visibility.frigateRadiusMultiplier)
    KVAR_CONSTANT(float, GetStarBaseRadiusMultiplier, visibility.starBaseRadiusMultiplier)
    KVAR_CONSTANT(float, GetPlanetModuleRadiusMultiplier, visibility.planetModuleRadiusMultiplier)
    float GameplayConstantsSystem::GetShipScalar(const Galaxy& galaxy, ShipScalar::Enum scalar) const
    {
        const PhysicsData& safe = GetBlocks().physics;
        // The GameSpeed cases need the galaxy, as its option selects the block; the WhileSafe
        // cases ignore it. There is no default label, so a compiler with that warning enabled can
        // point out a new enumeration value that has no case.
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
        // Reached for Count and for a value outside the enumeration. Both are reported and
        // answered with 0, which as a factor would cancel what it is applied to.
        VerifyText(false, u"false");
        return 0.0f;
    }
    // Answered in radians, although the file gives degrees; Transfer makes the conversion.
    KVAR_CONSTANT(float, GetJumpAngle, jumpAngle)
    int GameplayConstantsSystem::GetTierLabCount(int tier) const
    {
        // A tier outside the table is answered as 0 without a report, so callers cannot tell it
        // from a tier whose stored count is 0.
        return tier >= 0 && tier < RESEARCH_TIER_COUNT ? GetBlocks().research.tierLabCount[tier] : 0;
    }
    KVAR_CONSTANT(float, GetTimeForPeaceTreatyCooldown, timeForPeaceTreatyCooldown)
    int GameplayConstantsSystem::GetRebellionInfoCount() const { return GetBlocks().research.rebellionInfos.Size(); }
    // The record in the list is an archive wrapper; callers get the address of the plain
    // RebellionInfo inside it, or null when the index is outside the list.
    const RebellionInfo* GameplayConstantsSystem::GetRebellionInfo(int index) const
    {
        const auto& infos = GetBlocks().research.rebellionInfos;
        return index >= 0 && index < infos.Size() ? &infos[index].info : nullptr;
    }
    KVAR_SPEED_CONSTANT(GetResearchSpeedModifier, GetResearchSpeedData, researchRateGameSpeedScalar)
    KVAR_SPEED_CONSTANT(GetShipBuildRateGameSpeedScalar, GetBuildSpeedData, shipBuildRateGameSpeedScalar)
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetRallyPointEffect() const
    {
        // Null stands for no effect, which is also the answer for an entry the file leaves empty.
        return OrNone(GetBlocks().effect.rallyPointEffect);
    }
    KVAR_CONSTANT(float, GetPingTime, pingTime)
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetPingEffect() const
    {
        return OrNone(GetBlocks().effect.pingEffect);
    }
    // The parts are copied out, so unlike the pointer getters the result does not depend on the
    // blocks staying alive.
    GameplayConstants::CapitalShipLevelData GameplayConstantsSystem::GetCapitalShipLevelData(int level) const
    {
        // Valid levels are 0 to EXPERIENCE_LEVEL_COUNT - 1. Outside that, a default-built value is
        // returned without a report.
        if (level < 0 || level >= EXPERIENCE_LEVEL_COUNT)
        {
            return CapitalShipLevelData();
        }
        const PerExperienceLevelData& data = GetBlocks().capitalShip.levels[level];
        // The three numbers are matched by position, so their order has to follow the order of the
        // members of CapitalShipLevelData. Since they have one type, swapping two would still
        // compile.
        return {data.experienceNeededForNextLevel, data.experienceGainedForDestroying, data.upgradePriceForNextLevel};
    }
    KVAR_CONSTANT(float, GetPurchaseNextLevelTime, capitalShip.purchaseNextLevelTime)
    const ParticleSimulationDefinitionRef* GameplayConstantsSystem::GetLevelUpEffect() const
    {
        return OrNone(GetBlocks().capitalShip.levelUpEffectName);
    }
    // The name is read from the sound reference in the blocks, so it is good no longer than they
    // are.
    const char16_t* GameplayConstantsSystem::GetLevelUpEffectSoundID() const
    {
        return GetBlocks().capitalShip.levelUpEffectSoundID.GetName();
    }
    // The last argument of a row may be a path into a nested block, as here or in planet.rules
    // further down. The macros paste it after GetBlocks(), so a renamed field is caught by the
    // compiler.
    KVAR_CONSTANT(float, GetFriendlyOrbitBodyBuildTimeScalar, starBase.friendlyOrbitBodyBuildTimeScalar)
    KVAR_CONSTANT(float, GetEnemyOrbitBodyBuildTimeScalar, starBase.enemyOrbitBodyBuildTimeScalar)
    KVAR_CONSTANT(float, GetNeutralOrbitBodyBuildTimeScalar, starBase.neutralOrbitBodyBuildTimeScalar)
    KVAR_SPEED_CONSTANT(GetModuleBuildRateGameSpeedScalar, GetBuildSpeedData, moduleBuildRateGameSpeedScalar)
    KVAR_CONSTANT_AT(const PlayerTradeNetworkDef*, GetPlayerTradeNetworkDef, playerTradeNetworkDef)
    KVAR_CONSTANT_AT(const PlayerAISharedDef*, GetPlayerAISharedDef, playerAISharedDef)
    KVAR_CONSTANT_AT(const PlayerDiplomacyAIDef*, GetPlayerDiplomacyAIDef, playerDiplomacyAIDef)
    KVAR_CONSTANT(float, GetDefaultSalvageRefundPercent, economy.defaultSalvageRefundPercent)
    KVAR_CONSTANT(float, GetBountyThresholdMin, economy.bountyThresholdMin)
    KVAR_CONSTANT(float, GetBountyThresholdMax, economy.bountyThresholdMax)
    KVAR_CONSTANT(float, GetBountyPerExperiencePointMin, economy.bountyPerExperiencePointMin)
    KVAR_CONSTANT(float, GetBountyPerExperiencePointMax, economy.bountyPerExperiencePointMax)
    KVAR_CONSTANT(float, GetBaseTaxRatePerPopulation, planet.baseTaxRatePerPopulation)
    KVAR_CONSTANT(float, GetPlanetExperienceGainedForDestroying, planet.experienceGainedForDestroying)
    KVAR_SPEED_CONSTANT(GetFleetSupplyScalar, GetFleetSupplyData, fleetSupplyScalar)
    KVAR_CONSTANT(float, GetCannonShellRadiusMultiplier, visibility.cannonShellRadiusMultiplier)
    KVAR_CONSTANT(float, GetDebrisRadiusMultiplier, visibility.debrisRadiusMultiplier)
    KVAR_CONSTANT(float, GetSpaceMineRadiusMultiplier, visibility.spaceMineRadiusMultiplier)
    KVAR_CONSTANT(float, GetFighterRadiusMultiplier, visibility.fighterRadiusMultiplier)
    KVAR_CONSTANT(float, GetEntryVehicleRadiusMultiplier, visibility.entryVehicleRadiusMultiplier)
    KVAR_CONSTANT(float, GetMaxFighterMeshDistanceToCamera, visibility.maxFighterMeshDistanceToCamera)
    KVAR_CONSTANT(float, GetModuleConstructorRespawnTime, planet.moduleConstructorRespawnTime)
    KVAR_CONSTANT(float, GetModuleConstructorRespawnTimeWithEnemies, planet.moduleConstructorRespawnTimeWithEnemies)
    KVAR_CONSTANT(float, GetStartingPopulationPercOfMax, planet.startingPopulationPercOfMax)
    KVAR_CONSTANT(float, GetPopulationGrowthPercWhenBombed, planet.populationGrowthPercWhenBombed)
    KVAR_CONSTANT(float, GetConsiderBeingBombedTimeForPopulationGrowth,
                  planet.considerBeingBombedTimeForPopulationGrowth)
    KVAR_SPEED_CONSTANT(GetIncomeRateGameSpeedScalar, GetIncomeSpeedData, incomeRateGameSpeedScalar)
    KVAR_SPEED_CONSTANT(GetDiplomaticPointsRateSpeedScalar, GetDiplomaticPointsSpeedData,
                        diplomaticPointsRateSpeedScalar)
    KVAR_CONSTANT(float, GetCultureDecayRate, culture.cultureDecayRate)
    KVAR_SPEED_CONSTANT(GetCultureConnectionReferenceLength, GetCultureSpeedData, cultureConnectionReferenceLength)
    KVAR_CONSTANT(float, GetCulturePropagationPerc, culture.culturePropagationPerc)
    KVAR_CONSTANT(float, GetMinPropagatedCultureRate, culture.minPropagatedCultureRate)
    KVAR_CONSTANT(const PlanetRuleConstants&, GetPlanetRuleConstants, planet.rules)
    KVAR_CONSTANT(float, GetPlanetRadiusMultiplier, visibility.planetRadiusMultiplier)
    KVAR_CONSTANT(float, GetAsteroidRadiusMultiplier, visibility.asteroidRadiusMultiplier)
    KVAR_CONSTANT(float, GetResourceAsteroidRadiusMultiplier, visibility.resourceAsteroidRadiusMultiplier)
    KVAR_CONSTANT(float, GetStarRadiusMultiplier, visibility.starRadiusMultiplier)
    KVAR_CONSTANT(float, GetMainViewIconChildrenPlanetRadiusMultiplier,
                  visibility.mainViewIconChildrenPlanetRadiusMultiplier)
    KVAR_CONSTANT(float, GetMainViewIconChildrenAsteroidRadiusMultiplier,
                  visibility.mainViewIconChildrenAsteroidRadiusMultiplier)
    KVAR_CONSTANT(float, GetMainViewIconChildrenStarRadiusMultiplier,
                  visibility.mainViewIconChildrenStarRadiusMultiplier)
    KVAR_CONSTANT_AT(const MarketDef*, GetMarketDef, marketDef)
    KVAR_CONSTANT_AT(const PirateRaidDef*, GetPirateRaidDef, pirateRaidDef)
    KVAR_CONSTANT(float, GetPlanetScuttleTime, planet.scuttleTime)
    KVAR_CONSTANT(float, GetAIRetreatThreshold, ai.aiRetreatThreshold)

#undef KVAR_CONSTANT
#undef KVAR_CONSTANT_AT
#undef KVAR_SPEED_BLOCK
#undef KVAR_SPEED_CONSTANT
}
