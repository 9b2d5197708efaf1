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

    bool CommandAuthority::HasPlayerSender(const Command& command)
    {
        const int sender = command.GetSenderPlayerIndex();
        return sender >= 0 && sender <= MAX_SENDER_INDEX;
    }

    bool CommandAuthority::IsSender(const Command& command, int actingPlayerIndex)
    {
        return HasPlayerSender(command) && actingPlayerIndex == command.GetSenderPlayerIndex();
    }

    bool CommandAuthority::IsOwnedBySender(const Command& command, const Entity* entity)
    {
        return entity != nullptr && HasPlayerSender(command) &&
               IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == command.GetSenderPlayerIndex();
    }

    bool CommandAuthority::MayUseShipBuilder(const Command& command, const Entity* entity)
    {
        if (entity != nullptr && HasPlayerSender(command) && entity->GetIShipBuilderPtr() != nullptr)
        {
            return true;
        }
        return IsOwnedBySender(command, entity);
    }

    bool CommandAuthority::MayUseAbilitiesOf(const Command& command, const Entity* entity)
    {
        if (entity != nullptr && HasPlayerSender(command) && entity->GetIOrbitBodyPtr() != nullptr)
        {
            return true;
        }
        return IsOwnedBySender(command, entity);
    }
}
