#pragma once
// Starts the scuttle countdown of a unit of the sender, or stops a running
// one. It serves every unit that can be scuttled, whatever its kind.

#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class ToggleScuttleCapitalShipCommand final : public Command
    {
    public:
        ToggleScuttleCapitalShipCommand() : Command(CommandID::ToggleScuttleCapitalShip) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int entityID = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
