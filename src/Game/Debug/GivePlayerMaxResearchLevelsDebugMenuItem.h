#pragma once
// "Give All Research": every subject of each player in the game (pact
// bonuses aside) at its last level; an artifact is owned once more (once
// fewer with false). The players' research modifiers are worked out again.

#include "Game/Debug/AllPlayersDebugMenuItem.h"

namespace Kvar
{
    class GivePlayerMaxResearchLevelsDebugMenuItem final : public AllPlayersDebugMenuItem
    {
    public:
        GivePlayerMaxResearchLevelsDebugMenuItem()
            : AllPlayersDebugMenuItem(u"Give All Research")
        {
        }

        void ExecuteOnPlayer(bool forward, IPlayer& player) override;
    };
}
