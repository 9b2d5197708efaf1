#pragma once
// Queues a frigate of the type at a builder for the sender.
// See ShipRequestCommand.h for the checks and the provisional effect.

#include "Game/Network/ShipRequestCommand.h"

namespace Kvar
{
    class AddFrigateRequestCommand final : public ShipRequestCommand
    {
    public:
        AddFrigateRequestCommand() : ShipRequestCommand(CommandID::AddFrigateRequest, u"frigateType", false, true) {}
    };
}
