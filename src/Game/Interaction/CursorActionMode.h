#pragma once
// The pending targeted action: the next click in the galaxy view completes
// it (the user-interface hub resolves the click and calls the targeted
// handlers of the user actions). The value lives in CursorActionRecord.

namespace Kvar
{
    namespace CursorActionMode
    {
        enum Enum
        {
            None = 0,
            Attack = 1,
            Move = 2,
            UseAbility = 3,
            PlaceModule = 4,
            SetRallyPoint = 5,
            Ping = 6,
            PingAllyAttack = 7,
            PingAllyDefend = 8,
            EnumSize = 9,
        };
    }
}
