#pragma once
// Queues a capital ship of the type at a builder for the sender.
// See ShipRequestCommand.h for the checks and the provisional effect.

#include "Game/Network/ShipRequestCommand.h"

namespace Kvar
{
    class AddCapitalShipRequestCommand final : public ShipRequestCommand
    {
    public:
        AddCapitalShipRequestCommand() : ShipRequestCommand(CommandID::AddCapitalShipRequest, u"capitalShipType", true, true) {}
    };
}
