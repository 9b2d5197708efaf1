// The entity files of the records built so far, through the entity system as
// the tool's "entity" conversion uses it: a hand-written text file per type
// survives text -> binary -> text byte for byte, its binary form survives
// binary -> text -> binary, reading makes the calls writing makes, and a
// record built without reading writes its defaults in its key order.

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntitySystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Type names are ASCII; gtest prints narrow text.
        std::string TypeName(int type)
        {
            const std::u16string name = EntityTypeToString(type) != nullptr ? EntityTypeToString(type) : u"?";
            return std::string(name.begin(), name.end());
        }

        struct Fixture
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};

            std::unique_ptr<EntityDef> Load(const std::string& bytes)
            {
                folder.WriteBytes("Def.entity", bytes);
                bool hasReadFailed = true;
                std::unique_ptr<EntityDef> def(
                    system.LoadDefFromFile(folder.Path("Def.entity").c_str(), &hasReadFailed));
                EXPECT_FALSE(hasReadFailed);
                return def;
            }

            std::string Save(EntityDef& def, ArchiveForm form)
            {
                EXPECT_TRUE(system.SaveDefToFile(folder.Path("Saved.entity").c_str(), form, &def));
                return folder.ReadBytes("Saved.entity");
            }
        };

        struct RecordFile
        {
            EntityType::Enum type;
            // A file as a data author writes it.
            std::string fixture;
            // What a record built without reading writes; empty when it is the fixture.
            std::string defaults;
        };

        const std::string QUEST_FIXTURE = "entityType \"Quest\"\r\n"
                                          "titleStringId \"IDS_QUEST_RAZE_TITLE\"\r\n"
                                          "infoCardDescStringId \"IDS_QUEST_RAZE_DESC\"\r\n"
                                          "questType \"KillTacticalStructures\"\r\n"
                                          "duration 600.000000\r\n"
                                          "relationshipDecayRate 0.250000\r\n"
                                          "happinessChangeForSuccess 5.000000\r\n"
                                          "happinessChangeForFailure -2.500000\r\n"
                                          "reward\r\n"
                                          "\tcredits 400.000000\r\n"
                                          "\tmetal 0.000000\r\n"
                                          "\tcrystal 75.500000\r\n"
                                          "priceDemanded\r\n"
                                          "\tcredits 0.000000\r\n"
                                          "\tmetal 0.000000\r\n"
                                          "\tcrystal 0.000000\r\n"
                                          "valueToKill 3.000000\r\n"
                                          "numReceiverConstraints 1\r\n"
                                          "ReceiverConstraint\r\n"
                                          "\ttype \"TargetHappiness\"\r\n"
                                          "\tmin 10.000000\r\n"
                                          "\tmax 90.000000\r\n"
                                          "numTargetConstraints 2\r\n"
                                          "TargetConstraint\r\n"
                                          "\ttype \"TargetTacticalSlots\"\r\n"
                                          "\tmin 2.000000\r\n"
                                          "\tmax 20.000000\r\n"
                                          "TargetConstraint\r\n"
                                          "\ttype \"TargetDist\"\r\n"
                                          "\tmin 0.000000\r\n"
                                          "\tmax 3.000000\r\n"
                                          "weight 1.500000\r\n";

        const std::string QUEST_DEFAULTS = "entityType \"Quest\"\r\n"
                                           "titleStringId \"\"\r\n"
                                           "infoCardDescStringId \"\"\r\n"
                                           "questType \"Invalid\"\r\n"
                                           "duration 0.000000\r\n"
                                           "relationshipDecayRate 0.000000\r\n"
                                           "happinessChangeForSuccess 0.000000\r\n"
                                           "happinessChangeForFailure 0.000000\r\n"
                                           "reward\r\n"
                                           "\tcredits 0.000000\r\n"
                                           "\tmetal 0.000000\r\n"
                                           "\tcrystal 0.000000\r\n"
                                           "priceDemanded\r\n"
                                           "\tcredits 0.000000\r\n"
                                           "\tmetal 0.000000\r\n"
                                           "\tcrystal 0.000000\r\n"
                                           "valueToKill 0.000000\r\n"
                                           "numReceiverConstraints 0\r\n"
                                           "numTargetConstraints 0\r\n"
                                           "weight 0.000000\r\n";

        const std::string PLANET_BONUS_FIXTURE = "entityType \"PlanetBonus\"\r\n"
                                                 "minUpgradeLevelNeeded 1\r\n"
                                                 "maxUpgradeLevelNeeded 3\r\n"
                                                 "nameStringID \"IDS_PLANETBONUS_ANCIENTRUINS_NAME\"\r\n"
                                                 "descStringID \"IDS_PLANETBONUS_ANCIENTRUINS_DESC\"\r\n"
                                                 "floatBonus:AdditiveCultureSpreadPerc 0.000000\r\n"
                                                 "floatBonus:AdditivePopulation 25.000000\r\n"
                                                 "floatBonus:AdditivePlanetHealth 0.000000\r\n"
                                                 "floatBonus:AdditiveSlotsCivilian 0.000000\r\n"
                                                 "floatBonus:AdditiveSlotsTactical 0.000000\r\n"
                                                 "floatBonus:AdditiveTaxIncome 0.000000\r\n"
                                                 "floatBonus:AdditiveTradeIncomePerc 0.000000\r\n"
                                                 "floatBonus:MetalIncomePerc 0.150000\r\n"
                                                 "floatBonus:CrystalIncomePerc 0.000000\r\n"
                                                 "floatBonus:GravityWellRadiusPerc 0.000000\r\n"
                                                 "floatBonus:ModuleBuildCostPerc 0.000000\r\n"
                                                 "floatBonus:ModuleBuildRatePerc -0.100000\r\n"
                                                 "floatBonus:PlanetUpgradeBuildCostPerc 0.000000\r\n"
                                                 "floatBonus:PlanetUpgradeBuildRatePerc 0.000000\r\n"
                                                 "floatBonus:PopulationGrowthPerc 0.000000\r\n"
                                                 "intBonus:ModuleConstructors 1\r\n"
                                                 "intBonus:SpacePonies 0\r\n"
                                                 "hudIcon \"HUDIcon_AncientRuins\"\r\n"
                                                 "smallHudIcon \"HUDIconSmall_AncientRuins\"\r\n"
                                                 "infoCardIcon \"InfoCardIcon_AncientRuins\"\r\n";

        const std::string PLANET_BONUS_DEFAULTS = "entityType \"PlanetBonus\"\r\n"
                                                  "minUpgradeLevelNeeded 0\r\n"
                                                  "maxUpgradeLevelNeeded 0\r\n"
                                                  "nameStringID \"\"\r\n"
                                                  "descStringID \"\"\r\n"
                                                  "floatBonus:AdditiveCultureSpreadPerc 0.000000\r\n"
                                                  "floatBonus:AdditivePopulation 0.000000\r\n"
                                                  "floatBonus:AdditivePlanetHealth 0.000000\r\n"
                                                  "floatBonus:AdditiveSlotsCivilian 0.000000\r\n"
                                                  "floatBonus:AdditiveSlotsTactical 0.000000\r\n"
                                                  "floatBonus:AdditiveTaxIncome 0.000000\r\n"
                                                  "floatBonus:AdditiveTradeIncomePerc 0.000000\r\n"
                                                  "floatBonus:MetalIncomePerc 0.000000\r\n"
                                                  "floatBonus:CrystalIncomePerc 0.000000\r\n"
                                                  "floatBonus:GravityWellRadiusPerc 0.000000\r\n"
                                                  "floatBonus:ModuleBuildCostPerc 0.000000\r\n"
                                                  "floatBonus:ModuleBuildRatePerc 0.000000\r\n"
                                                  "floatBonus:PlanetUpgradeBuildCostPerc 0.000000\r\n"
                                                  "floatBonus:PlanetUpgradeBuildRatePerc 0.000000\r\n"
                                                  "floatBonus:PopulationGrowthPerc 0.000000\r\n"
                                                  "intBonus:ModuleConstructors 0\r\n"
                                                  "intBonus:SpacePonies 0\r\n"
                                                  "hudIcon \"\"\r\n"
                                                  "smallHudIcon \"\"\r\n"
                                                  "infoCardIcon \"\"\r\n";

        const std::string RESEARCH_SUBJECT_FIXTURE = "entityType \"ResearchSubject\"\r\n"
                                                     "hudIcon \"HUDIcon_ResearchArmor\"\r\n"
                                                     "smallHudIcon \"HUDIconSmall_ResearchArmor\"\r\n"
                                                     "infoCardIcon \"InfoCardIcon_ResearchArmor\"\r\n"
                                                     "NameStringID \"IDS_RESEARCH_ARMOR_NAME\"\r\n"
                                                     "DescriptionStringID \"IDS_RESEARCH_ARMOR_DESC\"\r\n"
                                                     "researchWindowLocation\r\n"
                                                     "\tblock 1\r\n"
                                                     "\tpos [ 3 , 2 ]\r\n"
                                                     "ResearchField \"Defense\"\r\n"
                                                     "Prerequisites\r\n"
                                                     "\tNumResearchPrerequisites 1\r\n"
                                                     "\tResearchPrerequisite\r\n"
                                                     "\t\tSubject \"ResearchHull\"\r\n"
                                                     "\t\tLevel 2\r\n"
                                                     "MinimumArtifactLevel -1\r\n"
                                                     "BaseUpgradeTime 60.000000\r\n"
                                                     "PerLevelUpgradeTime 10.000000\r\n"
                                                     "BaseCost\r\n"
                                                     "\tcredits 200.000000\r\n"
                                                     "\tmetal 100.000000\r\n"
                                                     "\tcrystal 50.000000\r\n"
                                                     "PerLevelCostIncrease\r\n"
                                                     "\tcredits 20.000000\r\n"
                                                     "\tmetal 10.000000\r\n"
                                                     "\tcrystal 5.000000\r\n"
                                                     "Tier 3\r\n"
                                                     "onlyWorksIfTierLabsExist TRUE\r\n"
                                                     "MaxNumResearchLevels 3\r\n"
                                                     "priority 1.500000\r\n"
                                                     "researchBoolModifiers 1\r\n"
                                                     "researchModifier\r\n"
                                                     "\tmodifierType \"UnlockPact\"\r\n"
                                                     "\tallianceType \"ArmorPact\"\r\n"
                                                     "\tpactUnlockEntityDefName \"PactArmor\"\r\n"
                                                     "researchFloatModifiers 2\r\n"
                                                     "researchModifier\r\n"
                                                     "\tmodifierType \"ArmorBaseAdjustment\"\r\n"
                                                     "\tbaseValue 0.000000\r\n"
                                                     "\tperLevelValue 1.000000\r\n"
                                                     "researchModifier\r\n"
                                                     "\tmodifierType \"WeaponRangeAdjustment\"\r\n"
                                                     "\tbaseValue 0.050000\r\n"
                                                     "\tperLevelValue 0.050000\r\n"
                                                     "\tlinkedWeaponClass \"BEAM\"\r\n"
                                                     "artifactPicture \"ArtifactPicture_Armor\"\r\n";

        const std::string RESEARCH_SUBJECT_DEFAULTS = "entityType \"ResearchSubject\"\r\n"
                                                      "hudIcon \"\"\r\n"
                                                      "smallHudIcon \"\"\r\n"
                                                      "infoCardIcon \"\"\r\n"
                                                      "NameStringID \"\"\r\n"
                                                      "DescriptionStringID \"\"\r\n"
                                                      "researchWindowLocation\r\n"
                                                      "\tblock 0\r\n"
                                                      "\tpos [ 0 , 0 ]\r\n"
                                                      "ResearchField \"Invalid\"\r\n"
                                                      "Prerequisites\r\n"
                                                      "\tNumResearchPrerequisites 0\r\n"
                                                      "MinimumArtifactLevel -1\r\n"
                                                      "BaseUpgradeTime -1.000000\r\n"
                                                      "PerLevelUpgradeTime -1.000000\r\n"
                                                      "BaseCost\r\n"
                                                      "\tcredits 0.000000\r\n"
                                                      "\tmetal 0.000000\r\n"
                                                      "\tcrystal 0.000000\r\n"
                                                      "PerLevelCostIncrease\r\n"
                                                      "\tcredits 0.000000\r\n"
                                                      "\tmetal 0.000000\r\n"
                                                      "\tcrystal 0.000000\r\n"
                                                      "Tier -1\r\n"
                                                      "onlyWorksIfTierLabsExist FALSE\r\n"
                                                      "MaxNumResearchLevels 0\r\n"
                                                      "priority 0.000000\r\n"
                                                      "researchBoolModifiers 0\r\n"
                                                      "researchFloatModifiers 0\r\n"
                                                      "artifactPicture \"\"\r\n";

        const std::string ENTRY_VEHICLE_FIXTURE = "entityType \"EntryVehicle\"\r\n"
                                                  "AtmosphereEntryEffectName \"EntryVehicle_Atmosphere\"\r\n"
                                                  "HasSurfaceImpactEffect TRUE\r\n"
                                                  "SurfaceImpactEffectName \"EntryVehicle_SurfaceImpact\"\r\n"
                                                  "SurfaceImpactSoundID \"EXPLOSION_ENTRYVEHICLE_IMPACT\"\r\n"
                                                  "LaunchSoundID \"WEAPON_ENTRYVEHICLE_LAUNCH\"\r\n"
                                                  "mass 25.000000\r\n"
                                                  "maxAccelerationLinear 400.000000\r\n"
                                                  "maxAccelerationStrafe 50.000000\r\n"
                                                  "maxDecelerationLinear 200.000000\r\n"
                                                  "maxAccelerationAngular 90.000000\r\n"
                                                  "maxDecelerationAngular 45.000000\r\n"
                                                  "maxSpeedLinear 1200.000000\r\n"
                                                  "maxRollRate 30.000000\r\n"
                                                  "maxRollAngle 15.000000\r\n"
                                                  "MeshName \"EntryVehicle_Phase\"\r\n"
                                                  "ExhaustParticleSystemName \"EntryVehicle_Exhaust\"\r\n"
                                                  "ExhaustTrailTextureName \"trail_entryvehicle\"\r\n"
                                                  "ExhaustTrailWidth 6.500000\r\n"
                                                  "AtmosphereEntrySoundID \"ENTRYVEHICLE_ATMOSPHERE\"\r\n"
                                                  "SpaceTravelSoundID \"ENTRYVEHICLE_TRAVEL\"\r\n"
                                                  "minShadow 0.300000\r\n"
                                                  "maxShadow 0.800000\r\n";

        const std::string ENTRY_VEHICLE_DEFAULTS = "entityType \"EntryVehicle\"\r\n"
                                                   "AtmosphereEntryEffectName \"\"\r\n"
                                                   "HasSurfaceImpactEffect FALSE\r\n"
                                                   "SurfaceImpactEffectName \"\"\r\n"
                                                   "SurfaceImpactSoundID \"\"\r\n"
                                                   "LaunchSoundID \"\"\r\n"
                                                   "mass 0.000000\r\n"
                                                   "maxAccelerationLinear 0.000000\r\n"
                                                   "maxAccelerationStrafe 0.000000\r\n"
                                                   "maxDecelerationLinear 0.000000\r\n"
                                                   "maxAccelerationAngular 0.000000\r\n"
                                                   "maxDecelerationAngular 0.000000\r\n"
                                                   "maxSpeedLinear 0.000000\r\n"
                                                   "maxRollRate 0.000000\r\n"
                                                   "maxRollAngle 0.000000\r\n"
                                                   "MeshName \"\"\r\n"
                                                   "ExhaustParticleSystemName \"\"\r\n"
                                                   "ExhaustTrailTextureName \"\"\r\n"
                                                   "ExhaustTrailWidth -1.000000\r\n"
                                                   "AtmosphereEntrySoundID \"\"\r\n"
                                                   "SpaceTravelSoundID \"\"\r\n"
                                                   "minShadow 0.000000\r\n"
                                                   "maxShadow 0.000000\r\n";

        const std::string SPACE_MINE_FIXTURE = "entityType \"SpaceMine\"\r\n"
                                               "ability:0 \"AbilityMineDamage\"\r\n"
                                               "ability:1 \"\"\r\n"
                                               "ability:2 \"\"\r\n"
                                               "ability:3 \"\"\r\n"
                                               "ability:4 \"\"\r\n"
                                               "numRandomDebrisLarge 1\r\n"
                                               "numRandomDebrisSmall 4\r\n"
                                               "numSpecificDebris 0\r\n"
                                               "armorType \"VeryLight\"\r\n"
                                               "hudIcon \"HUDIcon_Mine\"\r\n"
                                               "smallHudIcon \"HUDIconSmall_Mine\"\r\n"
                                               "infoCardIcon \"InfoCardIcon_Mine\"\r\n"
                                               "picture \"Picture_Mine\"\r\n"
                                               "mainViewIcon \"MainViewIcon_Mine\"\r\n"
                                               "minZoomDistanceMult 2.000000\r\n"
                                               "MeshName \"SpaceMine_Phase\"\r\n"
                                               "spawnActivationDelay 5.000000\r\n"
                                               "targetStartFollowRange 1500.000000\r\n"
                                               "targetMaxFollowRange 3000.000000\r\n"
                                               "nameStringID \"IDS_SPACEMINE_NAME\"\r\n"
                                               "scuttleValue\r\n"
                                               "\tcredits 25.000000\r\n"
                                               "\tmetal 12.500000\r\n"
                                               "\tcrystal 0.000000\r\n"
                                               "baseScuttleTime 10.000000\r\n"
                                               "ExplosionName \"Explosion_SpaceMine\"\r\n"
                                               "minShadow 0.100000\r\n"
                                               "maxShadow 0.600000\r\n"
                                               "mass 10.000000\r\n"
                                               "maxAccelerationLinear 300.000000\r\n"
                                               "maxAccelerationStrafe 0.000000\r\n"
                                               "maxDecelerationLinear 300.000000\r\n"
                                               "maxAccelerationAngular 180.000000\r\n"
                                               "maxDecelerationAngular 180.000000\r\n"
                                               "maxSpeedLinear 900.000000\r\n"
                                               "maxRollRate 0.000000\r\n"
                                               "maxRollAngle 0.000000\r\n"
                                               "NumSoundsFor:ONATTACKORDERISSUED 0\r\n"
                                               "NumSoundsFor:ONCREATION 2\r\n"
                                               "SoundID \"SPACEMINE_ARMED_0\"\r\n"
                                               "SoundID \"SPACEMINE_ARMED_1\"\r\n"
                                               "NumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                               "NumSoundsFor:ONSELECTED 0\r\n"
                                               "NumSoundsFor:ONSTARTPHASEJUMP 0\r\n"
                                               "maxHullPoints 120.000000\r\n"
                                               "hullPointRestoreRate 0.500000\r\n"
                                               "maxShieldPoints 0.000000\r\n"
                                               "shieldPointRestoreRate 0.000000\r\n"
                                               "maxShieldMitigation 0.000000\r\n"
                                               "armorPoints 2.000000\r\n"
                                               "experiencePointsForDestroying 8.000000\r\n"
                                               "baseMaxAntiMatter 0.000000\r\n"
                                               "baseAntiMatterRestoreRate 0.000000\r\n";

        const std::string SPACE_MINE_DEFAULTS = "entityType \"SpaceMine\"\r\n"
                                                "ability:0 \"\"\r\n"
                                                "ability:1 \"\"\r\n"
                                                "ability:2 \"\"\r\n"
                                                "ability:3 \"\"\r\n"
                                                "ability:4 \"\"\r\n"
                                                "numRandomDebrisLarge 0\r\n"
                                                "numRandomDebrisSmall 0\r\n"
                                                "numSpecificDebris 0\r\n"
                                                "armorType \"Invalid\"\r\n"
                                                "hudIcon \"\"\r\n"
                                                "smallHudIcon \"\"\r\n"
                                                "infoCardIcon \"\"\r\n"
                                                "picture \"\"\r\n"
                                                "mainViewIcon \"\"\r\n"
                                                "minZoomDistanceMult 1.250000\r\n"
                                                "MeshName \"\"\r\n"
                                                "spawnActivationDelay 0.000000\r\n"
                                                "targetStartFollowRange 0.000000\r\n"
                                                "targetMaxFollowRange 0.000000\r\n"
                                                "nameStringID \"\"\r\n"
                                                "scuttleValue\r\n"
                                                "\tcredits 0.000000\r\n"
                                                "\tmetal 0.000000\r\n"
                                                "\tcrystal 0.000000\r\n"
                                                "baseScuttleTime 0.000000\r\n"
                                                "ExplosionName \"\"\r\n"
                                                "minShadow 0.000000\r\n"
                                                "maxShadow 0.000000\r\n"
                                                "mass 0.000000\r\n"
                                                "maxAccelerationLinear 0.000000\r\n"
                                                "maxAccelerationStrafe 0.000000\r\n"
                                                "maxDecelerationLinear 0.000000\r\n"
                                                "maxAccelerationAngular 0.000000\r\n"
                                                "maxDecelerationAngular 0.000000\r\n"
                                                "maxSpeedLinear 0.000000\r\n"
                                                "maxRollRate 0.000000\r\n"
                                                "maxRollAngle 0.000000\r\n"
                                                "NumSoundsFor:ONATTACKORDERISSUED 0\r\n"
                                                "NumSoundsFor:ONCREATION 0\r\n"
                                                "NumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                                "NumSoundsFor:ONSELECTED 0\r\n"
                                                "NumSoundsFor:ONSTARTPHASEJUMP 0\r\n"
                                                "maxHullPoints 0.000000\r\n"
                                                "hullPointRestoreRate 0.000000\r\n"
                                                "maxShieldPoints 0.000000\r\n"
                                                "shieldPointRestoreRate 0.000000\r\n"
                                                "maxShieldMitigation 0.000000\r\n"
                                                "armorPoints 0.000000\r\n"
                                                "experiencePointsForDestroying 0.000000\r\n"
                                                "baseMaxAntiMatter 0.000000\r\n"
                                                "baseAntiMatterRestoreRate 0.000000\r\n";

        const std::string RESOURCE_ASTEROID_FIXTURE = "entityType \"ResourceAsteroid\"\r\n"
                                                      "resource \"Crystal\"\r\n"
                                                      "hudIcon \"HUDIcon_CrystalAsteroid\"\r\n"
                                                      "smallHudIcon \"HUDIconSmall_CrystalAsteroid\"\r\n"
                                                      "infoCardIcon \"InfoCardIcon_CrystalAsteroid\"\r\n"
                                                      "mainViewIcon \"MainViewIcon_CrystalAsteroid\"\r\n"
                                                      "picture \"Picture_CrystalAsteroid\"\r\n"
                                                      "meshNameCount 2\r\n"
                                                      "meshName \"Asteroid_Crystal0\"\r\n"
                                                      "meshName \"Asteroid_Crystal1\"\r\n"
                                                      "nameStringID \"IDS_RESOURCEASTEROID_CRYSTAL_NAME\"\r\n"
                                                      "descStringID \"IDS_RESOURCEASTEROID_CRYSTAL_DESC\"\r\n"
                                                      "nearPlacementDistOffset 150.000000\r\n"
                                                      "farPlacementDistOffset 400.000000\r\n"
                                                      "minShadow 0.250000\r\n"
                                                      "maxShadow 0.750000\r\n"
                                                      "minZoomDistanceMult 1.500000\r\n";

        const std::string RESOURCE_ASTEROID_DEFAULTS = "entityType \"ResourceAsteroid\"\r\n"
                                                       "resource \"Invalid\"\r\n"
                                                       "hudIcon \"\"\r\n"
                                                       "smallHudIcon \"\"\r\n"
                                                       "infoCardIcon \"\"\r\n"
                                                       "mainViewIcon \"\"\r\n"
                                                       "picture \"\"\r\n"
                                                       "meshNameCount 0\r\n"
                                                       "nameStringID \"\"\r\n"
                                                       "descStringID \"\"\r\n"
                                                       "nearPlacementDistOffset 0.000000\r\n"
                                                       "farPlacementDistOffset 0.000000\r\n"
                                                       "minShadow 0.000000\r\n"
                                                       "maxShadow 0.000000\r\n"
                                                       "minZoomDistanceMult 1.000000\r\n";

        const std::string STAR_FIXTURE = "entityType \"Star\"\r\n"
                                         "coronaStartColor ffffc080\r\n"
                                         "coronaEndColor 80ff4000\r\n"
                                         "coronaStartColorDistance 2000.000000\r\n"
                                         "coronaEndColorDistance 12000.000000\r\n"
                                         "farIcon \"StarFar_Yellow\"\r\n"
                                         "coloredSkyboxMeshNameCount 1\r\n"
                                         "meshName \"Skybox_Yellow\"\r\n"
                                         "deepSpaceSkyboxMeshNameCount 2\r\n"
                                         "meshName \"Skybox_Deep0\"\r\n"
                                         "meshName \"Skybox_Deep1\"\r\n"
                                         "iconTextureName \"StarIcon_Yellow\"\r\n"
                                         "ability:0 \"\"\r\n"
                                         "ability:1 \"AbilityStarFlare\"\r\n"
                                         "ability:2 \"\"\r\n"
                                         "ability:3 \"\"\r\n"
                                         "ability:4 \"\"\r\n"
                                         "hudIcon \"HUDIcon_StarYellow\"\r\n"
                                         "smallHudIcon \"HUDIconSmall_StarYellow\"\r\n"
                                         "infoCardIcon \"InfoCardIcon_StarYellow\"\r\n"
                                         "minZoomDistanceMult 3.000000\r\n"
                                         "moveAreaRadius 35000.000000\r\n"
                                         "hyperspaceExitRadius 9000.000000\r\n"
                                         "isWormhole FALSE\r\n"
                                         "maxStarBaseCountPerPlayer 2\r\n"
                                         "maxSpaceMineCountPerPlayer 20\r\n"
                                         "mainViewIcon \"MainViewIcon_StarYellow\"\r\n"
                                         "picture \"Picture_StarYellow\"\r\n"
                                         "MeshName \"Star_Yellow\"\r\n"
                                         "MaxMeshVisibilityDistanceToCamera 250000.000000\r\n"
                                         "minShadow 0.000000\r\n"
                                         "maxShadow 0.500000\r\n";

        const std::string STAR_DEFAULTS = "entityType \"Star\"\r\n"
                                          "coronaStartColor 0\r\n"
                                          "coronaEndColor 0\r\n"
                                          "coronaStartColorDistance 0.000000\r\n"
                                          "coronaEndColorDistance 0.000000\r\n"
                                          "farIcon \"\"\r\n"
                                          "coloredSkyboxMeshNameCount 0\r\n"
                                          "deepSpaceSkyboxMeshNameCount 0\r\n"
                                          "iconTextureName \"\"\r\n"
                                          "ability:0 \"\"\r\n"
                                          "ability:1 \"\"\r\n"
                                          "ability:2 \"\"\r\n"
                                          "ability:3 \"\"\r\n"
                                          "ability:4 \"\"\r\n"
                                          "hudIcon \"\"\r\n"
                                          "smallHudIcon \"\"\r\n"
                                          "infoCardIcon \"\"\r\n"
                                          "minZoomDistanceMult 2.000000\r\n"
                                          "moveAreaRadius -1.000000\r\n"
                                          "hyperspaceExitRadius -1.000000\r\n"
                                          "isWormhole FALSE\r\n"
                                          "maxStarBaseCountPerPlayer 0\r\n"
                                          "maxSpaceMineCountPerPlayer 0\r\n"
                                          "mainViewIcon \"\"\r\n"
                                          "picture \"\"\r\n"
                                          "MeshName \"\"\r\n"
                                          "MaxMeshVisibilityDistanceToCamera -1.000000\r\n"
                                          "minShadow 0.000000\r\n"
                                          "maxShadow 0.000000\r\n";

        const RecordFile RECORD_FILES[] = {
            // Records whose file is "entityType" alone.
            {EntityType::Weapon, "entityType \"Weapon\"\r\n", ""},
            {EntityType::Formation, "entityType \"Formation\"\r\n", ""},
            {EntityType::PlanetConnection, "entityType \"PlanetConnection\"\r\n", ""},
            // A mission record is its mission kind; built unread it names its own.
            {EntityType::MissionAttackPlanet,
             "entityType \"MissionAttackPlanet\"\r\nmissionType \"AttackPlanet\"\r\n", ""},
            {EntityType::MissionCaptureResources,
             "entityType \"MissionCaptureResources\"\r\nmissionType \"CaptureResources\"\r\n", ""},
            {EntityType::MissionColonize, "entityType \"MissionColonize\"\r\nmissionType \"Colonize\"\r\n", ""},
            {EntityType::MissionBuildStarBase,
             "entityType \"MissionBuildStarBase\"\r\nmissionType \"BuildStarBase\"\r\n", ""},
            {EntityType::MissionBuildMines, "entityType \"MissionBuildMines\"\r\nmissionType \"BuildMines\"\r\n", ""},
            {EntityType::MissionExplore, "entityType \"MissionExplore\"\r\nmissionType \"Explore\"\r\n", ""},
            {EntityType::MissionRaid, "entityType \"MissionRaid\"\r\nmissionType \"Raid\"\r\n", ""},
            {EntityType::MissionFosterRelationships,
             "entityType \"MissionFosterRelationships\"\r\nmissionType \"FosterRelationships\"\r\n", ""},
            {EntityType::Quest, QUEST_FIXTURE, QUEST_DEFAULTS},
            // A fleet keeps close together unless its file says otherwise.
            {EntityType::Fleet, "entityType \"Fleet\"\r\ndefaultCohesionRange \"Far\"\r\n",
             "entityType \"Fleet\"\r\ndefaultCohesionRange \"Near\"\r\n"},
            // A brush reference is its name alone; unread it names nothing.
            {EntityType::EmpireWindowNode,
             "entityType \"EmpireWindowNode\"\r\nhyperspaceNodeIcon \"EmpireNode_Hyperspace\"\r\n",
             "entityType \"EmpireWindowNode\"\r\nhyperspaceNodeIcon \"\"\r\n"},
            // The debris part's keys, then the shadow range, all at the top level.
            {EntityType::Debris,
             "entityType \"Debris\"\r\n"
             "averageLifetime 12.500000\r\n"
             "lifetimeVariancePerc 0.250000\r\n"
             "minLinearSpeed 40.000000\r\n"
             "maxLinearSpeed 120.000000\r\n"
             "minAngularSpeed 0.100000\r\n"
             "maxAngularSpeed 1.500000\r\n"
             "dragRate 0.050000\r\n"
             "minShadow 0.200000\r\n"
             "maxShadow 1.000000\r\n",
             "entityType \"Debris\"\r\n"
             "averageLifetime 0.000000\r\n"
             "lifetimeVariancePerc 0.000000\r\n"
             "minLinearSpeed 0.000000\r\n"
             "maxLinearSpeed 0.000000\r\n"
             "minAngularSpeed 0.000000\r\n"
             "maxAngularSpeed 0.000000\r\n"
             "dragRate 0.000000\r\n"
             "minShadow 0.000000\r\n"
             "maxShadow 0.000000\r\n"},
            // The zoom limit sits between the shell part and the HUD icons;
            // unread, a shell zooms no closer than 4.5.
            {EntityType::CannonShell,
             "entityType \"CannonShell\"\r\n"
             "acceleration 300.000000\r\n"
             "startingSpeed 50.000000\r\n"
             "maxSpeed 2500.000000\r\n"
             "buffToApplyOnImpact \"BuffCannonShellImpact\"\r\n"
             "planetImpactEffectName \"CannonShell_Impact\"\r\n"
             "planetImpactSounds\r\n"
             "\tsoundCount 2\r\n"
             "\tsound \"EXPLOSION_CANNONSHELL_0\"\r\n"
             "\tsound \"EXPLOSION_CANNONSHELL_1\"\r\n"
             "planetImpactCameraShakeMaxSize 8000.000000\r\n"
             "planetImpactCameraShakeStrength 0.750000\r\n"
             "planetImpactCameraShakeDuration 2.000000\r\n"
             "meshName \"CannonShell\"\r\n"
             "mainViewIcon \"MainViewIcon_CannonShell\"\r\n"
             "picture \"Picture_CannonShell\"\r\n"
             "nameStringID \"IDS_CANNONSHELL_NAME\"\r\n"
             "descStringID \"IDS_CANNONSHELL_DESC\"\r\n"
             "renderMesh TRUE\r\n"
             "minZoomDistanceMult 3.000000\r\n"
             "hudIcon \"HUDIcon_CannonShell\"\r\n"
             "smallHudIcon \"HUDIconSmall_CannonShell\"\r\n"
             "infoCardIcon \"InfoCardIcon_CannonShell\"\r\n"
             "minShadow 0.100000\r\n"
             "maxShadow 0.900000\r\n",
             "entityType \"CannonShell\"\r\n"
             "acceleration 0.000000\r\n"
             "startingSpeed 0.000000\r\n"
             "maxSpeed 0.000000\r\n"
             "buffToApplyOnImpact \"\"\r\n"
             "planetImpactEffectName \"\"\r\n"
             "planetImpactSounds\r\n"
             "\tsoundCount 0\r\n"
             "planetImpactCameraShakeMaxSize 0.000000\r\n"
             "planetImpactCameraShakeStrength 0.000000\r\n"
             "planetImpactCameraShakeDuration 0.000000\r\n"
             "meshName \"\"\r\n"
             "mainViewIcon \"\"\r\n"
             "picture \"\"\r\n"
             "nameStringID \"\"\r\n"
             "descStringID \"\"\r\n"
             "renderMesh FALSE\r\n"
             "minZoomDistanceMult 4.500000\r\n"
             "hudIcon \"\"\r\n"
             "smallHudIcon \"\"\r\n"
             "infoCardIcon \"\"\r\n"
             "minShadow 0.000000\r\n"
             "maxShadow 0.000000\r\n"},
            // A rectangle is stored as its position and size.
            {EntityType::PipCloud,
             "entityType \"PipCloud\"\r\n"
             "pipCloudType \"EnemyShips\"\r\n"
             "empireWindowPipIcon \"EmpireWindowPip_Enemy\"\r\n"
             "mainViewIconAreaOffsetFromCenter [ -16 , -8 , 32 , 16 ]\r\n"
             "mainViewOverlay \"MainViewOverlay_Enemy\"\r\n"
             "mainViewOverlayUnderCursor \"MainViewOverlayCursor_Enemy\"\r\n"
             "mainViewIconMaxEntityCount 12\r\n",
             "entityType \"PipCloud\"\r\n"
             "pipCloudType \"Invalid\"\r\n"
             "empireWindowPipIcon \"\"\r\n"
             "mainViewIconAreaOffsetFromCenter [ 0 , 0 , 0 , 0 ]\r\n"
             "mainViewOverlay \"\"\r\n"
             "mainViewOverlayUnderCursor \"\"\r\n"
             "mainViewIconMaxEntityCount 0\r\n"},
            // Every bonus kind has its key, each named after its kind.
            {EntityType::PlanetBonus, PLANET_BONUS_FIXTURE, PLANET_BONUS_DEFAULTS},
            // The HUD icons come before the subject; nested objects open blocks.
            {EntityType::ResearchSubject, RESEARCH_SUBJECT_FIXTURE, RESEARCH_SUBJECT_DEFAULTS},
            // Angles are degrees in the file; unread, the trail width is -1.
            {EntityType::EntryVehicle, ENTRY_VEHICLE_FIXTURE, ENTRY_VEHICLE_DEFAULTS},
            // The icons precede the zoom limit (1.25 unread), the explosion the
            // shadow range; the scuttle value opens a block.
            {EntityType::SpaceMine, SPACE_MINE_FIXTURE, SPACE_MINE_DEFAULTS},
            // The zoom limit comes last and is 1.0 unread.
            {EntityType::ResourceAsteroid, RESOURCE_ASTEROID_FIXTURE, RESOURCE_ASTEROID_DEFAULTS},
            // Colours are packed hex; unread, the zoom limit is 2.0 and the mesh
            // is visible at any distance.
            {EntityType::Star, STAR_FIXTURE, STAR_DEFAULTS},
        };
    }

    TEST(DefinitionRecordFile, EachFixtureSurvivesBothFormsByteForByte)
    {
        for (const RecordFile& r : RECORD_FILES)
        {
            SCOPED_TRACE(TypeName(r.type));
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::unique_ptr<EntityDef> fromText = f.Load(TEXT_HEADER + r.fixture);
            ASSERT_NE(nullptr, fromText);
            EXPECT_EQ(r.type, fromText->type);

            // text -> binary -> text
            const std::string binary = f.Save(*fromText, ArchiveForm::Binary);
            const std::unique_ptr<EntityDef> fromBinary = f.Load(binary);
            ASSERT_NE(nullptr, fromBinary);
            EXPECT_EQ(TEXT_HEADER + r.fixture, f.Save(*fromBinary, ArchiveForm::Text));

            // binary -> text -> binary
            const std::unique_ptr<EntityDef> again = f.Load(TEXT_HEADER + r.fixture);
            ASSERT_NE(nullptr, again);
            EXPECT_EQ(binary, f.Save(*again, ArchiveForm::Binary));

            // Reading makes the calls writing made, label by label.
            const std::unique_ptr<EntityDef> fresh(EntityDefFactory::Create(r.type));
            Kvar::Test::ExpectSameTrace(*fromText, *fresh);
            capture.ExpectNone();
        }
    }

    TEST(DefinitionRecordFile, ARecordBuiltWithoutReadingWritesItsDefaultsInKeyOrder)
    {
        for (const RecordFile& r : RECORD_FILES)
        {
            SCOPED_TRACE(TypeName(r.type));
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::unique_ptr<EntityDef> def(f.system.CreateEntityDef(r.type, u"Unread"));
            ASSERT_NE(nullptr, def);
            EXPECT_EQ(TEXT_HEADER + (r.defaults.empty() ? r.fixture : r.defaults), f.Save(*def, ArchiveForm::Text));
            capture.ExpectNone();
        }
    }
}
