#pragma once
// Makes one new fleet of the listed ships of the sender, led by the named
// leader; a leader that died meanwhile, or is not the sender's fleet
// member, is replaced by the one the fleet rules choose among the members.
// With no member left no fleet is made.

#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class CreateFleetCommand final : public Command
    {
    public:
        CreateFleetCommand() : Command(CommandID::CreateFleet) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int leaderID = 0;
        EntityIDList shipIDs;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
