/*
 * A player entity is judged by its own index alone, and ownership is asked only of entities
 * without a player interface; in both cases -1 means no side.
 */
#include "Game/Player/HasPlayerSide.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    bool HasPlayerSide(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return false;
        }
        if (const IPlayer* player = entity->GetIPlayerPtr())
        {
            return player->GetPlayerIndex() != -1;
        }
        const IPlayerOwned* owned = entity->GetIPlayerOwnedPtr();
        return owned != nullptr && owned->GetPlayerIndex() != -1;
    }
}
