// Every entity-side enumeration against the names, counts and failure
// behaviour of its table; the per-enumeration checks are written once and run
// over the whole table.

#include "Game/Entity/Support/AIUseTargetCondition.h"
#include "Game/Entity/Support/AIUseTime.h"
#include "Game/Entity/Support/ActionCountType.h"
#include "Game/Entity/Support/ArmorType.h"
#include "Game/Entity/Support/AttackType.h"
#include "Game/Entity/Support/AutoAttackRange.h"
#include "Game/Entity/Support/BuffEffectAttachType.h"
#include "Game/Entity/Support/BuffEntityBoolModifierType.h"
#include "Game/Entity/Support/BuffEntityModifierType.h"
#include "Game/Entity/Support/BuffExclusivityForAIType.h"
#include "Game/Entity/Support/BuffFinishConditionType.h"
#include "Game/Entity/Support/BuffInstantActionType.h"
#include "Game/Entity/Support/BuffOverTimeActionType.h"
#include "Game/Entity/Support/BuffStackingLimitType.h"
#include "Game/Entity/Support/CapitalShipRoleType.h"
#include "Game/Entity/Support/CargoType.h"
#include "Game/Entity/Support/CohesionRange.h"
#include "Game/Entity/Support/DamageAffectType.h"
#include "Game/Entity/Support/DamageApplyType.h"
#include "Game/Entity/Support/DamageType.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Entity/Support/EntityType.h"
#include "Game/Entity/Support/EnvoyState.h"
#include "Game/Entity/Support/FiringAlignmentType.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/HyperspaceSpawnType.h"
#include "Game/Entity/Support/InstantActionTriggerType.h"
#include "Game/Entity/Support/LevelSourceType.h"
#include "Game/Entity/Support/LinkedPlanetType.h"
#include "Game/Entity/Support/MeshLevelSourceType.h"
#include "Game/Entity/Support/MissionType.h"
#include "Game/Entity/Support/OnReapplyDuplicateType.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PipCloudType.h"
#include "Game/Entity/Support/PlanetConnectionType.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgradeSlotType.h"
#include "Game/Entity/Support/QuestTargetType.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Entity/Support/RandomSpawnType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Entity/Support/RotateFacingType.h"
#include "Game/Entity/Support/SquadRole.h"
#include "Game/Entity/Support/StarBaseUpgradeBoolPropertyType.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Entity/Support/TargetConstraint.h"
#include "Game/Entity/Support/TargetObject.h"
#include "Game/Entity/Support/TargetOwnership.h"
#include "Game/Entity/Support/TargetSpace.h"
#include "Game/Entity/Support/TargetType.h"
#include "Game/Entity/Support/UnitSoundType.h"
#include "Game/Entity/Support/UseCostType.h"
#include "Game/Entity/Support/WeaponAvailabilityType.h"
#include "Game/Entity/Support/WeaponBank.h"
#include "Game/Entity/Support/WeaponClassType.h"
#include "Game/Entity/Support/WeaponEffectImpactOffsetType.h"
#include "Game/Entity/Support/WeaponEffectOriginType.h"
#include "Game/Entity/Support/WeaponType.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Picks the branch taken by the two tests that go outside the table. Named and Silent
        // expect the same for -1 and differ for other values, where Silent expects no report.
        // Unnamed expects a null name plus a report for -1 as well.
        enum class MinusOne
        {
            Named,   // -1 is "Invalid"
            Unnamed, // -1 is out of range like any other value
            Silent,  // -1 is "Invalid", and out-of-range values are not reported
        };

        // One row of the table. Each enumeration has its own scope and its own pair of free
        // functions, so the row holds plain function pointers over int, and one test body can then
        // serve them all without being a template.
        struct EnumCase
        {
            const char* scope;
            // Taken from the header's own EnumSize, while expectedSize is the number typed into
            // the row. The loops and limits of the tests use this one, so an added value is
            // exercised at once.
            int enumSize;
            int expectedSize;
            const char16_t* (*toText)(int);
            int (*fromText)(const char16_t*);
            const char16_t* first;
            const char16_t* last;
            MinusOne minusOne;
            // The source file named by an out-of-range report.
            std::u16string header;
        };

        // GoogleTest prints a parameter through this operator when a test fails. Without it the
        // output would be a dump of the struct's bytes. It has to stay in the namespace of
        // EnumCase, where argument-dependent lookup finds it.
        std::ostream& operator<<(std::ostream& out, const EnumCase& c)
        {
            return out << c.scope;
        }

