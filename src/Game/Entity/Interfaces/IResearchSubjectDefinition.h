#pragma once
// A research subject: where it sits on the research screen, its field and
// tier, what it costs and how long each level takes, how many levels it has,
// and the modifiers each level grants. The keys sit at the level of the
// research subject record, after its HUD part.
//
// Reading says in words (ArchiveValueReport), right after the value, what a
// subject must not be (the values stay as read): a tier past the last, an
// artifact or pact bonus subject with more than one level or with
// prerequisites, a tier that is not the screen column, more bool tables than
// there are bool modifier types, and tables whose link names nothing (those
// are never applied).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/StringBuffer.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchField.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    class Entity;

    class IResearchSubjectDefinition : public Archivable
    {
    public:
        static constexpr int MAX_NUM_RESEARCH_TIERS = 8;

        // The subject's place on its field's page: a block, and the tier
        // column and row within it.
        class ResearchWindowLocation : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            // "B<block>-[<x>,<y>]".
            void ToString(StringBuffer destination) const;

            int block = 0;
            Point pos{};
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> nameStringID;
        FixedString<256> descriptionStringID;
        ResearchWindowLocation researchWindowLocation;
        ResearchField::Enum researchField = ResearchField::Invalid;
        ResearchPrerequisites prerequisites;
        int minimumArtifactLevel = -1;
        float baseUpgradeTime = -1.0f;
        float perLevelUpgradeTime = -1.0f;
        Price baseCost;
        Price perLevelCostIncrease;
        int tier = -1;
        bool onlyWorksIfTierLabsExist = false;
        // Files always hold it.
        int maxNumResearchLevels = 0;
        float priority = 0.0f;
        DynamicVector<ResearchFloatModifierTable, 1> floatModifierTables;
        DynamicVector<ResearchBoolModifierTable, 1> boolModifierTables;
        BrushRef artifactPicture;

        // Not in the file: set once every definition is loaded (the first
        // non-ability entity that needs the subject, else the last ability)
        // and shown by the research screen. A reference entity, not owned.
        Entity* unlockedEntity = nullptr;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
