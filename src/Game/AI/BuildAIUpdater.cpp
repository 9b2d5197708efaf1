/*
 * Gives the build updaters their shared view of the owning player: its race, the research a wanted
 * entity still lacks and whether that research is within reach. The checks start from GetPlayer,
 * so an owner that is missing or is no player ends in null or false.
 */
#include "Game/AI/BuildAIUpdater.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    IPlayer* BuildAIUpdater::GetPlayer() const { return m_pOwner != nullptr ? m_pOwner->GetIPlayerPtr() : nullptr; }

    const IPlayerDef* BuildAIUpdater::GetRace() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return nullptr;
        }
        // The player's own definition wins; the player def stands in while there is none.
        return player->GetDefinition() != nullptr ? player->GetDefinition() : player->GetPlayerDef();
    }

    Entity* BuildAIUpdater::GetMissingResearch(const ResearchPrerequisites* prerequisites) const
    {
        const IPlayer* player = GetPlayer();
        Entity* missing = nullptr;
        if (player != nullptr && prerequisites != nullptr)
        {
            player->GetPrerequisiteSubject(*prerequisites, &missing);
        }
        return missing;
    }

    bool BuildAIUpdater::IsResearchReachable(const ResearchPrerequisites* prerequisites) const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return false;
        }
        const Entity* missing = GetMissingResearch(prerequisites);
        const IResearchSubject* subject = missing != nullptr ? missing->GetIResearchSubjectPtr() : nullptr;
        if (subject == nullptr)
        {
            // Nothing is missing, or what is missing is no research subject, so no tier can stand
            // in the way.
            return true;
        }
        const IResearchSubjectDefinition* def = subject->GetResearchSubjectDef();
        // The field is range-checked before it is used to ask for a tier.
        if (def != nullptr && def->researchField >= 0 && def->researchField < ResearchField::EnumSize &&
            def->tier <= player->GetFutureTier(def->researchField))
        {
            return true;
        }
        return subject->GetCurrentLevel() >= 1;
    }
}
