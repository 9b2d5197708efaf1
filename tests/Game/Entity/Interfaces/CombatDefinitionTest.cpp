/*
 * Checks that the combat and star base definition records turn into keyed text and back without
 * loss, and that imperfect input is handled in a fixed way. The first tests fill a record in
 * memory and compare it with the exact lines expected. The later ones start from text, read it
 * into a record and then look at the result of the read, the fields that were kept and the reports
 * raised. Two outcomes are kept apart throughout: some input only raises a report, while surplus
 * list items and unknown names also make the read fail. Each test makes its ReportCapture before
 * the first read or write it watches, so that an unexpected report fails the test too.
 */
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IBuildOverTimeDefinition.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IDebrisDef.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"

#include "Game/Entity/Interfaces/PartText.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The middle of the report about an overlong list. The tests put the key in front and the
        // counts behind it, giving for example "stageCount exceeds the maximum allowed. 11
        // requested but only 10 allowed."
        const std::u16string TOO_MANY = u" exceeds the maximum allowed. ";

        // Builds the text of one stage: fixed lines from the price to the icons, then the caller's
        // property and flag lines. Both arguments must bring their own counts and line ends,
        // because nothing is added between them. The fixed values turn up again, in written form,
        // in the expected text of StoresEachPropertyOnceAndWritesOnlyWhatIsSet (100 becomes
        // 100.000000), so a change here needs the same change there.
        std::string StageLines(const std::string& properties, const std::string& flags)
        {
            return "price\r\n\tcredits 100\r\n\tmetal 50\r\n\tcrystal 0\r\n"
                   "upgradeTime 30\r\nnameStringID \"\"\r\ndescStringID \"\"\r\n"
                   "researchPrerequisites\r\n\tNumResearchPrerequisites 0\r\n"
                   "hudIcon \"\"\r\nsmallHudIcon \"\"\r\ninfoCardIcon \"\"\r\n" +
                   properties + flags;
        }
    }

    // Most fields get a value of their own and a few keep their default, so a swapped, missing or
    // reordered key changes the text. The expected strings fix the key order of the file, which
    // need not be the order of the assignments here.
    TEST(CombatDefinitionParts, WriteTheirKeysInOrderAndComeBackUnchanged)
    {
        Kvar::Test::ReportCapture capture;

        // prefersToFocusFire is left unset on purpose of the comparison: its line must still
        // appear, as FALSE, between the two keys around it.
        IAttackerDefinition attacker;
        attacker.defaultAutoAttackRange = AutoAttackRange::GravityWell;
        attacker.defaultAutoAttackOn = true;
        attacker.usesFighterAttack = true;
        Kvar::Test::ExpectPartFile(attacker, "defaultAutoAttackRange \"GravityWell\"\n"
                                             "defaultAutoAttackOn TRUE\n"
                                             "prefersToFocusFire FALSE\n"
                                             "usesFighterAttack TRUE");

        // A debris name that is the path of an existing file names that mesh file.
        Kvar::Test::TempFolder meshes;
        // The file has no content. Being present under this path is enough for the debris name to
        // pass without a report.
        meshes.WriteBytes("Debris_Hull.mesh", "");
        const std::u16string debrisPath = meshes.Path("Debris_Hull.mesh");
        IDamageDef damage;
        damage.numRandomDebrisLarge = 2;
        damage.numRandomDebrisSmall = 5;
        // The name is the full path, extension included. A bare name such as "Debris_Hull" would
        // be looked up as a data file, as the IDamageDef tests below show, and the report from a
        // failed look-up would break the ExpectNone at the end.
        damage.specificDebrisMeshNames.Add(FixedString<256>(debrisPath.c_str()));
        damage.armorType = ArmorType::Heavy;
        Kvar::Test::ExpectPartFile(damage, "numRandomDebrisLarge 2\n"
                                           "numRandomDebrisSmall 5\n"
                                           "numSpecificDebris 1\n"
                                           "specificDebrisMeshName \"" +
                                               Kvar::Test::Narrow(debrisPath) +
                                               "\"\n"
                                               "armorType \"Heavy\"");

        // All seven numbers differ, so two keys bound to each other's field would show up in the
        // text.
        IDebrisDef debris;
        debris.averageLifetime = 20.0f;
        debris.lifetimeVariancePerc = 0.25f;
        debris.minLinearSpeed = 10.0f;
        debris.maxLinearSpeed = 40.0f;
        debris.minAngularSpeed = 0.5f;
        debris.maxAngularSpeed = 2.0f;
        debris.dragRate = 0.1f;
        Kvar::Test::ExpectPartFile(debris, "averageLifetime 20.000000\n"
                                           "lifetimeVariancePerc 0.250000\n"
                                           "minLinearSpeed 10.000000\n"
                                           "maxLinearSpeed 40.000000\n"
                                           "minAngularSpeed 0.500000\n"
                                           "maxAngularSpeed 2.000000\n"
                                           "dragRate 0.100000");

        IShieldDefinition shield;
        shield.ShieldMeshName = u"Shield_Large";
        shield.renderShield = true;
        Kvar::Test::ExpectPartFile(shield, "ShieldMeshName \"Shield_Large\"\nrenderShield TRUE");

        ISpaceMineDef mine;
        mine.spawnActivationDelay = 5.0f;
        mine.targetStartFollowRange = 1000.0f;
        mine.targetMaxFollowRange = 2000.0f;
        mine.nameStringID = u"IDS_MINE";
        // A price is written as a block: the key stands alone on its line and the three amounts
        // follow, one tab deeper. baseScuttleTime after it must return to the outer level.
        mine.scuttleValue = Price(25.0f, 10.0f, 0.0f);
        mine.baseScuttleTime = 8.0f;
        Kvar::Test::ExpectPartFile(mine, "spawnActivationDelay 5.000000\n"
                                         "targetStartFollowRange 1000.000000\n"
                                         "targetMaxFollowRange 2000.000000\n"
                                         "nameStringID \"IDS_MINE\"\n"
                                         "scuttleValue\n"
                                         "\tcredits 25.000000\n\tmetal 10.000000\n\tcrystal 0.000000\n"
                                         "baseScuttleTime 8.000000");

        // mainViewIcon and picture are not set, and the text must still hold them as empty
        // strings, between statCountType and launchIcon.
        ISquadDef squad;
        squad.fighterEntityDef = EntityDefName(u"FighterA");
        squad.fighterIllusionEntityDef = EntityDefName(u"FighterA_Illusion");
        squad.scuttleTime = 3.0f;
        squad.fighterConstructionTime = 12.0f;
        squad.decayWithoutOwnerRate = 0.05f;
        squad.baseMaxNumFighters = 6;
        squad.role = SquadRole::Bomber;
        squad.statCountType = EntityCountType::AllSquads;
        squad.launchIcon = BrushRef(u"SquadLaunch");
        squad.dockIcon = BrushRef(u"SquadDock");
        squad.nameStringID = u"IDS_SQUAD";
        squad.descriptionStringID = u"IDS_SQUAD_DESC";
        // One prerequisite gives three levels of text: the key, then the count and the item header
        // one tab in, then Subject and Level two tabs in.
        squad.researchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchBombers"), 1));
        Kvar::Test::ExpectPartFile(squad, "fighterEntityDef \"FighterA\"\n"
                                          "fighterIllusionEntityDef \"FighterA_Illusion\"\n"
                                          "scuttleTime 3.000000\n"
                                          "fighterConstructionTime 12.000000\n"
                                          "decayWithoutOwnerRate 0.050000\n"
                                          "baseMaxNumFighters 6\n"
                                          "role \"Bomber\"\n"
                                          "statCountType \"AllSquads\"\n"
                                          "mainViewIcon \"\"\n"
                                          "picture \"\"\n"
                                          "launchIcon \"SquadLaunch\"\n"
                                          "dockIcon \"SquadDock\"\n"
                                          "nameStringID \"IDS_SQUAD\"\n"
                                          "descriptionStringID \"IDS_SQUAD_DESC\"\n"
                                          "researchPrerequisites\n"
                                          "\tNumResearchPrerequisites 1\n"
                                          "\tResearchPrerequisite\n"
                                          "\t\tSubject \"ResearchBombers\"\n"
                                          "\t\tLevel 1");

        // The squad types are fixed slots, not a counted list. No count is written, the slot
        // number is part of the key, and unused slots are written as well. Filling slots 0 and 2
        // leaves gaps at 1 and 3, which shows that a slot keeps its number instead of moving up.
        ISquadOwnerDef squadOwner;
        squadOwner.squadTypes[0].squadTypeEntityDef = EntityDefName(u"SquadA");
        squadOwner.squadTypes[0].squadAntiMatterCost = 20.0f;
        squadOwner.squadTypes[2].squadTypeEntityDef = EntityDefName(u"SquadC");
        Kvar::Test::ExpectPartFile(squadOwner, "squadTypeEntityDef:0 \"SquadA\"\n"
                                               "squadAntiMatterCost:0 20.000000\n"
                                               "squadTypeEntityDef:1 \"\"\n"
                                               "squadAntiMatterCost:1 0.000000\n"
                                               "squadTypeEntityDef:2 \"SquadC\"\n"
                                               "squadAntiMatterCost:2 0.000000\n"
                                               "squadTypeEntityDef:3 \"\"\n"
                                               "squadAntiMatterCost:3 0.000000");

        // Five numbered slots that follow the same rule as the squad types: the empty slots 0, 2
        // and 3 are written, so abilities 1 and 4 stay where they were put.
        IAbilityContainerDef abilities;
        abilities.abilities[1] = EntityDefName(u"AbilityRepair");
        abilities.abilities[4] = EntityDefName(u"AbilityShield");
        Kvar::Test::ExpectPartFile(abilities, "ability:0 \"\"\n"
                                              "ability:1 \"AbilityRepair\"\n"
                                              "ability:2 \"\"\n"
                                              "ability:3 \"\"\n"
                                              "ability:4 \"AbilityShield\"");

        // Here experiencePointsForDestroying is set before mainViewIcon but written after it. The
        // upgrade types, unlike the ability slots, are a counted list: the count comes first and
        // then one line for each item, with the same key repeated.
        IStarBaseDef starBase;
        starBase.experiencePointsForDestroying = 300.0f;
        starBase.mainViewIcon = BrushRef(u"StarBaseIcon");
        starBase.nameStringID = u"IDS_STARBASE";
        starBase.statCountType = EntityCountType::AllModules;
        starBase.creationSourceAbility = EntityDefName(u"AbilityBuildStarBase");
        starBase.maxUpgradeLevelCount = 5;
        starBase.upgradeTypes.Add(EntityDefName(u"UpgradeHull"));
        starBase.upgradeTypes.Add(EntityDefName(u"UpgradeWeapons"));
        Kvar::Test::ExpectPartFile(starBase, "mainViewIcon \"StarBaseIcon\"\n"
                                             "experiencePointsForDestroying 300.000000\n"
                                             "nameStringID \"IDS_STARBASE\"\n"
                                             "picture \"\"\n"
                                             "statCountType \"AllModules\"\n"
                                             "creationSourceAbility \"AbilityBuildStarBase\"\n"
                                             "maxUpgradeLevelCount 5\n"
                                             "UpgradeTypeCount 2\n"
                                             "UpgradeType \"UpgradeHull\"\n"
                                             "UpgradeType \"UpgradeWeapons\"");

        IStarBaseUpgradeDef upgrade;
        // Add hands back a reference to the stage inside the list, so the assignments below fill
        // the upgrade that is written, not a copy.
        StarBaseUpgradeStageDef& stage = upgrade.stages.Add(StarBaseUpgradeStageDef());
        stage.price = Price(400.0f, 100.0f, 20.0f);
        stage.upgradeTime = 45.0f;
        stage.nameStringID = u"IDS_UPGRADE_HULL_1";
        stage.researchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchHullA"), 2));
        stage.hudDef.GetHUDIcon() = BrushRef(u"HUDIcon_UpgradeHull");
        stage.hudDef.GetSmallHUDIcon() = BrushRef(u"HUDIconSmall_UpgradeHull");
        stage.hudDef.GetInfoCardIcon() = BrushRef(u"InfoCardIcon_UpgradeHull");
        // Two property values are set, so the written count is 2. Properties left at zero are
        // neither counted nor written.
        stage.propertyValues[StarBaseUpgradePropertyType::MaxHullPoints] = 1200.0f;
        stage.propertyValues[StarBaseUpgradePropertyType::AbilityDLevel] = 1.0f;
        // A flag is written as its name alone, with no value: being listed means true, being
        // absent means false.
        stage.boolPropertyValues[StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing] = true;
        // The stage's lines sit one tab deeper than when a stage is written by itself, as in
        // DefaultRecordsWriteTheirDefaults, and the blocks nested in it move in with them.
        Kvar::Test::ExpectPartFile(upgrade, "stageCount 1\n"
                                            "stage\n"
                                            "\tprice\n"
                                            "\t\tcredits 400.000000\n\t\tmetal 100.000000\n\t\tcrystal 20.000000\n"
                                            "\tupgradeTime 45.000000\n"
                                            "\tnameStringID \"IDS_UPGRADE_HULL_1\"\n"
                                            "\tdescStringID \"\"\n"
                                            "\tresearchPrerequisites\n"
                                            "\t\tNumResearchPrerequisites 1\n"
                                            "\t\tResearchPrerequisite\n"
                                            "\t\t\tSubject \"ResearchHullA\"\n"
                                            "\t\t\tLevel 2\n"
                                            "\thudIcon \"HUDIcon_UpgradeHull\"\n"
                                            "\tsmallHudIcon \"HUDIconSmall_UpgradeHull\"\n"
                                            "\tinfoCardIcon \"InfoCardIcon_UpgradeHull\"\n"
                                            "\tupgradePropertyCount 2\n"
                                            "\tupgradeProperty\n"
                                            "\t\tpropertyType \"MaxHullPoints\"\n\t\tvalue 1200.000000\n"
                                            "\tupgradeProperty\n"
                                            "\t\tpropertyType \"AbilityDLevel\"\n\t\tvalue 1.000000\n"
                                            "\tupgradeBoolPropertyCount 1\n"
                                            "\tupgradeBoolProperty \"CanPreventPlanetLossByBombing\"");
        // Covers all the parts above, so a single report from any of them, such as a debris mesh
        // that is not found, fails the test.
        capture.ExpectNone();
    }

    TEST(IBuildOverTimeDefinition, WritesItsKeysInOrderAndComesBackUnchanged)
    {
        Kvar::Test::ReportCapture capture;
        IBuildOverTimeDefinition buildOverTime;
        buildOverTime.baseBuildTime = 90.0f;
        buildOverTime.buildEffectName.SetName(u"Build_Sparks");
        Kvar::Test::ExpectPartFile(buildOverTime, "baseBuildTime 90.000000\nbuildEffectName \"Build_Sparks\"");
        capture.ExpectNone();
    }

    // Compares the written text of untouched records, which pins their default values. It says
    // nothing about reading those values back.
    TEST(CombatDefinitionParts, DefaultRecordsWriteTheirDefaults)
    {
        Kvar::Test::ReportCapture capture;
        // An unset build time is -1, not 0 like the other unset numbers in this test, so resetting
        // the field to zero would change the file.
        IBuildOverTimeDefinition buildOverTime;
        EXPECT_EQ(Kvar::Test::PartTextOf("baseBuildTime -1.000000\nbuildEffectName \"\""), Kvar::Test::PartText(buildOverTime));
        IDamageDef damage;
        EXPECT_EQ(Kvar::Test::PartTextOf("numRandomDebrisLarge 0\n"
                                         "numRandomDebrisSmall 0\n"
                                         "numSpecificDebris 0\n"
                                         "armorType \"Invalid\""),
                  Kvar::Test::PartText(damage));
        // With nothing set, both property lists shrink to their counts of 0, but the counts
        // themselves must remain in the text.
        StarBaseUpgradeStageDef stage;
        EXPECT_EQ(Kvar::Test::PartTextOf("price\n\tcredits 0.000000\n\tmetal 0.000000\n\tcrystal 0.000000\n"
                                         "upgradeTime 0.000000\n"
                                         "nameStringID \"\"\n"
                                         "descStringID \"\"\n"
                                         "researchPrerequisites\n\tNumResearchPrerequisites 0\n"
                                         "hudIcon \"\"\n"
                                         "smallHudIcon \"\"\n"
                                         "infoCardIcon \"\"\n"
                                         "upgradePropertyCount 0\n"
                                         "upgradeBoolPropertyCount 0"),
                  Kvar::Test::PartText(stage));
        capture.ExpectNone();
    }

    TEST(IDamageDef, KeepsTwoDebrisNamesAndReadsTheArmorTypeAfterThem)
    {
        Kvar::Test::ReportCapture capture;
        IDamageDef damage;
        // The third name is dropped, so the read fails; the armour type after it still reads.
        EXPECT_FALSE(Kvar::Test::ReadPartText("numRandomDebrisLarge 1\r\nnumRandomDebrisSmall 2\r\n"
                                             "numSpecificDebris 3\r\n"
                                             "specificDebrisMeshName \"A\"\r\n"
                                             "specificDebrisMeshName \"B\"\r\n"
                                             "specificDebrisMeshName \"C\"\r\n"
                                             "armorType \"Module\"\r\n",
                                             damage));
        // "B" at index 1 shows that the first two names are kept in file order and that "C" is the
        // one dropped.
        ASSERT_EQ(2, damage.specificDebrisMeshNames.Size());
        EXPECT_EQ(std::u16string(u"B"), damage.specificDebrisMeshNames[1].Get());
        // This can only hold if the line of the dropped name was still consumed. Otherwise the
        // reader would be standing on "C" when it looks for armorType.
        EXPECT_EQ(ArmorType::Module, damage.armorType);
        // The order matters: the report on the count comes before those on the names. Each kept
        // name then gives two reports, one from the file look-up and one from the damage
        // definition. There is none for "C", so a dropped name is not looked up.
        capture.ExpectWhat({u"numSpecificDebris" + TOO_MANY +
                            u"3 requested but only 2 allowed. If a larger number is needed bug a programmer!\n",
                        u"Failed to find data file 'A.mesh'. (SubPath = )\n", u"IDamage debris mesh does not exist: A",
                        u"Failed to find data file 'B.mesh'. (SubPath = )\n", u"IDamage debris mesh does not exist: B"});
    }

    // A missing mesh is reported but does not fail the read, in contrast to the surplus name in
    // the test above.
    TEST(IDamageDef, ReportsEachDebrisMeshThatDoesNotExistAndKeepsIt)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder meshes;
        meshes.WriteBytes("Wreck.mesh", "");
        // The same list holds a name that is found and one that is not, so the test also shows
        // that the existing file raises no report.
        const std::string wreck = Kvar::Test::Narrow(meshes.Path("Wreck.mesh"));
        IDamageDef damage;
        EXPECT_TRUE(Kvar::Test::ReadPartText("numRandomDebrisLarge 0\r\nnumRandomDebrisSmall 0\r\n"
                                             "numSpecificDebris 2\r\n"
                                             "specificDebrisMeshName \"Missing_Wreck\"\r\n"
                                             "specificDebrisMeshName \"" +
                                                 wreck +
                                                 "\"\r\n"
                                                 "armorType \"Light\"\r\n",
                                             damage));
        // The first report is the mesh system's own look-up.
        capture.ExpectWhat({u"Failed to find data file 'Missing_Wreck.mesh'. (SubPath = )\n",
                        u"IDamage debris mesh does not exist: Missing_Wreck"});
        // The missing name keeps its place at index 0, so the list still has both names and the
        // existing one is not moved up.
        ASSERT_EQ(2, damage.specificDebrisMeshNames.Size());
        EXPECT_EQ(std::u16string(u"Missing_Wreck"), damage.specificDebrisMeshNames[0].Get());
    }

    TEST(StarBaseUpgradeStageDef, StoresEachPropertyOnceAndWritesOnlyWhatIsSet)
    {
        // One input with its expected outcome. The properties and flags go into StageLines, the
        // reports are compared by their beginnings only, and the written text covers just the
        // lines after infoCardIcon. The name also takes part in the check: see isWhole below.
        struct Case
        {
            const char* name;
            std::string properties;
            std::string flags;
            float maxHullPoints;
            bool canPreventColonize;
            std::vector<std::u16string> reports;
            std::string written;
        };
        // The written counts are worked out from the stored values, not copied from the input. Two
        // MaxHullPoints items, 1000 and then 1200, leave one item of 1200; a Population of 0
        // leaves none; the same flag listed twice is written once. With six decimals 0.0000001
        // would become 0.000000, so it gets a seventh, while 0.000001 fits in six.
        const Case cases[] = {
            {"the later of two items of one property wins",
             "upgradePropertyCount 2\r\n"
             "upgradeProperty\r\n\tpropertyType \"MaxHullPoints\"\r\n\tvalue 1000\r\n"
             "upgradeProperty\r\n\tpropertyType \"MaxHullPoints\"\r\n\tvalue 1200\r\n",
             "upgradeBoolPropertyCount 0\r\n", 1200.0f, false, {},
             "upgradePropertyCount 1\n"
             "upgradeProperty\n\tpropertyType \"MaxHullPoints\"\n\tvalue 1200.000000\n"
             "upgradeBoolPropertyCount 0"},
            {"zero values and unset flags are not written",
             "upgradePropertyCount 1\r\n"
             "upgradeProperty\r\n\tpropertyType \"Population\"\r\n\tvalue 0\r\n",
             "upgradeBoolPropertyCount 0\r\n", 0.0f, false, {},
             "upgradePropertyCount 0\nupgradeBoolPropertyCount 0"},
            {"a value below six decimals is written with the decimals it needs",
             "upgradePropertyCount 2\r\n"
             "upgradeProperty\r\n\tpropertyType \"MaxHullPoints\"\r\n\tvalue 0.0000001\r\n"
             "upgradeProperty\r\n\tpropertyType \"Population\"\r\n\tvalue 0.000001\r\n",
             "upgradeBoolPropertyCount 0\r\n", 0.0000001f, false, {},
             "upgradePropertyCount 2\n"
             "upgradeProperty\n\tpropertyType \"MaxHullPoints\"\n\tvalue 0.0000001\n"
             "upgradeProperty\n\tpropertyType \"Population\"\n\tvalue 0.000001\n"
             "upgradeBoolPropertyCount 0"},
            {"a flag item sets its flag",
             "upgradePropertyCount 0\r\n",
             "upgradeBoolPropertyCount 2\r\n"
             "upgradeBoolProperty \"CanPreventEnemyColonize\"\r\n"
             "upgradeBoolProperty \"CanPreventEnemyColonize\"\r\n",
             0.0f, true, {},
             "upgradePropertyCount 0\n"
             "upgradeBoolPropertyCount 1\n"
             "upgradeBoolProperty \"CanPreventEnemyColonize\""},
            // The first unknown name fails the read; what follows is quiet.
            {"an unknown name fails the read and is dropped",
             "upgradePropertyCount 2\r\n"
             "upgradeProperty\r\n\tpropertyType \"Armour\"\r\n\tvalue 5\r\n"
             "upgradeProperty\r\n\tpropertyType \"MaxHullPoints\"\r\n\tvalue 300\r\n",
             "upgradeBoolPropertyCount 1\r\nupgradeBoolProperty \"Cloak\"\r\n", 300.0f, false,
             {u"Failed to convert 'Armour' to an enum value.\n"},
             "upgradePropertyCount 1\n"
             "upgradeProperty\n\tpropertyType \"MaxHullPoints\"\n\tvalue 300.000000\n"
             "upgradeBoolPropertyCount 0"},
        };
        for (const Case& c : cases)
        {
            // A new capture and a new stage for each case, so neither reports nor values carry
            // over from the one before.
            Kvar::Test::ReportCapture capture;
            StarBaseUpgradeStageDef stage;
            // The expected result of the read comes from the case name: a name containing
            // "unknown" expects a failed read, any other a successful one. Keep this in mind when
            // adding or renaming cases.
            const bool isWhole = std::string(c.name).find("unknown") == std::string::npos;
            EXPECT_EQ(isWhole, Kvar::Test::ReadPartText(StageLines(c.properties, c.flags), stage)) << c.name;
            EXPECT_EQ(c.maxHullPoints, stage.GetPropertyValue(StarBaseUpgradePropertyType::MaxHullPoints)) << c.name;
            EXPECT_EQ(c.canPreventColonize,
                      stage.GetBoolPropertyValue(StarBaseUpgradeBoolPropertyType::CanPreventEnemyColonize))
                << c.name;
            const std::vector<std::u16string> reports = capture.TakeWhats();
            // Stops here if the counts differ, because the loop below uses one index for both
            // lists.
            ASSERT_EQ(c.reports.size(), reports.size()) << c.name;
            for (size_t i = 0; i < reports.size(); ++i)
            {
                // A position of 0 means that the report starts with the expected text; whatever
                // follows it is not compared.
                EXPECT_EQ(0u, reports[i].find(c.reports[i])) << c.name << ": " << Kvar::Test::Narrow(reports[i]);
            }
            // Also runs after a failed read. In the "unknown" case the MaxHullPoints of 300 that
            // follows the bad item is still stored and written.
            EXPECT_EQ(Kvar::Test::PartTextOf("price\n\tcredits 100.000000\n\tmetal 50.000000\n\tcrystal 0.000000\n"
                                             "upgradeTime 30.000000\nnameStringID \"\"\ndescStringID \"\"\n"
                                             "researchPrerequisites\n\tNumResearchPrerequisites 0\n"
                                             "hudIcon \"\"\nsmallHudIcon \"\"\ninfoCardIcon \"\"\n" +
                                             c.written),
                      Kvar::Test::PartText(stage))
                << c.name;
        }
    }

    // Every form holds a tiny value, the plain text form with the decimals
    // it needs, so every form keeps it: only 0 is left out.
    TEST(StarBaseUpgradeStageDef, KeepsATinyValueInEveryForm)
    {
        Kvar::Test::ReportCapture capture;
        StarBaseUpgradeStageDef stage;
        // The rest of the test needs this value in the stage, so a failed read ends it here. The
        // number is negative as well as tiny, so a check for values above zero would lose it too.
        ASSERT_TRUE(Kvar::Test::ReadPartText(StageLines("upgradePropertyCount 1\r\n"
                                                        "upgradeProperty\r\n\tpropertyType \"MaxHullPoints\"\r\n"
                                                        "\tvalue -1.6e-19\r\n",
                                                        "upgradeBoolPropertyCount 0\r\n"),
                                             stage));
        // Two settings of exactFloats times two forms give four round trips. The value must come
        // back exactly equal in all four, even without exactFloats.
        for (const bool exactFloats : {false, true})
        {
            for (const ArchiveForm form : {ArchiveForm::Binary, ArchiveForm::Text})
            {
                // The reader below has to be given the same key and the same exactFloats setting
                // as this write.
                const std::string bytes = Kvar::Test::WriteArchiveFile(stage, u"stage", form, exactFloats);
                // A fresh stage for each pass, so a value left from an earlier pass cannot hide
                // one that was lost.
                StarBaseUpgradeStageDef read;
                Kvar::Test::ReadArchiveFile(bytes, read, u"stage", exactFloats);
                EXPECT_EQ(-1.6e-19f, read.GetPropertyValue(StarBaseUpgradePropertyType::MaxHullPoints))
                    << int(form) << exactFloats;
            }
        }
        // Adds one failure for each report, with its text, so the output shows what was reported
        // during the round trips.
        for (const std::u16string& what : capture.TakeWhats())
        {
            ADD_FAILURE() << Kvar::Test::Narrow(what);
        }
    }

    // An empty stage list is accepted: the read succeeds and only the report tells of it.
    TEST(IStarBaseUpgradeDef, ReportsAnUpgradeWithoutStages)
    {
        Kvar::Test::ReportCapture capture;
        IStarBaseUpgradeDef upgrade;
        EXPECT_TRUE(Kvar::Test::ReadPartText("stageCount 0\r\n", upgrade));
        capture.ExpectWhat({u"A star base upgrade has no stages (kept as read).\n"});
    }

    TEST(StarBaseDefinitionParts, KeepWhatFitsOfALongListAndReadTheNextKeyInStep)
    {
        // Ten upgrade types, one more than the nine that fit. The names carry their index, so the
        // checks at the end can tell which ones were kept.
        std::string types = "mainViewIcon \"\"\r\nexperiencePointsForDestroying 0\r\nnameStringID \"\"\r\n"
                            "picture \"\"\r\nstatCountType \"AllModules\"\r\n"
                            "creationSourceAbility \"\"\r\nmaxUpgradeLevelCount 3\r\nUpgradeTypeCount 10\r\n";
        for (int i = 0; i < 10; ++i)
        {
            types += "UpgradeType \"Upgrade" + std::to_string(i) + "\"\r\n";
        }
        // Eleven stages, one more than the ten that fit. The credits of each stage are its index
        // and serve as its mark.
        std::string stages = "stageCount 11\r\n";
        for (int i = 0; i < 11; ++i)
        {
            stages += "stage\r\n\tprice\r\n\t\tcredits " + std::to_string(i) +
                      "\r\n\t\tmetal 0\r\n\t\tcrystal 0\r\n"
                      "\tupgradeTime 1\r\n\tnameStringID \"\"\r\n\tdescStringID \"\"\r\n"
                      "\tresearchPrerequisites\r\n\t\tNumResearchPrerequisites 0\r\n"
                      "\thudIcon \"\"\r\n\tsmallHudIcon \"\"\r\n\tinfoCardIcon \"\"\r\n"
                      "\tupgradePropertyCount 0\r\n\tupgradeBoolPropertyCount 0\r\n";
        }
        IStarBaseDef starBase;
        IStarBaseUpgradeDef upgrade;
        // The part is held by reference, so reading through a case fills starBase or upgrade
        // itself, and the checks after the loop see the result.
        struct Case
        {
            Archivable& part;
            std::string lines;
            std::u16string report;
        };
        const Case cases[] = {
            {starBase, types, u"UpgradeTypeCount" + TOO_MANY + u"10 requested but only 9 allowed."},
            {upgrade, stages, u"stageCount" + TOO_MANY + u"11 requested but only 10 allowed."},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            // Starts at 0, so the 5 found later must have come from the text.
            int after = 0;
            // The surplus is dropped, so the read fails (the tool then writes nothing); the next key still reads.
            EXPECT_FALSE(Kvar::Test::ReadPartText(c.lines + "after 5\r\n", [&](Archive& archive) {
                c.part.Read(archive);
                // Reads the key right behind the list. If the surplus item were left unread, the
                // reader would still be inside the list here and this key would not be found.
                archive.ReadInt(u"after", after);
            }));
            EXPECT_EQ(5, after);
            const std::vector<std::u16string> reports = capture.TakeWhats();
            // One report for the whole list. It must exist before its text is compared below.
            ASSERT_EQ(1u, reports.size());
            EXPECT_EQ(0u, reports[0].find(c.report)) << Kvar::Test::Narrow(reports[0]);
        }
        // The list is filled up to its limit. Index 8 holds "Upgrade8", so items 0 to 8 were kept
        // in order and "Upgrade9" was dropped.
        ASSERT_EQ(IStarBaseDef::MAX_UPGRADE_TYPES, starBase.upgradeTypes.Size());
        EXPECT_EQ(std::u16string(u"Upgrade8"), starBase.upgradeTypes[8].GetText());
        ASSERT_EQ(IStarBaseUpgradeDef::MAX_STAGES, upgrade.stages.Size());
        // Amount 0 of a price is the credits. The value 9 marks the tenth stage, so the eleventh,
        // with credits 10, is the one left out.
        EXPECT_EQ(9.0f, upgrade.stages[9].price.GetAmount(0));
    }
}
