#pragma once
// The listed fleet members all take the opposite of the first member's
// auto-join switch. PreExecute (the sending machine) flips the switch the
// interface shows, Execute the committed one, so two quick presses show on
// then off and end where they started; UndoPreExecute takes one pending
// switch back per member.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class ToggleAutoJoinFleetCommand final : public EntityListCommand
    {
    public:
        ToggleAutoJoinFleetCommand() : EntityListCommand(CommandID::ToggleAutoJoinFleet, u"entityIDCount", u"entityID") {}

        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;
    };
}
