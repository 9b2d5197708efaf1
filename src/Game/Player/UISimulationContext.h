#pragma once
// Which state a question is asked of: the synchronised simulation's, or what
// the local user interface shows, which adds the local player's changes
// that are sent but not yet executed.

namespace Kvar
{
    namespace UISimulationContext
    {
        enum Enum
        {
            Simulation,
            UserInterface,
        };
    }
}
