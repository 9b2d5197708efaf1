#pragma once
// Switches the group hyperspace short-cut of the sender's listed formation
// members on or off: a member with it on jumps with its formation rather
// than alone. The action grid is rebuilt after each member set. No
// provisional effect: the switch shows at the command's tick.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class SetGroupHyperspaceStateCommand final : public EntityListCommand
    {
    public:
        SetGroupHyperspaceStateCommand() : EntityListCommand(CommandID::SetGroupHyperspaceState, u"entityCount", u"entity") {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        bool isEnabled = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
