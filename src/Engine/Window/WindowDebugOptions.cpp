#include "Engine/Window/WindowDebugOptions.h"

namespace Kvar
{
    namespace
    {
        // Neutral until V1: the debug tools set none, so every option is off.
        constinit WindowDebugOptions g_WindowDebugOptions;
    }

    WindowDebugOptions& WindowDebugOptions::Get()
    {
        return g_WindowDebugOptions;
    }
}
