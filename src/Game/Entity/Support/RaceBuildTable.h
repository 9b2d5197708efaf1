#pragma once
// What a player's race builds for an action that places something: the
// star base named by a "CreateStarBase" action when the race lists it among
// its star bases (the action builds nothing else), the mine type of a mine
// action (no race lists mines). Empty for a player without a race, an
// unlisted star base and every other action.

#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    struct BuffInstantAction;
    class IPlayer;

    class RaceBuildTable
    {
    public:
        static EntityDefName GetDefNameForAction(const IPlayer* player, const BuffInstantAction& action);
    };
}
