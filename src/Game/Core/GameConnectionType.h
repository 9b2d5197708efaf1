#pragma once
// How this machine takes part in the game being set up: 0, 1, 3 and 4 host
// it, 2 and 5 join one; 0 to 2 belong to the local-network screens, 3 to 5
// to the lobby service's.

namespace Kvar
{
    enum class GameConnectionType
    {
        None = -1,
        LANHostNewGame = 0,
        LANHostSavedGame = 1,
        LANJoin = 2,
        OrvixHostNewGame = 3,
        OrvixHostSavedGame = 4,
        OrvixJoin = 5,
    };
}
