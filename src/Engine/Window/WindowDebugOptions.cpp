#include "Engine/Window/WindowDebugOptions.h"

namespace Kvar
{
    namespace
    {
        constinit WindowDebugOptions g_WindowDebugOptions;
    }

    WindowDebugOptions& WindowDebugOptions::Get()
    {
        return g_WindowDebugOptions;
    }
}
