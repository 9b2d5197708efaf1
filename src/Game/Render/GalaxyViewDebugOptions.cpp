/*
 * Hands out the installed debug switches, or a shared neutral object when none is installed, so
 * callers of Get need no NULL check. Installed options are borrowed and must outlive their
 * installation.
 */
#include "Game/Render/GalaxyViewDebugOptions.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        constinit const GalaxyViewDebugOptions* s_pInstalledOptions = nullptr;
    }

    const GalaxyViewDebugOptions& GalaxyViewDebugOptions::Get()
    {
        if (s_pInstalledOptions != nullptr)
        {
            return *s_pInstalledOptions;
        }
        // Built at the first request, never at start-up.
        static const GalaxyViewDebugOptions neutral;
        return neutral;
    }

    const GalaxyViewDebugOptions* GalaxyViewDebugOptions::Install(const GalaxyViewDebugOptions* options)
    {
        return std::exchange(s_pInstalledOptions, options);
    }
}
