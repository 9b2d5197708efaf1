#include "Engine/Window/WindowDebugOptions.h"

namespace Kvar
{
    namespace
    {
        // Neutral until the debug tools (V) set them: every option off.
        constinit WindowDebugOptions g_WindowDebugOptions;
    }

    WindowDebugOptions& WindowDebugOptions::Get()
    {
        return g_WindowDebugOptions;
    }
}
