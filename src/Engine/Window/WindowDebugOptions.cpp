/*
 * Keeps the installed debug switches, falling back to a constant neutral object so that Get can
 * return a reference without a null case.
 */
#include "Engine/Window/WindowDebugOptions.h"

namespace Kvar
{
    namespace
    {
        constinit const WindowDebugOptions s_Neutral;
        constinit const WindowDebugOptions* s_pInstalled = nullptr;
    }

    const WindowDebugOptions& WindowDebugOptions::Get()
    {
        return s_pInstalled != nullptr ? *s_pInstalled : s_Neutral;
    }

    const WindowDebugOptions* WindowDebugOptions::Install(const WindowDebugOptions* options)
    {
        // Handing this back to Install later restores it.
        const WindowDebugOptions* previous = s_pInstalled;
        s_pInstalled = options;
        return previous;
    }
}
