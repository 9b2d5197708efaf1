/*
 * Chains null checks so that a missing entity, owner or player part comes out as a null result;
 * only the galaxy lookup has a fallback.
 */
#include "Game/Entity/EntityLookups.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    Galaxy* GalaxyOf(const Entity* entity)
    {
        Galaxy* galaxy = entity != nullptr ? entity->GetGalaxy() : nullptr;
        // Covers both a null entity and one whose own galaxy is null.
        return galaxy != nullptr ? galaxy : Galaxy::GetRunningGalaxy();
    }

    IPlayer* PlayerOf(Entity* playerEntity) { return playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr; }

    const IPlayer* PlayerOf(const Entity* playerEntity)
    {
        return playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
    }

    IPlayer* OwnerPlayerOf(const Entity* entity) { return PlayerOf(IPlayerOwned::GetEntityPlayerOwner(entity)); }
}
