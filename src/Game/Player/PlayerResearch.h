#pragma once
// The part of a player that holds its research, as far as the entity
// interfaces call it before the players exist: the summed float modifiers,
// the prerequisite test and the recount of the research fields' tiers. Here
// nothing is researched: every sum is 0 and only an empty list of
// prerequisites is met. The players complete this class.

#include "Game/Research/ResearchFloatModifierType.h"

#include <cstdint>

namespace Kvar
{
    class EntityDefName;
    class ResearchPrerequisites;

    class PlayerResearch
    {
    public:
        virtual ~PlayerResearch() = default;

        // The summed research modifier, 0 without research.
        virtual float GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const;
        // Every (subject, level) pair is researched; countQueued lets levels
        // still being researched count; showMessage tells the player of the
        // first that is not.
        virtual bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool countQueued,
                                         bool showMessage) const;
        // The research level the player has of the subject; -1 when the
        // player has no such subject.
        virtual int GetResearchSubjectLevel(const EntityDefName&) const { return -1; }
        // After the player's planet modules changed.
        virtual void UpdateFieldTiers() {}

        // The steps of every game second, in the player system's order.
        virtual void UpdateResearch(float) {}
        virtual void ApplyConstantExperienceGain(float) {}
        virtual void UpdateRebellion() {}
        // At shut-down: the references to research subjects go.
        virtual void ReleaseReferences() {}
        uint32_t GetCheckSum() const { return 0; }
    };
}