// Builds a row from the bare scope name: ArmorType becomes the text "ArmorType",
// ArmorType::EnumSize, &ArmorTypeToString and a call of ArmorTypeFromString. An enumeration
// therefore needs both functions under exactly these names to get a row. The lambda captures
// nothing, which is what lets it convert to the function pointer in EnumCase. HEADER must be a
// string literal, because it is joined to the folder by literal concatenation.
#define KVAR_ENUM_CASE_WITH(Scope, N, FIRST, LAST, MINUS_ONE, HEADER)                              \
    EnumCase                                                                                       \
    {                                                                                              \
        #Scope, Scope::EnumSize, N, &Scope##ToString,                                              \
            [](const char16_t* text) { return static_cast<int>(Scope##FromString(text)); }, FIRST, \
            LAST, MinusOne::MINUS_ONE, u"src/Game/Entity/Support/" HEADER                          \
    }
// Short form for an enumeration whose -1 is named and whose header bears its own name. The #
// operator yields a narrow literal, and joining it to one with the u prefix makes the whole a
// char16_t literal, so ArmorType gives u"ArmorType.h". StarBaseUpgradeBoolPropertyType needs the
// long form because its reports name StarBaseUpgradePropertyType.h.
#define KVAR_ENUM_CASE(Scope, N, FIRST, LAST) KVAR_ENUM_CASE_WITH(Scope, N, FIRST, LAST, Named, u"" #Scope ".h")

        // Each row gives the number of values and the names of value 0 and value N - 1, so a
        // reordering that touches either end shows up. CapitalShipRoleType has one value, hence
        // the same name twice. EntityType is the single Silent row; Order, TargetType and
        // WeaponBank are the Unnamed ones. Every row runs through all seven parameterized tests,
        // so a new enumeration is covered by adding one row.
        const EnumCase ENUM_CASES[] = {
            KVAR_ENUM_CASE_WITH(EntityType, 41, u"Ability", u"MissionFosterRelationships", Silent, u"EntityType.h"),
            KVAR_ENUM_CASE(ArmorType, 8, u"CapitalShip", u"Pirate"),
            KVAR_ENUM_CASE(AttackType, 9, u"ANTIVERYLIGHT", u"CAPITALABILITY"),
            KVAR_ENUM_CASE(CapitalShipRoleType, 1, u"COLONY", u"COLONY"),
            KVAR_ENUM_CASE(DamageAffectType, 3, u"AFFECTS_ONLY_HULL", u"AFFECTS_SHIELDS_AND_HULL"),
            KVAR_ENUM_CASE(DamageApplyType, 2, u"BACKLOADED", u"OVERTIME"),
            KVAR_ENUM_CASE(DamageType, 2, u"ENERGY", u"PHYSICAL"),
            KVAR_ENUM_CASE(FrigateRoleType, 18, u"Scout", u"Envoy"),
            KVAR_ENUM_CASE(MissionType, 8, u"AttackPlanet", u"FosterRelationships"),
            KVAR_ENUM_CASE_WITH(Order, 18, u"NONE", u"ENVOYESPIONAGE", Unnamed, u"Order.h"),
            KVAR_ENUM_CASE(PlanetModuleRoleType, 19, u"FRIGATEFACTORY", u"SPACEMINE"),
            KVAR_ENUM_CASE(PipCloudType, 4, u"Planets", u"EnemyShips"),
            KVAR_ENUM_CASE(StarBaseUpgradePropertyType, 23, u"WeaponUpgradeLevel", u"AbilityDLevel"),
            KVAR_ENUM_CASE_WITH(StarBaseUpgradeBoolPropertyType, 2, u"CanPreventEnemyColonize",
                                u"CanPreventPlanetLossByBombing", Named, u"StarBaseUpgradePropertyType.h"),
            KVAR_ENUM_CASE_WITH(TargetType, 3, u"CAPITALSHIP", u"BOMBER", Unnamed, u"TargetType.h"),
            KVAR_ENUM_CASE(UnitSoundType, 5, u"ONATTACKORDERISSUED", u"ONSTARTPHASEJUMP"),
            KVAR_ENUM_CASE_WITH(WeaponBank, 4, u"FRONT", u"RIGHT", Unnamed, u"WeaponBank.h"),
            KVAR_ENUM_CASE(WeaponClassType, 17, u"AUTOCANNON", u"WAVE"),
            KVAR_ENUM_CASE(WeaponType, 3, u"Beam", u"Projectile"),
            KVAR_ENUM_CASE(Resource, 3, u"Credits", u"Crystal"),
            KVAR_ENUM_CASE(EntityCountType, 54, u"AllSquads", u"StarBase"),
            KVAR_ENUM_CASE(PlanetUpgradeSlotType, 2, u"Civilian", u"Tactical"),
            KVAR_ENUM_CASE(QuestType, 7, u"BombAnyPlanet", u"SendEnvoy"),
            KVAR_ENUM_CASE(QuestTargetType, 8, u"TargetHappiness", u"TargetDist"),
            KVAR_ENUM_CASE(HyperspaceSpawnType, 3, u"FleetBeacon", u"Rebellion"),
            KVAR_ENUM_CASE(LinkedPlanetType, 6, u"Asteroid", u"Uncolonizable"),
            KVAR_ENUM_CASE(PlanetConnectionType, 2, u"PhaseLane", u"Wormhole"),
            KVAR_ENUM_CASE(WeaponEffectOriginType, 2, u"Targetter", u"Target"),
            KVAR_ENUM_CASE(WeaponAvailabilityType, 3, u"CanAlwaysFire", u"StarBaseUpgradeLevel"),
            KVAR_ENUM_CASE(FiringAlignmentType, 3, u"Default", u"TiltForward"),
            KVAR_ENUM_CASE(BuffEffectAttachType, 4, u"Above", u"Ability"),
            KVAR_ENUM_CASE(BuffInstantActionType, 81, u"ApplyBuffToSelf", u"GiveCreditsToPlayer"),
            KVAR_ENUM_CASE(BuffOverTimeActionType, 17, u"DoDamage", u"DoDamageAndGiveResourceCostPerc"),
            KVAR_ENUM_CASE(BuffEntityModifierType, 54, u"AbilityCooldownRate", u"WeaponRange"),
            KVAR_ENUM_CASE(BuffFinishConditionType, 24, u"AbilityUsed", u"TargetOwnerIsHostile"),
            KVAR_ENUM_CASE(InstantActionTriggerType, 10, u"OnAbilityUsed", u"AlwaysPerform"),
            KVAR_ENUM_CASE(WeaponEffectImpactOffsetType, 4, u"Center", u"RandomSpatialRadius"),
            KVAR_ENUM_CASE(RandomSpawnType, 2, u"CompletelyRandom", u"RandomFromUp"),
            KVAR_ENUM_CASE(OnReapplyDuplicateType, 2, u"PrioritizeOldBuffs", u"PrioritizeNewBuffs"),
            KVAR_ENUM_CASE(BuffStackingLimitType, 2, u"ForAllPlayers", u"PerPlayer"),
            KVAR_ENUM_CASE(BuffExclusivityForAIType, 3, u"ExclusiveForAllPlayers", u"NotExclusive"),
            KVAR_ENUM_CASE(ActionCountType, 2, u"Infinite", u"Finite"),
            KVAR_ENUM_CASE(SquadRole, 3, u"Combat", u"MineLayer"),
            KVAR_ENUM_CASE(CargoType, 3, u"TradeCredits", u"Diplomacy"),
            KVAR_ENUM_CASE(LevelSourceType, 5, u"Intrinsic", u"StarBaseUpgradeLevel"),
            KVAR_ENUM_CASE(AIUseTime, 21, u"NotInCombat", u"OnlyWhenDebrisWithinRange"),
            KVAR_ENUM_CASE(AIUseTargetCondition, 10, u"Any", u"HasNoWeapons"),
            KVAR_ENUM_CASE(UseCostType, 4, u"AntiMatter", u"Resources"),
            KVAR_ENUM_CASE(AutoAttackRange, 3, u"None", u"GravityWell"),
            KVAR_ENUM_CASE(EnvoyState, 3, u"GoingToTargetPlanet", u"ReturningToHomeworld"),
            KVAR_ENUM_CASE(RotateFacingType, 3, u"None", u"AwayFromOrbitBody"),
            KVAR_ENUM_CASE(CohesionRange, 3, u"None", u"Far"),
            KVAR_ENUM_CASE(TargetObject, 11, u"CapitalShip", u"StarBase"),
            KVAR_ENUM_CASE(TargetConstraint, 30, u"NotSelf", u"NotInvulnerable"),
            KVAR_ENUM_CASE(TargetOwnership, 6, u"Player", u"AlliedOrEnemy"),
            KVAR_ENUM_CASE(TargetSpace, 2, u"Normal", u"Phase"),
            KVAR_ENUM_CASE(BuffEntityBoolModifierType, 34, u"ActivelyBeingConstructed",
                           u"WeaponsDealNoDamage"),
            KVAR_ENUM_CASE(MeshLevelSourceType, 3, u"Research", u"None"),
        };

        const std::u16string CONVERSION_FAILED_BEGIN = u"Failed to convert '";
        const std::u16string CONVERSION_FAILED_END = u"' to an enum value.\n";

        // Puts the refused text between the quotes unchanged, so a stray blank stays visible:
        // "Frigate " gives "Failed to convert 'Frigate ' to an enum value." followed by a line
        // break, which is part of the expected report.
        std::u16string ConversionFailed(const std::u16string& text)
        {
            return CONVERSION_FAILED_BEGIN + text + CONVERSION_FAILED_END;
        }

        // Turns the case of ASCII letters round and leaves other characters alone: "CapitalShip"
        // becomes "cAPITALsHIP" and "AFFECTS_ONLY_HULL" becomes "affects_only_hull". A name with
        // at least one letter always changes, which is why the result can serve as an unknown
        // text. The parameter is a copy, so the caller's string is untouched.
        std::u16string SwapCase(std::u16string text)
        {
            for (char16_t& c : text)
            {
                if (c >= u'a' && c <= u'z')
                {
                    c = char16_t(c - u'a' + u'A');
                }
                else if (c >= u'A' && c <= u'Z')
                {
                    c = char16_t(c - u'A' + u'a');
                }
            }
            return text;
        }

        class EntityEnumText : public testing::TestWithParam<EnumCase>
        {
        };

        // Expects exactly one "false" assertion, located in the enumeration's header.
        void ExpectOutOfRangeReport(Kvar::Test::ReportCapture& capture, const EnumCase& c)
        {
            const auto reports = capture.TakeAll();
            // On failure this returns from the helper, not from the calling test, and it keeps
            // reports[0] from being read when nothing was reported. Both callers make this call
            // their last step, so nothing after it relies on success.
            ASSERT_EQ(1u, reports.size());
            EXPECT_EQ(u"false", reports[0].text);
            EXPECT_EQ(c.header, reports[0].file) << Kvar::Test::Narrow(reports[0].file);
        }
    }

    TEST_P(EntityEnumText, HasTheNumberOfValuesOfItsTable)
    {
        const EnumCase& c = GetParam();
        // The other tests take their limits from enumSize; here it is held against the
        // hand-written number, so a value added or removed without touching the row is noticed.
        EXPECT_EQ(c.expectedSize, c.enumSize);
    }

    TEST_P(EntityEnumText, FirstAndLastNamesMatchTheTable)
    {
        Kvar::Test::ReportCapture capture;
        const EnumCase& c = GetParam();
        // Fatal checks, because comparing a std::u16string with a null pointer is undefined
        // behaviour. With one value, as in CapitalShipRoleType, both calls ask for value 0.
        ASSERT_NE(nullptr, c.toText(0));
        ASSERT_NE(nullptr, c.toText(c.enumSize - 1));
        EXPECT_EQ(std::u16string(c.first), c.toText(0));
        EXPECT_EQ(std::u16string(c.last), c.toText(c.enumSize - 1));
        capture.ExpectNone();
    }

    // Goes over the values between the two ends as well, whose names the row does not list. The
    // round trip also rules out duplicates: if two values shared a name, the name could read back
    // as one of them and the other would fail.
    TEST_P(EntityEnumText, EveryValueReadsBackFromItsName)
    {
        Kvar::Test::ReportCapture capture;
        const EnumCase& c = GetParam();
        for (int value = 0; value < c.enumSize; ++value)
        {
            const char16_t* name = c.toText(value);
            ASSERT_NE(nullptr, name) << value;
            EXPECT_NE(std::u16string(u"Invalid"), name) << value;
            EXPECT_EQ(value, c.fromText(name)) << Kvar::Test::Narrow(name);
        }
        capture.ExpectNone();
    }

    // Holds for the Unnamed rows too: Order has no name to write for -1 yet still reads "Invalid"
    // as -1. A failed conversion returns the same -1, so the missing report is what tells the two
    // apart.
    TEST_P(EntityEnumText, InvalidReadsAsMinusOneSilently)
    {
        Kvar::Test::ReportCapture capture;
        const EnumCase& c = GetParam();
        EXPECT_EQ(-1, c.fromText(u"Invalid"));
        capture.ExpectNone();
    }

    TEST_P(EntityEnumText, MinusOneIsWrittenAsInvalidWhereItHasAName)
    {
        Kvar::Test::ReportCapture capture;
        const EnumCase& c = GetParam();
        if (c.minusOne == MinusOne::Unnamed)
        {
            EXPECT_EQ(nullptr, c.toText(-1));
            ExpectOutOfRangeReport(capture, c);
        }
        else
        {
            ASSERT_NE(nullptr, c.toText(-1));
            EXPECT_EQ(std::u16string(u"Invalid"), c.toText(-1));
            capture.ExpectNone();
        }
    }

    TEST_P(EntityEnumText, ValuesOutOfRangeHaveNoName)
    {
        const EnumCase& c = GetParam();
        // With 8 values the ones tried are 8, 9 and -2: the first past the end, the next, and the
        // first below -1. The value -1 is left to the test above because its result depends on the
        // row in another way.
        for (int value : {c.enumSize, c.enumSize + 1, -2})
        {
            // A new capture for each value, so that one report per value is checked rather than a
            // total for the three.
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(nullptr, c.toText(value)) << value;
            if (c.minusOne == MinusOne::Silent)
            {
                capture.ExpectNone();
            }
            else
            {
                ExpectOutOfRangeReport(capture, c);
            }
        }
    }

    TEST_P(EntityEnumText, UnknownTextsAreReportedOnceAndReadAsMinusOne)
    {
        const EnumCase& c = GetParam();
        const std::u16string first = c.first;
        // Near misses of a real name as well as plain nonsense. For "Scout" the last four are
        // "sCOUT", "Scout ", " Scout" and "Scou", so a match that ignores case, trims blanks or
        // accepts a prefix would fail. The lower-case "invalid" shows that the special name gets
        // no leniency either. The shortened name works only while its enumeration does not have it
        // as a name of its own.
        const std::u16string unknown[] = {
            u"",
            u"NoSuchName",
            u"invalid",
            SwapCase(first),
            first + u" ",
            u" " + first,
            first.substr(0, first.size() - 1),
        };
        for (const std::u16string& text : unknown)
        {
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(-1, c.fromText(text.c_str())) << Kvar::Test::Narrow(text);
            capture.Expect({ConversionFailed(text)});
        }
    }

    // The lambda puts the scope at the end of the test name, as in
    // AllEnumerations/EntityEnumText.InvalidReadsAsMinusOneSilently/ArmorType. GoogleTest requires
    // these names to be unique and made of letters, digits and underscores, so a scope may have
    // one row in the table.
    INSTANTIATE_TEST_SUITE_P(AllEnumerations, EntityEnumText, testing::ValuesIn(ENUM_CASES),
                             [](const testing::TestParamInfo<EnumCase>& info) { return std::string(info.param.scope); });

    // Pins single numbers inside the tables. The parameterized tests would still pass if two inner
    // names changed places, since each would read back as its new value; the number written here
    // would not match.
    TEST(EntityEnumNames, ValuesByNumber)
    {
        struct Case
        {
            const char16_t* (*toText)(int);
            int value;
            const char16_t* name;
        };
        const Case cases[] = {
            {&EntityTypeToString, 8, u"CapitalShip"},
            {&EntityTypeToString, 12, u"Frigate"},
            {&EntityTypeToString, 29, u"PlanetModuleSpaceMine"},
            {&EntityTypeToString, 30, u"PlanetModuleUserAbilityModule"},
            {&EntityTypeToString, 38, u"StarBase"},
            {&OrderToString, 11, u"DOCK"},
            {&OrderToString, 13, u"LAUNCH"},
            {&OrderToString, 16, u"Retreat"},
            {&ArmorTypeToString, 0, u"CapitalShip"},
            {&DamageTypeToString, 0, u"ENERGY"},
            {&DamageTypeToString, 1, u"PHYSICAL"},
            {&PlanetConnectionTypeToString, 0, u"PhaseLane"},
            {&StarBaseUpgradePropertyTypeToString, 6, u"MaxShieldMitigation"},
            {&StarBaseUpgradePropertyTypeToString, 9, u"FrigateBuildRate"},
            {&StarBaseUpgradePropertyTypeToString, 11, u"CultureSpreadRate"},
            {&StarBaseUpgradePropertyTypeToString, 13, u"MaxAllegianceBonus"},
            {&StarBaseUpgradePropertyTypeToString, 16, u"Population"},
            {&StarBaseUpgradeBoolPropertyTypeToString, 0, u"CanPreventEnemyColonize"},
            {&BuffEntityModifierTypeToString, 5, u"BonusMaxSquads"},
            {&BuffEntityModifierTypeToString, 21, u"FightersPerSquadron"},
            {&MeshLevelSourceTypeToString, 0, u"Research"},
            {&WeaponAvailabilityTypeToString, 1, u"Research"},
            {&WeaponBankToString, 2, u"LEFT"},
            {&FrigateRoleTypeToString, 17, u"Envoy"},
            {&PlanetModuleRoleTypeToString, 17, u"CANNON"},
            {&TargetObjectToString, 7, u"SpaceMine"},
            {&BuffInstantActionTypeToString, 31, u"ColonizePlanet"},
            {&BuffInstantActionTypeToString, 43, u"DoDamage"},
            {&BuffEntityBoolModifierTypeToString, 29, u"PhaseOut"},
            {&BuffFinishConditionTypeToString, 4, u"TimeElapsed"},
            {&EntityCountTypeToString, 32, u"FrigateEnvoy"},
            {&TargetConstraintToString, 28, u"IsHomeworld"},
            {&AIUseTimeToString, 7, u"OnlyWhenTakingDamage"},
        };
        Kvar::Test::ReportCapture capture;
        for (const Case& c : cases)
        {
            const char16_t* name = c.toText(c.value);
            ASSERT_NE(nullptr, name) << Kvar::Test::Narrow(c.name);
            EXPECT_EQ(std::u16string(c.name), name) << c.value;
        }
        capture.ExpectNone();
    }

    TEST(EntityEnumNames, EntityTypeNamesAreCaseSensitive)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(EntityType::Frigate, EntityTypeFromString(u"Frigate"));
        EXPECT_EQ(12, EntityType::Frigate);
        // No definition record exists for it, but it is still a name.
        EXPECT_EQ(29, EntityTypeFromString(u"PlanetModuleSpaceMine"));
        capture.ExpectNone();
        EXPECT_EQ(EntityType::Invalid, EntityTypeFromString(u"frigate"));
        capture.Expect({ConversionFailed(u"frigate")});
        EXPECT_EQ(EntityType::Invalid, EntityTypeFromString(u"Frigate "));
        capture.Expect({ConversionFailed(u"Frigate ")});
    }

    TEST(EntityEnumNames, RetreatIsTheOneMixedCaseOrder)
    {
        Kvar::Test::ReportCapture capture;
        // The exact spelling, a capital followed by small letters, is accepted; the all-capital
        // form further down follows the style of its neighbours such as DOCK and LAUNCH and is
        // refused. Text that stores an order by name must keep this spelling.
        EXPECT_EQ(Order::Retreat, OrderFromString(u"Retreat"));
        EXPECT_EQ(16, Order::Retreat);
        capture.ExpectNone();
        EXPECT_EQ(Order::Invalid, OrderFromString(u"RETREAT"));
        capture.Expect({ConversionFailed(u"RETREAT")});
    }

    TEST(EntityEnumNames, MissionEntityTypesFollowMissionTypes)
    {
        Kvar::Test::ReportCapture capture;
        // The mapping in the loop is written for exactly these eight values, so a ninth mission
        // stops the test here instead of being compared with an unrelated entity type.
        ASSERT_EQ(8, MissionType::EnumSize);
        for (int mission = 0; mission < MissionType::EnumSize; ++mission)
        {
            // Missions 0 to 6 sit in one run of entity types, 13 to 19: AttackPlanet is 0, so its
            // entity type is 13. FosterRelationships is mission 7, yet its entity type is not 20
            // but 40, the last of the 41, so it needs a case of its own.
            const int entityType = mission == MissionType::FosterRelationships ? 40 : 13 + mission;
            EXPECT_EQ(u"Mission" + std::u16string(MissionTypeToString(mission)), EntityTypeToString(entityType))
                << mission;
        }
        capture.ExpectNone();
    }
}
