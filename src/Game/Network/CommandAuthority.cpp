/*
 * Decides whether a player may act through an entity, from the entity's owner and the interfaces
 * it offers. The entity tests for a command only read its sender's index and pass it to the player
 * forms, so both give the same answer. Each path includes the index range test, so a sender of -1
 * is turned down everywhere.
 */
#include "Game/Network/CommandAuthority.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Network/Command.h"

namespace Kvar
{
    namespace
    {
        // A player index as a 4-bit header field can carry it.
        constexpr int MAX_SENDER_INDEX = 15;
    }

    bool CommandAuthority::IsPlayerIndex(int playerIndex)
    {
        return playerIndex >= 0 && playerIndex <= MAX_SENDER_INDEX;
    }

    bool CommandAuthority::HasPlayerSender(const Command& command)
    {
        return IsPlayerIndex(command.GetSenderPlayerIndex());
    }

    bool CommandAuthority::IsSender(const Command& command, int actingPlayerIndex)
    {
        // The range test matters here: without it a sender of -1 would equal an acting index of -1
        // and pass.
        return HasPlayerSender(command) && actingPlayerIndex == command.GetSenderPlayerIndex();
    }

    bool CommandAuthority::IsOwnedBySender(const Command& command, const Entity* entity)
    {
        return IsOwnedByPlayer(command.GetSenderPlayerIndex(), entity);
    }

    bool CommandAuthority::MayUseShipBuilder(const Command& command, const Entity* entity)
    {
        return MayPlayerUseShipBuilder(command.GetSenderPlayerIndex(), entity);
    }

    bool CommandAuthority::MayUseAbilitiesOf(const Command& command, const Entity* entity)
    {
        return MayPlayerUseAbilitiesOf(command.GetSenderPlayerIndex(), entity);
    }

    bool CommandAuthority::IsOwnedByPlayer(int playerIndex, const Entity* entity)
    {
        // Null is ruled out before the owner is looked up.
        return entity != nullptr && IsPlayerIndex(playerIndex) &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == playerIndex;
    }

    bool CommandAuthority::MayPlayerUseShipBuilder(int playerIndex, const Entity* entity)
    {
        // Failing this test is not yet a refusal: an entity without a ship builder can still pass
        // by ownership below.
        if (entity != nullptr && IsPlayerIndex(playerIndex) && entity->GetIShipBuilderPtr() != nullptr)
        {
            return true;
        }
        return IsOwnedByPlayer(playerIndex, entity);
    }

    bool CommandAuthority::MayPlayerUseAbilitiesOf(int playerIndex, const Entity* entity)
    {
        if (entity != nullptr && IsPlayerIndex(playerIndex) && entity->GetIOrbitBodyPtr() != nullptr)
        {
            return true;
        }
        return IsOwnedByPlayer(playerIndex, entity);
    }
}
