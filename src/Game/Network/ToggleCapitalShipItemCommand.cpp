/*
 * Carries a ship ID and an item code, and flips the matching switch on the ship when the command
 * executes. Nothing is shown ahead of that tick, as there is no PreExecute here.
 */
#include "Game/Network/ToggleCapitalShipItemCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"

namespace Kvar
{
    template <class IO>
    void ToggleCapitalShipItemCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"ShipID", shipID);
        IntAsUnsigned(io, u"Item", item);
    }

    void ToggleCapitalShipItemCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ToggleCapitalShipItemCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ToggleCapitalShipItemCommand::Execute(Galaxy* galaxy)
    {
        Entity* ship = galaxy != nullptr ? galaxy->GetEntityByID(shipID) : nullptr;
        // Ownership is checked first because the second test calls through ship without a null
        // check of its own.
        if (!CommandAuthority::IsOwnedBySender(*this, ship) ||
            !IsActionable(ship->GetICapitalShipPtr() != nullptr, u"pShip->GetICapitalShipPtr() != 0"))
        {
            return;
        }
        if (!IsActionable(item == AUTO_SPEND_ABILITY_POINTS, u"item == AUTO_SPEND_ABILITY_POINTS"))
        {
            return;
        }
        ICapitalShip& capitalShip = *ship->GetICapitalShipPtr();
        // The new value comes from the ship's state at execution, not from the command, so two
        // such commands in a row leave the switch where it was.
        capitalShip.SetAutoSpendAbilityPoints(!capitalShip.IsAutoSpendAbilityPointsEnabled(), GetSenderPlayerIndex());
    }
}
