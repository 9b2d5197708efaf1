/*
 * Checks how the damage description and its group of five enumerations are written as text, read
 * back and queried. Unset values must survive writing as a readable name, while asking for them
 * through a getter is reported. The full record nests the enumerations in a block of their own,
 * ahead of the amount.
 */
#include "Game/Entity/Support/DamageInfo.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(DamageInfoEnums, UnsetValuesAreWrittenAsInvalidAndReportedByTheGetters)
    {
        Kvar::Test::ReportCapture capture;
        // Nothing is assigned, so all five members still hold Invalid. Writing them must work,
        // since an unset value has a name too.
        DamageInfoEnums enums;
        EXPECT_EQ("Enums\r\n"
                  "\tAttackType \"Invalid\"\r\n"
                  "\tDamageAffectType \"Invalid\"\r\n"
                  "\tDamageApplyType \"Invalid\"\r\n"
                  "\tDamageType \"Invalid\"\r\n"
                  "\tWeaponClassType \"Invalid\"\r\n",
                  Kvar::Test::WriteTextBody(enums, u"Enums"));
        // The results are dropped on purpose; the calls are made for their reports. Their order
        // matches the list of conditions expected below.
        enums.GetAttackType();
        enums.GetDamageAffectType();
        enums.GetDamageApplyType();
        enums.GetDamageType();
        enums.GetWeaponClassType();
        capture.Expect({u"m_AttackType != AttackType::Invalid", u"m_DamageAffectType != DamageAffectType::Invalid",
                        u"m_DamageApplyType != DamageApplyType::Invalid", u"m_DamageType != DamageType::Invalid",
                        u"m_WeaponClassType != WeaponClassType::Invalid"});
    }

    TEST(DamageInfoEnums, ReadsNamesIntoTheirValues)
    {
        Kvar::Test::ReportCapture capture;
        DamageInfoEnums enums;
        EXPECT_TRUE(Kvar::Test::ReadTextBody(enums, "AttackType \"CAPITALSHIP\"\r\n"
                                                    "DamageAffectType \"AFFECTS_SHIELDS_AND_HULL\"\r\n"
                                                    "DamageApplyType \"OVERTIME\"\r\n"
                                                    "DamageType \"PHYSICAL\"\r\n"
                                                    "WeaponClassType \"LASERPSI\"\r\n"));
        // Compared with plain numbers instead of the enumerators, so that reordering an
        // enumeration fails here even though names and values would still agree with each other.
        EXPECT_EQ(7, enums.GetAttackType());
        EXPECT_EQ(2, enums.GetDamageAffectType());
        EXPECT_EQ(1, enums.GetDamageApplyType());
        EXPECT_EQ(1, enums.GetDamageType());
        EXPECT_EQ(9, enums.GetWeaponClassType());
        capture.ExpectNone();
    }

    TEST(DamageInfo, NestsItsEnumsAndRoundTrips)
    {
        Kvar::Test::ReportCapture capture;
        // The five enumerations have different types, so swapped arguments would not compile. The
        // amount of 12.5 is exact in binary, which allows the plain equality check on the copy
        // further down.
        DamageInfo info(AttackType::ANTIMODULE, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::BACKLOADED,
                        DamageType::ENERGY, WeaponClassType::WAVE, 12.5f);
        EXPECT_EQ("Damage\r\n"
                  "\tm_enums\r\n"
                  "\t\tAttackType \"ANTIMODULE\"\r\n"
                  "\t\tDamageAffectType \"AFFECTS_ONLY_HULL\"\r\n"
                  "\t\tDamageApplyType \"BACKLOADED\"\r\n"
                  "\t\tDamageType \"ENERGY\"\r\n"
                  "\t\tWeaponClassType \"WAVE\"\r\n"
                  "\tm_damageAmount 12.500000\r\n",
                  Kvar::Test::WriteTextBody(info, u"Damage"));
        // The text above pins the layout; this also sends the record through an archive and back,
        // so that reading is covered as well.
        Kvar::Test::ExpectArchiveRoundTrip(info, u"Damage");
        const DamageInfo copy = info;
        EXPECT_EQ(WeaponClassType::WAVE, copy.m_enums.m_WeaponClassType);
        EXPECT_EQ(12.5f, copy.m_damageAmount);
        capture.ExpectNone();
    }
}
