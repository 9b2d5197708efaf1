#pragma once
// Cancels the sender's most recently queued frigate of the type at a builder, with its refund.
// See ShipRequestCommand.h for the checks and the provisional effect.

#include "Game/Network/ShipRequestCommand.h"

namespace Kvar
{
    class RemoveFrigateRequestCommand final : public ShipRequestCommand
    {
    public:
        RemoveFrigateRequestCommand() : ShipRequestCommand(CommandID::RemoveFrigateRequest, u"frigateType", false, false) {}
    };
}
