#pragma once
// The debug switch that lifts the fog of war ("Fog of War: OFF"): while it
// is set, the icons that only their owner's player may see (fleets) are
// drawn for everyone. A user action flips it; it starts on (fog of war in
// force) with every run.

namespace Kvar
{
    namespace FogOfWarSwitch
    {
        bool IsFogOfWarOff();
        void SetFogOfWarOff(bool off);
    }
}
