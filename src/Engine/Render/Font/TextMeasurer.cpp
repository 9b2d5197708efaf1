/*
 * Provides the one shared measurer used when none is installed.
 */
#include "Engine/Render/Font/TextMeasurer.h"

namespace Kvar
{
    TextMeasurer& NoTextMeasurer::Get()
    {
        static constinit NoTextMeasurer s_Measurer;
        return s_Measurer;
    }
}
