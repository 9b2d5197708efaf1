#pragma once
// Stops the listed units of the sender: their orders are cleared and they
// leave their formations.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class SetCapitalShipsStopCommand final : public EntityListCommand
    {
    public:
        SetCapitalShipsStopCommand() : EntityListCommand(CommandID::SetCapitalShipsStop, u"MoverIDCount", u"MoverID") {}

        void Execute(Galaxy* galaxy) override;
    };
}
