#pragma once
// Orders the sender's listed units to attack among the listed targets
// (anyone's). A bomber bombs the first listed planet it may bomb; every
// other attacker chooses its best target among all of them. A carrier
// without weapons does not attack itself: it stops and launches its docked
// squads, which attack in its place. Attackers picked out of a fleet leave
// it unless its leader is ordered too or is in the first target's well.

#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class SetCapitalShipsAttackTargetCommand final : public Command
    {
    public:
        SetCapitalShipsAttackTargetCommand() : Command(CommandID::SetCapitalShipsAttackTarget) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        EntityIDList attackerIDs;
        EntityIDList targetIDs;
        bool stopAllOrders = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
