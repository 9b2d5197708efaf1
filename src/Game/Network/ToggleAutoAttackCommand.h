#pragma once
// The listed attackers all take the opposite of the first attacker's
// auto-attack switch, with the action grid rebuilt after each. PreExecute
// (the sending machine) flips the switch the interface shows, Execute the
// committed one, so two quick presses show on then off and end where they
// started. The attacker's setter takes the oldest pending switch back
// itself, so UndoPreExecute has nothing left to do.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class ToggleAutoAttackCommand final : public EntityListCommand
    {
    public:
        ToggleAutoAttackCommand() : EntityListCommand(CommandID::ToggleAutoAttack, u"entityIDCount", u"entityID") {}

        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
    };
}
