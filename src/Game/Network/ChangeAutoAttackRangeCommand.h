#pragma once
// The listed attackers take the auto-attack range after the first
// attacker's (None, LocalArea, GravityWell, then None again); each passes
// it on to its fleet members. PreExecute (the sending machine) steps from the
// range the interface shows, Execute from the committed one, so two quick
// presses show two steps at once and apply the same two at their ticks. The
// attacker's setter takes the oldest pending range back itself when it
// applies the new one, so UndoPreExecute has nothing left to do.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class ChangeAutoAttackRangeCommand final : public EntityListCommand
    {
    public:
        ChangeAutoAttackRangeCommand()
            : EntityListCommand(CommandID::ChangeAutoAttackRange, u"entityIDCount", u"entityID")
        {
        }

        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
    };
}
