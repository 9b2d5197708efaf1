/*
 * Pins the text form of small buff records, their archive round trip and the lookups built on
 * them. The records are filled in code or read from text, written out, and compared with exact
 * strings, so key order, indentation and number format are all part of the contract. Input outside
 * the valid range is expected to yield a defined result together with a report, which the test
 * must take from the capture.
 */
#include "Game/Entity/Support/BuffEffectAttachInfo.h"
#include "Game/Entity/Support/BuffEntityModifier.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/DefinitionAngle.h"
#include "Game/Entity/Support/TargetCentricEffectPointSpawnInfo.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    TEST(BuffLevelFloatTable, WritesAllThreeLevelsAndIgnoresNegativeLevels)
    {
        Kvar::Test::ReportCapture capture;
        BuffLevelFloatTable table;
        EXPECT_EQ("value\r\n\tLevel:0 0.000000\r\n\tLevel:1 0.000000\r\n\tLevel:2 0.000000\r\n",
                  Kvar::Test::WriteTextBody(table, u"value"));
        table.SetValue(0, 1.0f);
        table.SetValue(1, 2.0f);
        table.SetValue(2, 3.0f);
        EXPECT_EQ(0.0f, table.GetValue(-1));
        EXPECT_EQ(3.0f, table.GetValue(2));
        Kvar::Test::ExpectArchiveRoundTrip(table, u"value");
        capture.ExpectNone();
        // Level 3 is one past the last and gives 0 like level -1 above, but it also reports. The
        // ExpectNone just before shows that the negative level did not, so the two must stay
        // apart.
        EXPECT_EQ(0.0f, table.GetValue(3));
        capture.Expect({u"level < LEVEL_COUNT"});
    }

    TEST(BuffEffectAttachInfo, AbilityIndexIsStoredOnlyForAbilityPoints)
    {
        // The body is the exact text expected, and pointIndex is the slot the type and ability
        // index map to. reportsIndex marks rows whose slot lies past the last attach point.
        struct Row
        {
            BuffEffectAttachType::Enum type;
            int abilityIndex;
            std::string body;
            int pointIndex;
            std::u16string pointName;
            bool reportsIndex;
        };
        // Ability n maps to slot n + 3: index 4 gives 7, which passes, and index 5 gives 8, which
        // fails the bound, so there are 8 slots. The name is still formed for the failing row. The
        // first two rows show that an index of -1 is left out of the text for other types.
        const Row rows[] = {
            {BuffEffectAttachType::Center, -1, "info\r\n\tattachType \"Center\"\r\n", 2, u"Center", false},
            {BuffEffectAttachType::Above, -1, "info\r\n\tattachType \"Above\"\r\n", 0, u"Above", false},
            {BuffEffectAttachType::Ability, 4, "info\r\n\tattachType \"Ability\"\r\n\tabilityIndex 4\r\n", 7,
             u"Ability-4", false},
            {BuffEffectAttachType::Ability, 5, "info\r\n\tattachType \"Ability\"\r\n\tabilityIndex 5\r\n", 8,
             u"Ability-5", true},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.body);
            Kvar::Test::ReportCapture capture;
            BuffEffectAttachInfo info;
            info.attachType = row.type;
            info.abilityIndex = row.abilityIndex;
            EXPECT_EQ(row.body, Kvar::Test::WriteTextBody(info, u"info"));
            Kvar::Test::ExpectArchiveRoundTrip(info, u"info");
            EXPECT_EQ(row.pointIndex, info.GetAttachPointIndex());
            if (row.reportsIndex)
            {
                // Consumed before the name is asked for, so the ExpectNone below also proves that
                // GetAttachPointName raises no report of its own, even for slot 8.
                capture.Expect({u"index < BuffEffectAttachPointCount"});
            }
            EXPECT_EQ(row.pointName, std::u16string(info.GetAttachPointName().Get()));
            capture.ExpectNone();
        }
    }

    TEST(DefinitionAngle, DegreesSurviveTheTripThroughRadians)
    {
        struct Row
        {
            float degrees;
            float radians;
        };
        // Both comparisons are exact, with no tolerance. 90 degrees must give precisely
        // 1.5707963705062866 and come back as precisely 90, so a change in the order of the
        // multiplication or in its precision can fail here.
        const Row rows[] = {{90.0f, 1.5707963705062866f}, {30.0f, 0.5235987901687622f}, {0.0f, 0.0f},
                            {-45.0f, -0.7853981852531433f}, {180.0f, 3.1415927410125732f}};
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.degrees);
            EXPECT_EQ(row.radians, DefinitionAngle::FromDegrees(row.degrees));
            EXPECT_EQ(row.degrees, DefinitionAngle::ToDegrees(DefinitionAngle::FromDegrees(row.degrees)));
        }
    }

    TEST(TargetCentricEffectPointSpawnInfo, KeysFollowTheSpawnTypeAndTheAngleIsDegreesInTheFile)
    {
        Kvar::Test::ReportCapture capture;
        TargetCentricEffectPointSpawnInfo fromUp;
        EXPECT_TRUE(Kvar::Test::ReadTextBody(fromUp, "spawnType \"RandomFromUp\"\r\nminRadius 10.000000\r\n"
                                                     "maxRadius 20.000000\r\nangleVariance 90.000000\r\n"));
        // The text holds 90 degrees while the field holds radians. Writing it again must print
        // 90.000000, not the stored 1.570796.
        EXPECT_EQ(1.5707963705062866f, fromUp.angleVariance);
        EXPECT_EQ("spawn\r\n\tspawnType \"RandomFromUp\"\r\n\tminRadius 10.000000\r\n\tmaxRadius 20.000000\r\n"
                  "\tangleVariance 90.000000\r\n",
                  Kvar::Test::WriteTextBody(fromUp, u"spawn"));
        Kvar::Test::ExpectArchiveRoundTrip(fromUp, u"spawn", true);

        TargetCentricEffectPointSpawnInfo random;
        random.spawnType = RandomSpawnType::CompletelyRandom;
        // The angle is set to a non-zero value on purpose: this spawn type must leave the
        // angleVariance key out even when the field holds something.
        random.angleVariance = 1.0f;
        EXPECT_EQ("spawn\r\n\tspawnType \"CompletelyRandom\"\r\n\tminRadius 0.000000\r\n\tmaxRadius 0.000000\r\n",
                  Kvar::Test::WriteTextBody(random, u"spawn"));
        Kvar::Test::ExpectArchiveRoundTrip(random, u"spawn");
        capture.ExpectNone();

        TargetCentricEffectPointSpawnInfo unset;
        // With no spawn type chosen, the type is written as Invalid, neither the radii nor the
        // angle follow, and the writer reports. That is why this step comes after the ExpectNone
        // for the valid records.
        EXPECT_EQ("spawn\r\n\tspawnType \"Invalid\"\r\n", Kvar::Test::WriteTextBody(unset, u"spawn"));
        capture.Expect({u"false"});
    }

    TEST(BuffEntityModifier, TypeThenLevelTableAsSubObject)
    {
        Kvar::Test::ReportCapture capture;
        BuffEntityModifier modifier;
        modifier.buffEntityModifierType = BuffEntityModifierType::WeaponRange;
        modifier.value.SetAllLevels(0.25f);
        // The level table is nested under its own key, so its lines are indented one tab deeper
        // than when the table is written alone.
        EXPECT_EQ("modifier\r\n\tbuffEntityModifierType \"WeaponRange\"\r\n\tvalue\r\n"
                  "\t\tLevel:0 0.250000\r\n\t\tLevel:1 0.250000\r\n\t\tLevel:2 0.250000\r\n",
                  Kvar::Test::WriteTextBody(modifier, u"modifier"));
        Kvar::Test::ExpectArchiveRoundTrip(modifier, u"modifier");
        capture.ExpectNone();
    }

    TEST(BuffEntityModifier, DamageTypeMaps)
    {
        Kvar::Test::ReportCapture capture;
        // The expected values are plain numbers, so inserting or reordering modifier types shows
        // up here even if the maps themselves still agree with the enum.
        EXPECT_EQ(18, GetDamageDealerModifierType(DamageType::ENERGY));
        EXPECT_EQ(19, GetDamageTargetModifierType(DamageType::ENERGY));
        EXPECT_EQ(20, GetWeaponCooldownModifierType(DamageType::ENERGY));
        EXPECT_EQ(31, GetDamageDealerModifierType(DamageType::PHYSICAL));
        EXPECT_EQ(32, GetDamageTargetModifierType(DamageType::PHYSICAL));
        EXPECT_EQ(33, GetWeaponCooldownModifierType(DamageType::PHYSICAL));
        capture.ExpectNone();
        // An unmapped damage type gives the Invalid modifier and a report, so callers get a value
        // they can test for.
        EXPECT_EQ(BuffEntityModifierType::Invalid, GetDamageDealerModifierType(DamageType::Invalid));
        capture.Expect({u"false"});
    }
}
