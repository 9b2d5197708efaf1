/*
 * Holds the one shared instance whose message calls do nothing.
 */
#include "Game/HUD/HudChatLines.h"

namespace Kvar
{
    HudChatLines& HudChatLines::GetNeutral()
    {
        static constinit HudChatLines s_Neutral;
        return s_Neutral;
    }
}
