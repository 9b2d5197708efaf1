/*
 * Turns the numbers in a command's fields into entities and players, and answers NULL where the
 * galaxy is missing or a number is out of range. The player look-ups build on one range check, so
 * both accept the same slots. The two price functions work as a pair on the player's lists of
 * pending changes.
 */
#include "Game/Network/CommandLookups.h"

#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/Price.h"

namespace Kvar::CommandLookups
{
    namespace
    {
        constexpr int NORMAL_PLAYER_COUNT = 10;
        constexpr Resource::Enum PRICE_ORDER[] = {Resource::Metal, Resource::Credits, Resource::Crystal};
    }

    Entity* GetEntity(Galaxy* galaxy, int entityID)
    {
        return galaxy != nullptr && entityID >= 0 ? galaxy->GetEntityByID(entityID) : nullptr;
    }

    // The index is tested before the galaxy is asked, so 9 is the last one passed on and 10 or -1
    // answers NULL.
    Entity* GetNormalPlayerEntity(Galaxy* galaxy, int playerIndex)
    {
        if (galaxy == nullptr || playerIndex < 0 || playerIndex >= NORMAL_PLAYER_COUNT)
        {
            return nullptr;
        }
        return galaxy->GetPlayer(playerIndex);
    }

    IPlayer* GetNormalPlayer(Galaxy* galaxy, int playerIndex)
    {
        return PlayerOf(GetNormalPlayerEntity(galaxy, playerIndex));
    }

    int GetLocalPlayerIndex(const Galaxy* galaxy)
    {
        return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
    }

    void AddPendingPrice(IPlayer& player, const Price& change)
    {
        for (Resource::Enum resource : PRICE_ORDER)
        {
            if (UISimulationValue<float>* pending = player.GetPendingResourceChanges(resource))
            {
                pending->Add(change.GetAmount(resource));
            }
        }
    }

    // No amount is passed: the entry added first goes first, so prices must be taken back in the
    // order they were added.
    void RemoveOldestPendingPrice(IPlayer& player)
    {
        for (Resource::Enum resource : PRICE_ORDER)
        {
            if (UISimulationValue<float>* pending = player.GetPendingResourceChanges(resource))
            {
                pending->RemoveOldest();
            }
        }
    }
}
