/*
 * Hands every caller the same shared instance, whose answers do nothing.
 */
#include "Game/Window/Screens/OrvixLobbyScreens.h"

namespace Kvar
{
    OrvixLobbyScreens& OrvixLobbyScreens::GetNeutral()
    {
        static constinit OrvixLobbyScreens s_Neutral;
        return s_Neutral;
    }
}
