#pragma once
// The listed ships of the sender leave their fleets (a fleet left empty goes).

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class DisbandFleetCommand final : public EntityListCommand
    {
    public:
        DisbandFleetCommand() : EntityListCommand(CommandID::DisbandFleet, u"ShipIDCount", u"ShipID") {}

        void Execute(Galaxy* galaxy) override;
    };
}
