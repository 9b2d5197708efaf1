/*
 * Turns a round-trip time into a label and a colour by halving it, converting it to milliseconds
 * and placing it between two limits.
 */
#include "Game/Network/LatencyDisplay.h"

#include "Engine/Math/Math.h"
#include "Engine/String/String.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        constexpr float WORST_DELAY_MS = 1000.0f;
        constexpr float BEST_DELAY_MS = 50.0f;

        // Works on a copy, so the shared interface colours stay as they are.
        Color TimesAlpha(Color color, float alpha)
        {
            color.a *= alpha;
            return color;
        }
    }

    LatencyDisplay GetLatencyDisplay(float latency, float alpha)
    {
        const float delay = latency * 0.5f * 1000.0f;
        LatencyDisplay display;
        String::Format(display.text, u"%.0f", delay);
        // A round trip of 1.05 s gives a delay of 525 ms and t = 475 / 950 = 0.5, half-way; the
        // clamp holds delays beyond either limit at the end colours.
        const float t = Math::Clamp((WORST_DELAY_MS - delay) / (WORST_DELAY_MS - BEST_DELAY_MS), 0.0f, 1.0f);
        display.color = Color::LerpThreeWay(TimesAlpha(g_HUDColor.negative, alpha), TimesAlpha(g_HUDColor.warning, alpha),
                                            TimesAlpha(g_HUDColor.positive, alpha), t);
        return display;
    }
}
