#include "Game/HUD/MainViewOverlaySettings.h"

namespace Kvar
{
    namespace
    {
        constinit const MainViewOverlaySystemDef* s_pSettings = nullptr;
    }

    const MainViewOverlaySystemDef& MainViewOverlaySystemDef::Get()
    {
        // Built at the first ask, so a run that never draws builds nothing.
        static const MainViewOverlaySystemDef s_Empty;
        return s_pSettings != nullptr ? *s_pSettings : s_Empty;
    }

    const MainViewOverlaySystemDef* MainViewOverlaySystemDef::Install(const MainViewOverlaySystemDef* settings)
    {
        const MainViewOverlaySystemDef* previous = s_pSettings;
        s_pSettings = settings;
        return previous;
    }
}
