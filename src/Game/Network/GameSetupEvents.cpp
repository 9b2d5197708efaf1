/*
 * Supplies one shared instance whose handlers do nothing.
 */
#include "Game/Network/GameSetupEvents.h"

namespace Kvar
{
    GameSetupEvents& GameSetupEvents::GetNeutral()
    {
        // Constant-initialized, so even other static initializers may call this.
        static constinit GameSetupEvents s_Neutral;
        return s_Neutral;
    }
}
