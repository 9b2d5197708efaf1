#pragma once
// The listed fleet members all take the opposite of the first member's
// auto-join switch.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class ToggleAutoJoinFleetCommand final : public EntityListCommand
    {
    public:
        ToggleAutoJoinFleetCommand() : EntityListCommand(CommandID::ToggleAutoJoinFleet, u"entityIDCount", u"entityID") {}

        // Neutral until the fleet members keep a pending auto-join switch
        // (G2): no provisional effect, the switch shows at the command's tick.
        void Execute(Galaxy* galaxy) override;
    };
}
