#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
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

    void IResearchSubjectDefinition::ResearchWindowLocation::ToString(StringBuffer destination) const
    {
        String::Format(destination, u"B%d-[%d,%d]", block, pos.x, pos.y);
    }

    template <class IO>
    void IResearchSubjectDefinition::Transfer(IO& io)
    {
        io.String(u"NameStringID", nameStringID);
        io.String(u"DescriptionStringID", descriptionStringID);
        io.Object(u"researchWindowLocation", researchWindowLocation);
        io.Enum(u"ResearchField", researchField);
        io.Object(u"Prerequisites", prerequisites);
        io.Int(u"MinimumArtifactLevel", minimumArtifactLevel);
        io.Float(u"BaseUpgradeTime", baseUpgradeTime);
        io.Float(u"PerLevelUpgradeTime", perLevelUpgradeTime);
        io.Object(u"BaseCost", baseCost);
        io.Object(u"PerLevelCostIncrease", perLevelCostIncrease);
        io.Int(u"Tier", tier);
        io.Bool(u"onlyWorksIfTierLabsExist", onlyWorksIfTierLabsExist);
        io.Int(u"MaxNumResearchLevels", maxNumResearchLevels);
        io.Float(u"priority", priority);
        // Bool tables come first in files, though the float tables are the
        // first declared; both lists share the item key.
        io.Counted(u"researchBoolModifiers", u"researchModifier", boolModifierTables);
        io.Counted(u"researchFloatModifiers", u"researchModifier", floatModifierTables);
        io.SingleLine(u"artifactPicture", artifactPicture);
    }

    void IResearchSubjectDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A file that failed is said by its failure alone.
        if (!archive.HasReadFailed())
        {
            Validate();
        }
    }

    void IResearchSubjectDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void IResearchSubjectDefinition::Validate() const
    {
        VerifyText(tier < MAX_NUM_RESEARCH_TIERS, u"m_Tier < GameConstants::MAX_NUM_RESEARCH_TIERS");
        if (researchField == ResearchField::Artifact)
        {
            VerifyText(minimumArtifactLevel >= 0, u"m_minimumArtifactLevel >= 0");
            VerifyText(maxNumResearchLevels == 1, u"m_MaxNumResearchLevels == 1");
            VerifyText(prerequisites.prerequisites.Size() == 0, u"m_Prerequisites.Size() == 0");
        }
        else if (researchField == ResearchField::PactBonus)
        {
            VerifyText(maxNumResearchLevels == 1, u"m_MaxNumResearchLevels == 1");
            VerifyText(prerequisites.prerequisites.Size() == 0, u"m_Prerequisites.Size() == 0");
        }
        else
        {
            VerifyText(tier == researchWindowLocation.pos.x, u"m_Tier == researchWindowLocation.pos.m_X");
        }
        VerifyText(boolModifierTables.Size() <= ResearchBoolModifierType::EnumSize,
                   u"boolModifierTables.Size() <= ResearchBoolModifierType::EnumSize");
        // A link read from an unknown name is -1; the player's research sums
        // index by the link, so such a table is reported here and skipped there.
        for (const ResearchBoolModifierTable& table : boolModifierTables)
        {
            VerifyText(table.HasValidLink(), u"boolModifierTable.HasValidLink()");
        }
        for (const ResearchFloatModifierTable& table : floatModifierTables)
        {
            VerifyText(table.HasValidLink(), u"floatModifierTable.HasValidLink()");
        }
    }
}
