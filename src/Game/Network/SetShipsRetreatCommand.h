#pragma once
// Sends the listed units of the sender home: squads dock with their owner;
// ships that can jump retreat to the nearest safe planet (one already
// retreating keeps its order) and leave fleets whose leader was not listed.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class SetShipsRetreatCommand final : public EntityListCommand
    {
    public:
        SetShipsRetreatCommand() : EntityListCommand(CommandID::SetShipsRetreat, u"MoverIDCount", u"MoverID") {}

        void Execute(Galaxy* galaxy) override;
    };
}
