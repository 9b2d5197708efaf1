/*
 * Carries a research subject's definition between an archive and memory. One template, Transfer,
 * names the keys and their order, and Read and Write each run it with their own kind of io, so
 * loading and saving cannot drift apart. Checks on a value are woven into that sequence, and those
 * that compare two values depend on both having been read by then. The screen location is an
 * archivable object of its own, nested under one key.
 */
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
    // This pair does not go through a shared template, so a key changed here has to be changed in
    // Write as well.
    void IResearchSubjectDefinition::ResearchWindowLocation::Read(Archive& archive)
    {
        archive.ReadInt(u"block", block);
        archive.ReadIntPoint(u"pos", pos);
    }

    void IResearchSubjectDefinition::ResearchWindowLocation::Write(Archive& archive)
    {
        archive.WriteInt(u"block", block);
        archive.WriteIntPoint(u"pos", pos);
    }

    // Block 1 at column 2, row 3 gives "B1-[2,3]".
    void IResearchSubjectDefinition::ResearchWindowLocation::ToString(StringBuffer destination) const
    {
        String::Format(destination, u"B%d-[%d,%d]", block, pos.x, pos.y);
    }

    // Being a template, it takes a reader or a writer as io; a field added here is both loaded and
    // saved. The order of the calls is the order of the keys in the record.
    template <class IO>
    void IResearchSubjectDefinition::Transfer(IO& io)
    {
        io.String(u"NameStringID", nameStringID);
        io.String(u"DescriptionStringID", descriptionStringID);
        io.Object(u"researchWindowLocation", researchWindowLocation);
        // Has to come before the checks below: isOutsideTree is worked out from it once, and a
        // later read would leave them judging the default Invalid field.
        io.Enum(u"ResearchField", researchField);
        // Artifacts and pact bonuses stand outside the research tree.
        const bool isOutsideTree =
            researchField == ResearchField::Artifact || researchField == ResearchField::PactBonus;
        io.Object(u"Prerequisites", prerequisites);
        ArchiveValueReport::ReportIf(io, isOutsideTree && prerequisites.prerequisites.Size() != 0, u"Prerequisites",
                                     u"An artifact or pact bonus subject has research prerequisites (kept as read).");
        io.Int(u"MinimumArtifactLevel", minimumArtifactLevel);
        // The default of -1 is accepted for other fields; an artifact needs 0 or more to pass.
        ArchiveValueReport::ReportIf(io, researchField == ResearchField::Artifact && minimumArtifactLevel < 0,
                                     u"MinimumArtifactLevel",
                                     u"An artifact subject's minimum artifact level is below 0 (kept as read).");
        io.Float(u"BaseUpgradeTime", baseUpgradeTime);
        io.Float(u"PerLevelUpgradeTime", perLevelUpgradeTime);
        io.Object(u"BaseCost", baseCost);
        io.Object(u"PerLevelCostIncrease", perLevelCostIncrease);
        io.Int(u"Tier", tier);
        // With 8 tiers, 7 is the last that passes and 8 is reported.
        ArchiveValueReport::ReportIf(io, !(tier < MAX_NUM_RESEARCH_TIERS), u"Tier",
                                     u"A research subject's tier is past the last tier (kept as read).");
        // Compares with the location read further up: tier 2 in column 3 is reported. Subjects
        // outside the tree are exempt.
        ArchiveValueReport::ReportIf(io, !isOutsideTree && tier != researchWindowLocation.pos.x, u"Tier",
                                     u"A research subject's tier is not its column on the research screen (kept as "
                                     u"read).");
        io.Bool(u"onlyWorksIfTierLabsExist", onlyWorksIfTierLabsExist);
        io.Int(u"MaxNumResearchLevels", maxNumResearchLevels);
        ArchiveValueReport::ReportIf(io, isOutsideTree && maxNumResearchLevels != 1, u"MaxNumResearchLevels",
                                     u"An artifact or pact bonus subject has another number of levels than 1 (kept "
                                     u"as read).");
        io.Float(u"priority", priority);
        // Bool tables come first in files, though the float tables are the
        // first declared; both lists share the item key. A table whose link
        // names nothing is skipped by the player's research sums.
        io.Counted(u"researchBoolModifiers", u"researchModifier", boolModifierTables);
        // Tests the number of tables only, not which types they hold.
        ArchiveValueReport::ReportIf(io, boolModifierTables.Size() > ResearchBoolModifierType::EnumSize,
                                     u"researchBoolModifiers",
                                     u"More bool modifier tables than there are bool modifier types (kept as read).");
        // Runs after the whole list is in, with one check for each table.
        for (const ResearchBoolModifierTable& table : boolModifierTables)
        {
            ArchiveValueReport::ReportIf(io, !table.HasValidLink(), u"researchBoolModifiers",
                                         u"A bool modifier table names no pact or planet type: it is never applied "
                                         u"(kept as read).");
        }
        io.Counted(u"researchFloatModifiers", u"researchModifier", floatModifierTables);
        for (const ResearchFloatModifierTable& table : floatModifierTables)
        {
            ArchiveValueReport::ReportIf(io, !table.HasValidLink(), u"researchFloatModifiers",
                                         u"A float modifier table names no planet type, upgrade path or weapon "
                                         u"class: it is never applied (kept as read).");
        }
        io.SingleLine(u"artifactPicture", artifactPicture);
    }

    void IResearchSubjectDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    // The checks in Transfer are compiled for the writer too, so ArchiveValueReport has to accept
    // either kind of io.
    void IResearchSubjectDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
