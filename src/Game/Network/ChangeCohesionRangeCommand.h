#pragma once
// The fleets of the listed members take the cohesion range after the first
// fleet's (None, Near, Far, then None again), whatever their own ranges
// were. A fleet is entered once per listed member, so it may be set several
// times to the same value; the action grid is rebuilt after each.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class ChangeCohesionRangeCommand final : public EntityListCommand
    {
    public:
        ChangeCohesionRangeCommand() : EntityListCommand(CommandID::ChangeCohesionRange, u"entityIDCount", u"entityID") {}

        // Neutral until the fleets keep pending cohesion ranges (G5): no
        // provisional effect, the new range shows at the command's tick.
        void Execute(Galaxy* galaxy) override;
    };
}
