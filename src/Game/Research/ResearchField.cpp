/*
 * Answers two questions about a research tab: which lab module roles serve it, and which text key
 * titles it for a given player's race. The roles are fixed in code, while the titles come from the
 * race's definition, reached through the running game's player system.
 */
#include "Game/Research/ResearchField.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    ResearchLabModuleRoles ResearchField::GetLabModuleRoles(int e)
    {
        ResearchLabModuleRoles roles;
        switch (e)
        {
        // Combat and Defense share one role, NonCombat and Diplomacy the other. Fleet takes both,
        // which fills the list's capacity of 2, so a third role would need a larger
        // ResearchLabModuleRoles.
        case Combat:
        case Defense: roles.Add(PlanetModuleRoleType::RESEARCHCOMBAT); break;
        case NonCombat:
        case Diplomacy: roles.Add(PlanetModuleRoleType::RESEARCHNONCOMBAT); break;
        case Fleet:
            roles.Add(PlanetModuleRoleType::RESEARCHCOMBAT);
            roles.Add(PlanetModuleRoleType::RESEARCHNONCOMBAT);
            break;
        // An empty list is the regular answer here; an unknown value also gets an empty list, but
        // is reported.
        case Artifact:
        case PactBonus: break;
        default: Verify(false); break;
        }
        return roles;
    }

    const char16_t* ResearchField::GetTitleStringID(int playerIndex, int e)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        // A missing player system becomes a null entity, so the one check below covers both cases.
        const Entity* entity = players != nullptr ? players->GetAnyPlayer(playerIndex) : nullptr;
        if (!VerifyText(entity != nullptr, u"g_Game.GetPlayerSystem().GetAnyPlayer(playerIndex) != NULL"))
        {
            return nullptr;
        }
        const IPlayer* player = entity->GetIPlayerPtr();
        if (!VerifyText(player != nullptr, u"player != NULL"))
        {
            return nullptr;
        }
        // The player's GetPlayerDef goes first; GetDefinition is the fallback when that is null.
        const IPlayerDef* race = player->GetPlayerDef() != nullptr ? player->GetPlayerDef() : player->GetDefinition();
        // A race lists as many titles as its file holds; a field past them has none.
        if (!VerifyText(race != nullptr && e >= 0 && e < race->researchFieldTitles.Size(),
                        u"field < researchFieldTitles.Size()"))
        {
            return nullptr;
        }
        // The enum value is the index itself, so the order of KVAR_RESEARCH_FIELD has to match the
        // order of the titles in the race's data.
        return race->researchFieldTitles[e].Get();
    }
}
