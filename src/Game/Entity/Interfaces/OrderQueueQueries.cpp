/*
 * Answers three read-only questions about an entity's order queue, and an entity without a queue
 * gets an answer too: not shown, not exploring, or order type -1. The display test compares the
 * owner with the local player by index first and fetches player entities only when the two differ.
 */
#include "Game/Entity/Interfaces/OrderQueueQueries.h"

#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    bool IsOrderQueueShownToLocalPlayer(const Entity& entity)
    {
        const Galaxy* galaxy = entity.GetGalaxy();
        if (galaxy == nullptr || entity.GetIOrderPtr() == nullptr)
        {
            return false;
        }
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        const int localIndex = galaxy->GetGame().GetLocalPlayerIndex();
        if (ownerIndex == localIndex)
        {
            return true;
        }
        // Reached only for another owner's entity. If either index yields no player the answer is
        // false, and vision granted in one direction alone is not enough.
        const Entity* owner = galaxy->GetPlayer(ownerIndex);
        const Entity* local = galaxy->GetPlayer(localIndex);
        const IPlayer* ownerPlayer = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        const IPlayer* localPlayer = local != nullptr ? local->GetIPlayerPtr() : nullptr;
        return ownerPlayer != nullptr && localPlayer != nullptr && ownerPlayer->HasExternalVisionWith(localIndex) &&
               localPlayer->HasExternalVisionWith(ownerIndex);
    }

    bool IsEntityExploring(const Entity& entity)
    {
        const IOrder* order = entity.GetIOrderPtr();
        return order != nullptr && order->GetCurrentOrder() == Order::EXPLORE;
    }

    int GetEntityCurrentOrderType(const Entity& entity)
    {
        const IOrder* order = entity.GetIOrderPtr();
        return order != nullptr ? int(order->GetCurrentOrder()) : -1;
    }
}
