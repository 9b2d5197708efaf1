#include "Game/Player/PlayerResearch.h"

#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    float PlayerResearch::GetResearchFloatModifier(ResearchFloatModifierType::Enum) const { return 0.0f; }

    bool PlayerResearch::ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool, bool) const
    {
        return prerequisites.prerequisites.Size() == 0;
    }
}
