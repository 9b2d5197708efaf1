#pragma once
// "Give Credits": 1000 credits to each player in the game (with false too),
// booked as gained from the debug tools.

#include "Game/Debug/AllPlayersDebugMenuItem.h"

namespace Kvar
{
    class GivePlayerCreditsDebugMenuItem final : public AllPlayersDebugMenuItem
    {
    public:
        GivePlayerCreditsDebugMenuItem()
            : AllPlayersDebugMenuItem(u"Give Credits")
        {
        }

        void ExecuteOnPlayer(bool forward, IPlayer& player) override;
    };
}
