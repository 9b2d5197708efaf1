/*
 * Checks how research modifier records are written to text and read back, along with lookups of
 * type names, string IDs and laboratory roles. The modifier type steers a record: it comes first
 * and decides which link keys follow. The write tests compare the whole text and then send the
 * same table through a round trip. Each test makes its own capture, names the reports it expects
 * and otherwise expects none.
 */
#include "Game/Research/ResearchField.h"
#include "Game/Research/ResearchModifierTable.h"

#include "Engine/String/String.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // The key passed here is also the first line of the record, so the expected texts begin
        // with "researchModifier" after the header.
        std::string Text(Archivable& table)
        {
            return Kvar::Test::WriteArchiveFile(table, u"researchModifier", ArchiveForm::Text, false);
        }
    }

    // Link fields hold values in every case; only the types that are summed
    // per link write theirs.
    TEST(ResearchFloatModifierTable, WritesTheLinkKeyOfItsTypeOnly)
    {
        struct Case
        {
            ResearchFloatModifierType::Enum type;
            // What follows the lines common to all types; an empty text means that no link key may
            // be written.
            const char* tail;
        };
        // One type writes the planet type, two the upgrade type and four the weapon class. The
        // last two rows write no link although the fields are filled, even though one of them has
        // a weapon in its name.
        const Case cases[] = {
            {ResearchFloatModifierType::PlanetPopulationCapAdjustment, "\tlinkedPlanetType \"Ice\"\r\n"},
            {ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment,
             "\tlinkedPlanetUpgradeType \"ArtifactLevel\"\r\n"},
            {ResearchFloatModifierType::PlanetUpgradeCostAdjustment, "\tlinkedPlanetUpgradeType \"ArtifactLevel\"\r\n"},
            {ResearchFloatModifierType::WeaponDamageAdjustment, "\tlinkedWeaponClass \"BEAM\"\r\n"},
            {ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment, "\tlinkedWeaponClass \"BEAM\"\r\n"},
            {ResearchFloatModifierType::WeaponRangeAdjustment, "\tlinkedWeaponClass \"BEAM\"\r\n"},
            {ResearchFloatModifierType::WeaponRateOfFireAdjustment, "\tlinkedWeaponClass \"BEAM\"\r\n"},
            {ResearchFloatModifierType::WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases, ""},
            {ResearchFloatModifierType::PopulationGrowthRateAdjustment, ""},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            ResearchFloatModifierTable table;
            table.modifierType = c.type;
            table.baseValue = 0.5f;
            table.perLevelValue = 0.25f;
            table.linkedPlanetType = LinkedPlanetType::Ice;
            table.linkedPlanetUpgradeType = PlanetUpgradePathType::ArtifactLevel;
            table.linkedWeaponClass = WeaponClassType::BEAM;
            // Floats are written with six decimals. Both 0.5 and 0.25 are exact in binary, so the
            // expected digits do not depend on rounding.
            const std::string head = std::string("researchModifier\r\n\tmodifierType \"") +
                                     String::ToNarrow(ResearchFloatModifierType::ToName(c.type)) +
                                     "\"\r\n\tbaseValue 0.500000\r\n\tperLevelValue 0.250000\r\n";
            EXPECT_EQ(TEXT_HEADER + head + c.tail, Text(table)) << int(c.type);
            // Reading has to derive the same link key from the type as writing did, so the text
            // comparison alone would not cover it.
            Kvar::Test::ExpectArchiveRoundTrip(table, u"researchModifier");
            capture.ExpectNone();
        }
    }

    TEST(ResearchBoolModifierTable, WritesTheLinkKeysOfItsTypeOnly)
    {
        struct Case
        {
            ResearchBoolModifierType::Enum type;
            const char* tail;
        };
        // UnlockPact is the row with two keys, and their order is part of the format: the alliance
        // type, then the entity name.
        const Case cases[] = {
            {ResearchBoolModifierType::PlanetIsColonizable, "\tlinkedPlanetType \"Volcanic\"\r\n"},
            {ResearchBoolModifierType::UnlockPact,
             "\tallianceType \"ShieldPact\"\r\n\tpactUnlockEntityDefName \"PactShield\"\r\n"},
            {ResearchBoolModifierType::AllowPacts, ""},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            ResearchBoolModifierTable table;
            table.modifierType = c.type;
            table.linkedPlanetType = LinkedPlanetType::Volcanic;
            table.allianceType = AllianceType::ShieldPact;
            table.pactUnlockEntityDefName = EntityDefName(u"PactShield");
            // This table has no value lines, so the link keys come directly after the type.
            const std::string head = std::string("researchModifier\r\n\tmodifierType \"") +
                                     String::ToNarrow(ResearchBoolModifierType::ToName(c.type)) + "\"\r\n";
            EXPECT_EQ(TEXT_HEADER + head + c.tail, Text(table)) << int(c.type);
            Kvar::Test::ExpectArchiveRoundTrip(table, u"researchModifier");
            capture.ExpectNone();
        }
    }

    // The type just read decides what follows: an unknown type reads no link
    // key, so the next line is left for whoever reads next.
    // Written back as "Invalid", the name would be lost: the read fails.
    TEST(ResearchFloatModifierTable, UnknownTypeReadsAsInvalidWithoutLinkKeysAndFailsTheRead)
    {
        Kvar::Test::ReportCapture capture;
        ResearchFloatModifierTable table;
        // The name differs from a known type only in its small first letter, so this also shows
        // that names are matched with regard to case.
        EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(
            TEXT_HEADER + "researchModifier\r\n\tmodifierType \"weaponRateOfFireAdjustment\"\r\n"
                          "\tbaseValue 1.000000\r\n\tperLevelValue 2.000000\r\n",
            table, u"researchModifier"));
        capture.ExpectWhat({u"Failed to convert 'weaponRateOfFireAdjustment' to an enum value.\n"});
        EXPECT_EQ(ResearchFloatModifierType::Invalid, table.modifierType);
        // The values after the unknown type are still read, so a bad name does not throw the
        // reader out of step within the record.
        EXPECT_FLOAT_EQ(2.0f, table.perLevelValue);
    }

    // The IDs are lookup keys, so oddities such as TACATICAL and the cut-off MAXPERC have to be
    // kept letter for letter.
    TEST(ResearchFloatModifierType, NameStringIDsKeepTheStringTablesSpelling)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(ResearchFloatModifierType::WeaponRateOfFireAdjustment,
                  ResearchFloatModifierType::FromName(u"WeaponRateOfFireAdjustment"));
        EXPECT_EQ(std::u16string(u"IDS_RESEARCHFLOATMODIFIER_ALLEGIANCEFROMCULTUREMAXPERC"),
                  ResearchFloatModifierType::GetNameStringID(0));
        EXPECT_EQ(std::u16string(u"IDS_RESEARCHFLOATMODIFIER_TACATICALSTRUCTUREARMORADJUSTMENT"),
                  ResearchFloatModifierType::GetNameStringID(ResearchFloatModifierType::TacticalStructureArmorAdjustment));
        // Two different types share one string ID, so an ID cannot be turned back into a single
        // type.
        EXPECT_EQ(std::u16string(ResearchFloatModifierType::GetNameStringID(
                      ResearchFloatModifierType::StarBaseWeaponTargetPerBankAdjustment)),
                  ResearchFloatModifierType::GetNameStringID(
                      ResearchFloatModifierType::WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases));
        // For these two types null is the regular answer and comes without a report, unlike the
        // null for the index out of range below.
        EXPECT_EQ(nullptr, ResearchFloatModifierType::GetNameStringID(ResearchFloatModifierType::CapitalShipMaxSlotLevel));
        EXPECT_EQ(nullptr, ResearchFloatModifierType::GetNameStringID(ResearchFloatModifierType::ShipMaxSlotLevel));
        // The sizes are pinned, so adding or removing a type shows up here. Valid float types run
        // from 0 to 104, which makes 105 the first index out of range.
        EXPECT_EQ(105, ResearchFloatModifierType::EnumSize);
        EXPECT_EQ(20, ResearchBoolModifierType::EnumSize);
        // Has to stand before the next call, which does cause a report.
        capture.ExpectNone();
        EXPECT_EQ(nullptr, ResearchFloatModifierType::GetNameStringID(105));
        capture.ExpectWhat({u"false"});
    }

    // The roles are compared by position, so for the fleet field combat must come before
    // non-combat.
    TEST(ResearchField, LabRolesInOrder)
    {
        Kvar::Test::ReportCapture capture;
        const ResearchLabModuleRoles fleet = ResearchField::GetLabModuleRoles(ResearchField::Fleet);
        // Fatal, because the next lines read entries 0 and 1.
        ASSERT_EQ(2, fleet.Size());
        EXPECT_EQ(PlanetModuleRoleType::RESEARCHCOMBAT, fleet[0]);
        EXPECT_EQ(PlanetModuleRoleType::RESEARCHNONCOMBAT, fleet[1]);
        EXPECT_EQ(0, ResearchField::GetLabModuleRoles(ResearchField::PactBonus).Size());
        EXPECT_EQ(PlanetModuleRoleType::RESEARCHNONCOMBAT,
                  ResearchField::GetLabModuleRoles(ResearchField::Diplomacy)[0]);
        capture.ExpectNone();
        // An unknown field number gives an empty list just as PactBonus does; the two cases differ
        // only in the report made here.
        EXPECT_EQ(0, ResearchField::GetLabModuleRoles(7).Size());
        capture.ExpectWhat({u"false"});
    }
}
