#include "Game/HUD/HotKeyGroups.h"

namespace Kvar
{
    namespace
    {
        constinit HotKeyGroups* s_pInstalled = nullptr;
    }

    HotKeyGroups* HotKeyGroups::Get() { return s_pInstalled; }

    HotKeyGroups* HotKeyGroups::Install(HotKeyGroups* groups)
    {
        HotKeyGroups* previous = s_pInstalled;
        s_pInstalled = groups;
        return previous;
    }
}
