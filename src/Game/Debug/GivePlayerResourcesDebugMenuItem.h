#pragma once
// "Give Resources": 1000 metal and 1000 crystal to each player in the game
// (with false too), booked as gained from the debug tools.

#include "Game/Debug/AllPlayersDebugMenuItem.h"

namespace Kvar
{
    class GivePlayerResourcesDebugMenuItem final : public AllPlayersDebugMenuItem
    {
    public:
        GivePlayerResourcesDebugMenuItem()
            : AllPlayersDebugMenuItem(u"Give Resources")
        {
        }

        void ExecuteOnPlayer(bool forward, IPlayer& player) override;
    };
}
