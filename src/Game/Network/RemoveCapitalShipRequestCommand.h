#pragma once
// Cancels the sender's most recently queued capital ship of the type at a builder, with its refund (none for the free first one).
// See ShipRequestCommand.h for the checks and the provisional effect.

#include "Game/Network/ShipRequestCommand.h"

namespace Kvar
{
    class RemoveCapitalShipRequestCommand final : public ShipRequestCommand
    {
    public:
        RemoveCapitalShipRequestCommand() : ShipRequestCommand(CommandID::RemoveCapitalShipRequest, u"capitalShipType", true, false) {}
    };
}
