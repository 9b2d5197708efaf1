#pragma once
// What the setup screens may show and change in one slot, for one machine:
// thirteen flags, the statuses the slot may be switched to and the colours
// it may take. The host applies a slot request only within the rules of the
// machine that sent it.

#include "Engine/DataStructures/FixedVector.h"

namespace Kvar
{
    struct PlayerSlotEditRules
    {
        bool usable = false;
        bool showsPlayer = false;
        bool mayChangeRace = false;
        bool mayChangeStatus = false;
        bool mayToggleReady = false;
        bool isHuman = false;
        bool mayChangeTeam = false;
        bool mayChangeColorAndTheme = false;
        bool showsDifficulty = false;
        bool mayChangeDifficulty = false;
        bool showsStyle = false;
        bool mayChangeStyle = false;
        bool showsLobbyInfo = false;
        FixedVector<int, 5> statuses;
        FixedVector<int, 10> colors;

        bool AllowsStatus(int status) const
        {
            for (int allowed : statuses)
            {
                if (allowed == status)
                {
                    return true;
                }
            }
            return false;
        }
    };
}
