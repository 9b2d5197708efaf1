#include "Game/HUD/MainViewOverlaySystemDef.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        constinit const MainViewOverlaySystemDef* s_pInstalled = nullptr;
    }

    const MainViewOverlaySystemDef& MainViewOverlaySystemDef::Get()
    {
        if (s_pInstalled != nullptr)
        {
            return *s_pInstalled;
        }
        // Built at the first request, never at start-up.
        static const MainViewOverlaySystemDef neutral;
        return neutral;
    }

    const MainViewOverlaySystemDef* MainViewOverlaySystemDef::Install(const MainViewOverlaySystemDef* settings)
    {
        return std::exchange(s_pInstalled, settings);
    }
}
