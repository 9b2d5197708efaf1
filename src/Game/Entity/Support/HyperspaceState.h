#pragma once
// Where an entity stands with its hyperspace drive. None and Charging are
// outside the locked states: the ship is still in its gravity well and its
// move queue may change. From Hyperspace on the ship is on its way and the
// queue keeps its jump segment until the drive is back at None.

namespace Kvar
{
    struct HyperspaceState
    {
        enum Enum
        {
            None = 0,
            Charging = 1,
            Hyperspace = 2,
            WormholeBegun = 3,
            Wormhole = 4,
        };

        static constexpr bool IsLocked(Enum state) { return state >= Hyperspace; }
    };
}
