/*
 * Chooses the definition name an action may place for a player, with an empty name as the answer
 * for nothing. A star base must pass a search of the race's list, while a mine needs only a
 * player.
 */
#include "Game/Entity/Support/RaceBuildTable.h"

#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    EntityDefName RaceBuildTable::GetDefNameForAction(const IPlayer* player, const BuffInstantAction& action)
    {
        switch (action.buffInstantActionType)
        {
        case BuffInstantActionType::CreateStarBase:
        {
            const IPlayerDef* race = player != nullptr ? player->GetDefinition() : nullptr;
            // GetPlayerDef is asked only when GetDefinition gives nothing. A null player leaves
            // race null and ends at the empty name.
            if (race == nullptr && player != nullptr)
            {
                race = player->GetPlayerDef();
            }
            const EntityDefNameDynamicVector* starBases = race != nullptr ? &race->entities.starBaseInfo.names : nullptr;
            // The IsValid test comes first, so an invalid name is never looked up.
            if (starBases != nullptr && action.entityTypeToCreate.IsValid() &&
                starBases->Find(action.entityTypeToCreate) != starBases->End())
            {
                return action.entityTypeToCreate;
            }
            return EntityDefName();
        }
        case BuffInstantActionType::CreateSpaceMine:
        case BuffInstantActionType::ConvertSquadMembersToMines:
            return player != nullptr ? action.entityTypeToCreate : EntityDefName();
        default:
            return EntityDefName();
        }
    }
}
