#pragma once
// Launches or docks squads of the sender: every squad of one squad type of
// each listed carrier, or a listed squad itself. A launch leaves squads that
// are not docked alone; a dock is pushed to every squad treated. A squad type
// the carrier does not have skips the carrier.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class LaunchOrDockSquadCommand final : public Command
    {
    public:
        LaunchOrDockSquadCommand() : Command(CommandID::LaunchOrDockSquad) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        EntityIDList entityIDs;
        int squadTypeIndex = 0;
        bool isLaunch = false;
        bool stopAllOrders = false;

    private:
        template <class IO>
        void Transfer(IO& io);
        void Treat(Entity& squad, int mode) const;
    };
}
