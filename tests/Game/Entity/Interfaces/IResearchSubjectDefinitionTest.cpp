/*
 * Tests how a research subject is written and read, which faults are reported after reading, and
 * the short text form of its place on the research screen. MakeSubject builds a subject that
 * passes all the checks, and the cases in the table each alter it, write it, read it into a fresh
 * object and compare the reports. A broken rule is only reported and the values survive, whereas
 * an unknown enumeration name makes the read itself fail.
 */
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The values depend on each other: the tier equals the x of the window position, both 3,
        // and the field is neither Artifact nor PactBonus, so three levels and a prerequisite are
        // allowed. A change here must keep these relations, or the valid case starts to report.
        IResearchSubjectDefinition MakeSubject()
        {
            IResearchSubjectDefinition def;
            def.nameStringID = u"IDS_RESEARCH_ARMOR_NAME";
            def.descriptionStringID = u"IDS_RESEARCH_ARMOR_DESC";
            def.researchWindowLocation.block = 1;
            def.researchWindowLocation.pos = Point(3, 2);
            def.researchField = ResearchField::Defense;
            def.baseUpgradeTime = 60.0f;
            def.perLevelUpgradeTime = 10.0f;
            def.baseCost = Price(200.0f, 100.0f, 50.0f);
            def.perLevelCostIncrease = Price(20.0f, 10.0f, 5.0f);
            def.tier = 3;
            def.maxNumResearchLevels = 3;
            def.priority = 1.5f;
            def.artifactPicture = BrushRef(u"ArtifactPicture");
            def.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchHull"), 2));
            // Each table is completed through its reference before the next one is added, so no
            // reference is used after its list has grown.
            ResearchFloatModifierTable& armor = def.floatModifierTables.Add(ResearchFloatModifierTable{});
            armor.modifierType = ResearchFloatModifierType::ArmorBaseAdjustment;
            armor.baseValue = 0.0f;
            armor.perLevelValue = 1.0f;
            // Base and per level values are left at their defaults, which the key test expects to
            // be written as -1. It is element 1 of the float tables, the one from which a case
            // below takes the weapon class.
            ResearchFloatModifierTable& range = def.floatModifierTables.Add(ResearchFloatModifierTable{});
            range.modifierType = ResearchFloatModifierType::WeaponRangeAdjustment;
            range.linkedWeaponClass = WeaponClassType::BEAM;
            ResearchBoolModifierTable& pact = def.boolModifierTables.Add(ResearchBoolModifierTable{});
            pact.modifierType = ResearchBoolModifierType::UnlockPact;
            pact.allianceType = AllianceType::ArmorPact;
            pact.pactUnlockEntityDefName = EntityDefName(u"PactArmor");
            return def;
        }
    }

    TEST(IResearchSubjectDefinition, BoolTablesComeBeforeFloatTables)
    {
        Kvar::Test::ReportCapture capture;
        IResearchSubjectDefinition def = MakeSubject();
        const std::string text = Kvar::Test::WriteArchiveFile(def, u"subject", ArchiveForm::Text, false);
        // Bool tables are expected ahead of float tables although MakeSubject adds them last. Both
        // kinds of entry are called researchModifier, so the count lines, researchBoolModifiers
        // and researchFloatModifiers, are what tells the two lists apart. MinimumArtifactLevel is
        // never set by the sample, and its default of -1 shows here.
        const char* keys[] = {
            "\tNameStringID", "\tDescriptionStringID", "\tresearchWindowLocation\r\n\t\tblock 1\r\n\t\tpos [ 3 , 2 ]",
            "\tResearchField \"Defense\"",
            ("\tPrerequisites\r\n\t\tNumResearchPrerequisites 1\r\n\t\tResearchPrerequisite\r\n"
             "\t\t\tSubject \"ResearchHull\"\r\n\t\t\tLevel 2\r\n"),
            "\tMinimumArtifactLevel -1", "\tBaseUpgradeTime", "\tPerLevelUpgradeTime",
            "\tBaseCost\r\n\t\tcredits", "\tPerLevelCostIncrease\r\n", "\tTier 3", "\tonlyWorksIfTierLabsExist FALSE",
            "\tMaxNumResearchLevels 3", "\tpriority",
            ("\tresearchBoolModifiers 1\r\n\tresearchModifier\r\n\t\tmodifierType \"UnlockPact\"\r\n"
             "\t\tallianceType \"ArmorPact\"\r\n\t\tpactUnlockEntityDefName \"PactArmor\"\r\n"),
            "\tresearchFloatModifiers 2\r\n\tresearchModifier\r\n\t\tmodifierType \"ArmorBaseAdjustment\"",
            ("\t\tmodifierType \"WeaponRangeAdjustment\"\r\n\t\tbaseValue -1.000000\r\n\t\tperLevelValue -1.000000\r\n"
             "\t\tlinkedWeaponClass \"BEAM\"\r\n"),
            "\tartifactPicture \"ArtifactPicture\"\r\n",
        };
        size_t at = 0;
        for (const char* key : keys)
        {
            const size_t found = text.find(key, at);
            ASSERT_NE(std::string::npos, found) << key;
            // The next search begins at this match, so a key can only be found at or after the one
            // before it in the list.
            at = found;
        }
        Kvar::Test::ExpectArchiveRoundTrip(def, u"subject");
        capture.ExpectNone();
    }

    // Each is said once, in words, after the value that breaks the rule; the
    // values are written back as read.
    TEST(IResearchSubjectDefinition, ReadingSaysWhatASubjectMustNotBe)
    {
        struct Case
        {
            const char* name;
            void (*change)(IResearchSubjectDefinition&);
            // The expected reports in the order they are made; an empty list means that reading
            // must stay silent.
            std::vector<std::u16string> reports;
        };
        const std::u16string levels =
            u"An artifact or pact bonus subject has another number of levels than 1 (kept as read).\n";
        const std::u16string prerequisites =
            u"An artifact or pact bonus subject has research prerequisites (kept as read).\n";
        const std::u16string boolLink =
            u"A bool modifier table names no pact or planet type: it is never applied (kept as read).\n";
        const Case cases[] = {
            {"valid", [](IResearchSubjectDefinition&) {}, {}},
            {"tier past the last",
             [](IResearchSubjectDefinition& d) { d.tier = d.researchWindowLocation.pos.x = 8; },
             {u"A research subject's tier is past the last tier (kept as read).\n"}},
            {"tier not the column", [](IResearchSubjectDefinition& d) { d.tier = 2; },
             {u"A research subject's tier is not its column on the research screen (kept as read).\n"}},
            {"artifact with two levels",
             [](IResearchSubjectDefinition& d) {
                 d.researchField = ResearchField::Artifact;
                 d.minimumArtifactLevel = 1;
                 d.maxNumResearchLevels = 2;
                 // MakeSubject's prerequisite would bring a second report, so it is removed to
                 // leave the number of levels as the only fault.
                 d.prerequisites.prerequisites.Clear();
             },
             {levels}},
            {"artifact without a level",
             [](IResearchSubjectDefinition& d) {
                 // The minimum artifact level is not set here and stays at its default of -1,
                 // which is the fault this case is after.
                 d.researchField = ResearchField::Artifact;
                 d.maxNumResearchLevels = 1;
                 d.prerequisites.prerequisites.Clear();
             },
             {u"An artifact subject's minimum artifact level is below 0 (kept as read).\n"}},
            {"artifact with a prerequisite",
             [](IResearchSubjectDefinition& d) {
                 d.researchField = ResearchField::Artifact;
                 // 0 is the lowest level accepted for an artifact. With one level as well, the
                 // prerequisite on ResearchHull is all that is left to report.
                 d.minimumArtifactLevel = 0;
                 d.maxNumResearchLevels = 1;
             },
             {prerequisites}},
            {"pact bonus with three levels and a prerequisite",
             [](IResearchSubjectDefinition& d) { d.researchField = ResearchField::PactBonus; },
             {prerequisites, levels}},
            {"pact table naming no pact",
             [](IResearchSubjectDefinition& d) { d.boolModifierTables[0].allianceType = AllianceType::Invalid; },
             {boolLink}},
            {"colonisation table naming no planet type",
             [](IResearchSubjectDefinition& d) {
                 // The table still names ArmorPact, but for this modifier type the planet type is
                 // the link that counts, and none was set.
                 d.boolModifierTables[0].modifierType = ResearchBoolModifierType::PlanetIsColonizable;
             },
             {boolLink}},
            {"weapon table naming no class",
             [](IResearchSubjectDefinition& d) { d.floatModifierTables[1].linkedWeaponClass = WeaponClassType::Invalid; },
             {u"A float modifier table names no planet type, upgrade path or weapon class: it is never applied (kept "
              u"as read).\n"}},
            {"a table per bool type and one more",
             [](IResearchSubjectDefinition& d) {
                 // MakeSubject has already added one table, so EnumSize more makes one too many.
                 // The added tables use AllowPacts, which needs no link, so they bring no link
                 // reports of their own.
                 for (int i = 0; i < ResearchBoolModifierType::EnumSize; ++i)
                 {
                     d.boolModifierTables.Add(ResearchBoolModifierTable{}).modifierType =
                         ResearchBoolModifierType::AllowPacts;
                 }
             },
             {u"More bool modifier tables than there are bool modifier types (kept as read).\n"}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            IResearchSubjectDefinition def = MakeSubject();
            c.change(def);
            Kvar::Test::ReportCapture capture;
            const std::string text = Kvar::Test::WriteArchiveFile(def, u"subject", ArchiveForm::Text, false);
            IResearchSubjectDefinition read;
            Kvar::Test::ReadArchiveFile(text, read, u"subject", false);
            EXPECT_EQ(c.reports, capture.TakeWhats());
            // Writing what was read must give the same text again, which shows that the checks
            // report a value without altering it.
            EXPECT_EQ(text, Kvar::Test::WriteArchiveFile(read, u"subject", ArchiveForm::Text, false));
        }
    }

    TEST(IResearchSubjectDefinition, UnknownPactNameFailsTheRead)
    {
        Kvar::Test::ReportCapture capture;
        IResearchSubjectDefinition source = MakeSubject();
        std::string text = Kvar::Test::WriteArchiveFile(source, u"subject", ArchiveForm::Text, false);
        // The 11 characters are the name with both its quotes. Searching with the quotes hits the
        // allianceType value and not PactArmor, the name of the pact's entity.
        text.replace(text.find("\"ArmorPact\""), 11, "\"ArmourPact\"");
        IResearchSubjectDefinition def;
        EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(text, def, u"subject"));
        // The failure alone: the checks after the read look at no failed read.
        capture.ExpectWhat({u"Failed to convert 'ArmourPact' to an enum value.\n"});
        // The table is still in the list after the failed read, but without a usable alliance
        // type, so it does not count as linked.
        EXPECT_FALSE(def.boolModifierTables[0].HasValidLink());
    }

    TEST(IResearchSubjectDefinition, WindowLocationText)
    {
        IResearchSubjectDefinition::ResearchWindowLocation location;
        location.block = 1;
        location.pos = Point(3, 2);
        FixedString<32> text;
        // Block first, then x and y without spaces: block 1 at (3, 2) gives B1-[3,2]. The archive
        // writes the same point with spaces, as [ 3 , 2 ], so the two forms are not
        // interchangeable.
        location.ToString(text);
        EXPECT_EQ(std::u16string(u"B1-[3,2]"), text.Get());
    }
}
