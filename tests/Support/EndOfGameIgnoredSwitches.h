#pragma once
// The debug switches of a real galaxy whose scene is not about the
// end-of-game rules: players that hold no planet would otherwise be defeated
// at the first tick.
//
//     EndOfGameIgnoredSwitches switches;   // made before the galaxy
//     TestGalaxy galaxy;
//     galaxy.SetDebugSwitches(&switches);

#include "Game/Debug/GalaxyDebugSwitches.h"

namespace Kvar::Test
{
    class EndOfGameIgnoredSwitches final : public GalaxyDebugSwitches
    {
    public:
        bool AreWinLostConditionsIgnored() const override { return true; }
    };
}
