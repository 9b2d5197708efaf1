/*
 * Keeps one constant-initialized object, which all callers of GetNeutral share.
 */
#include "Game/Debug/NetworkFakeLag.h"

namespace Kvar
{
    const NetworkFakeLag& NetworkFakeLag::GetNeutral()
    {
        static constinit const NetworkFakeLag s_Neutral;
        return s_Neutral;
    }
}
