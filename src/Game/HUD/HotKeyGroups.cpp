/*
 * Keeps one installed group set in a static pointer; Install returns the previous one so callers
 * can restore it.
 */
#include "Game/HUD/HotKeyGroups.h"

namespace Kvar
{
    namespace
    {
        constinit HotKeyGroups* s_pInstalledGroups = nullptr;
    }

    HotKeyGroups* HotKeyGroups::Get() { return s_pInstalledGroups; }

    HotKeyGroups* HotKeyGroups::Install(HotKeyGroups* groups)
    {
        HotKeyGroups* previous = s_pInstalledGroups;
        s_pInstalledGroups = groups;
        return previous;
    }
}
