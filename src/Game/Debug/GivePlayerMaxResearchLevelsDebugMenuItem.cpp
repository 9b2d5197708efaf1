/*
 * Walks a player's research subjects, sets each to its definition's top level, then has the
 * player's modifiers worked out and posts a chat line. The direction matters only to artifacts:
 * with false the levels still go up.
 */
#include "Game/Debug/GivePlayerMaxResearchLevelsDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void GivePlayerMaxResearchLevelsDebugMenuItem::ExecuteOnPlayer(bool forward, IPlayer& player)
    {
        for (Entity* entity : player.GetResearchSubjects())
        {
            IResearchSubject* subject = entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr;
            const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
            if (def == nullptr || def->researchField == ResearchField::PactBonus)
            {
                continue;
            }
            subject->SetResearchedLevel(def->maxNumResearchLevels);
            if (def->researchField == ResearchField::Artifact)
            {
                // The level is set outright, but this count moves with every run, so repeating the
                // command changes it again.
                subject->ChangeArtifactOwnershipCount(forward);
            }
        }
        // Done once after the loop, when all levels are in place, for both values of the flag.
        player.RecalculateModifiers(true);
        player.RecalculateModifiers(false);
        FixedString<256> text;
        String::Format(text, u"%s now has all research.", player.GetName().Get());
        DebugMenuGame::PostChatMessage(text.Get());
    }
}
