// The companion queries of the entity-side enumerations: automatic orders,
// display string IDs and the info-card display kinds.

#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Entity/Support/WeaponClassType.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Kvar
{
    namespace
    {
        // Works on its own copy of the text and changes just the letters a to z, for example w to
        // W. Digits and other characters pass through, which is enough for building string IDs
        // from enumerator names.
        std::u16string ToUpper(std::u16string text)
        {
            for (char16_t& c : text)
            {
                if (c >= u'a' && c <= u'z')
                {
                    c = char16_t(c - u'a' + u'A');
                }
            }
            return text;
        }

        // Building a string from a null pointer is undefined behaviour. The placeholder turns a
        // missing name into an ordinary failed comparison with a readable message.
        std::u16string OrEmpty(const char16_t* text)
        {
            return text ? std::u16string(text) : std::u16string(u"(null)");
        }
    }

    TEST(EntityEnumQuery, OnlyTheOrdersAUnitGivesItselfAreAutomatic)
    {
        Kvar::Test::ReportCapture capture;
        const std::set<int> automatic = {Order::ATTACKAUTO,           Order::BOMBAUTO, Order::MOVEARBITRARYAUTO,
                                         Order::USETARGETABILITYAUTO, Order::AUTODOCK, Order::LAUNCH};
        // Pins the numeric values behind the names, so inserting or moving an order is noticed
        // here.
        EXPECT_EQ((std::set<int>{2, 4, 8, 10, 12, 13}), automatic);
        // Runs from one below the first order to one past the last. Both ends are outside the set,
        // so they must come back as not automatic and without a report.
        for (int order = -1; order <= Order::EnumSize; ++order)
        {
            EXPECT_EQ(automatic.count(order) == 1, IsAutoOrder(order)) << order;
        }
        // The names alone would mislead: LAUNCH is automatic without saying so, while DOCK is not,
        // although AUTODOCK is.
        EXPECT_TRUE(IsAutoOrder(Order::LAUNCH));
        EXPECT_FALSE(IsAutoOrder(Order::DOCK));
        capture.ExpectNone();
    }

    TEST(EntityEnumQuery, EveryWeaponClassHasADisplayName)
    {
        Kvar::Test::ReportCapture capture;
        // Two IDs are spelled out in full. The loop below derives its expectation from the name
        // function, so names shifted together with their IDs would pass there but not here.
        EXPECT_EQ(std::u16string(u"IDS_WEAPONCLASSTYPE_AUTOCANNON"), OrEmpty(WeaponClassTypeDisplayName(0)));
        EXPECT_EQ(std::u16string(u"IDS_WEAPONCLASSTYPE_WAVE"), OrEmpty(WeaponClassTypeDisplayName(16)));
        for (int weaponClass = 0; weaponClass < WeaponClassType::EnumSize; ++weaponClass)
        {
            EXPECT_EQ(u"IDS_WEAPONCLASSTYPE_" + ToUpper(WeaponClassTypeToString(weaponClass)),
                      OrEmpty(WeaponClassTypeDisplayName(weaponClass)))
                << weaponClass;
        }
        // Values outside the enumeration give null silently, unlike the star base properties,
        // where asking for an unknown one is reported.
        EXPECT_EQ(nullptr, WeaponClassTypeDisplayName(WeaponClassType::Invalid));
        EXPECT_EQ(nullptr, WeaponClassTypeDisplayName(WeaponClassType::EnumSize));
        capture.ExpectNone();
    }

    TEST(EntityEnumQuery, InfoCardsShowWeaponDamageToPopulation)
    {
        Kvar::Test::ReportCapture capture;
        for (int e = -1; e <= StarBaseUpgradePropertyType::EnumSize; ++e)
        {
            // The visible properties form one block from 1 to 16. Values on both sides, including
            // -1 and the size itself, must be hidden and must not cause a report.
            EXPECT_EQ(e >= 1 && e <= 16, StarBaseUpgradePropertyType::IsVisibleOnInfoCard(e)) << e;
        }
        capture.ExpectNone();
    }

    TEST(EntityEnumQuery, VisiblePropertiesHaveDisplayNamesAndKinds)
    {
        using P = StarBaseUpgradePropertyType;
        // Pairs a property with the number of the display kind expected for it.
        struct Case
        {
            int property;
            int kind;
        };
        const Case cases[] = {
            {P::WeaponDamage, 5},          {P::MaxHullPoints, 2},         {P::HullPointRestoreRate, 3},
            {P::MaxShieldPoints, 2},       {P::ShieldPointRestoreRate, 3}, {P::MaxShieldMitigation, 5},
            {P::BaseArmorPoints, 3},       {P::MaxNumSquads, 0},          {P::FrigateBuildRate, 5},
            {P::BaseTradeIncomeRate, 3},   {P::CultureSpreadRate, 3},     {P::EnemyCultureRepelRate, 3},
            {P::MaxAllegianceBonus, 5},    {P::MaxAntiMatterPoints, 2},   {P::AntiMatterRestoreRate, 3},
            {P::Population, 2},
        };
        Kvar::Test::ReportCapture capture;
        std::set<int> covered;
        for (const Case& c : cases)
        {
            covered.insert(c.property);
            EXPECT_EQ(c.kind, StarBaseUpgradePropertyTypeDisplayKind(c.property)) << c.property;
            EXPECT_EQ(u"IDS_STARBASEUPGRADEPROPERTYTYPE_" + ToUpper(StarBaseUpgradePropertyTypeToString(c.property)),
                      OrEmpty(StarBaseUpgradePropertyTypeDisplayName(c.property)))
                << c.property;
        }
        // A set ignores repeats, so 16 entries prove that no property is listed twice. That
        // matches the number of visible values, 1 to 16, and leaves none of them untested.
        EXPECT_EQ(16u, covered.size());
        EXPECT_EQ(std::u16string(u"IDS_STARBASEUPGRADEPROPERTYTYPE_WEAPONDAMAGE"),
                  OrEmpty(StarBaseUpgradePropertyTypeDisplayName(P::WeaponDamage)));
        EXPECT_EQ(std::u16string(u"IDS_STARBASEUPGRADEPROPERTYTYPE_POPULATION"),
                  OrEmpty(StarBaseUpgradePropertyTypeDisplayName(P::Population)));
        capture.ExpectNone();
    }

    TEST(EntityEnumQuery, HiddenAndUnknownPropertiesHaveNoDisplayNameOrKind)
    {
        using P = StarBaseUpgradePropertyType;
        struct Case
        {
            int property;
            const char16_t* report;
        };
        // Two failures are told apart. A known property that is not shown on the card fails the
        // visibility condition, while a value outside the enumeration, such as -5, is reported as
        // plain false.
        const Case cases[] = {
            {P::WeaponUpgradeLevel, u"IsVisibleOnInfoCard(e)"},
            {P::CultureMeshLevel, u"IsVisibleOnInfoCard(e)"},
            {P::TradePortMeshLevel, u"IsVisibleOnInfoCard(e)"},
            {P::AbilityALevel, u"IsVisibleOnInfoCard(e)"},
            {P::AbilityDLevel, u"IsVisibleOnInfoCard(e)"},
            {P::Invalid, u"false"},
            {P::EnumSize, u"false"},
            {-5, u"false"},
        };
        Kvar::Test::ReportCapture capture;
        for (const Case& c : cases)
        {
            EXPECT_EQ(nullptr, StarBaseUpgradePropertyTypeDisplayName(c.property)) << c.property;
            // Checked after each call, so the name query and the kind query must both report on
            // their own.
            capture.Expect({c.report});
            // A kind of 0 is also the regular answer for MaxNumSquads, so the number alone does
            // not reveal a failed query. The report does.
            EXPECT_EQ(0, StarBaseUpgradePropertyTypeDisplayKind(c.property)) << c.property;
            capture.Expect({c.report});
        }
    }
}
