#pragma once
// Whether the game state being written may hold what is local to this
// machine (the empire window's expanded nodes, the game event throttle
// times). True except while the synchronisation check writes the state that
// machines compare into its error report.

namespace Kvar
{
    extern bool g_IsWritingLocalState;
}
