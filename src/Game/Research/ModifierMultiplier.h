#pragma once
// A summed percentage modifier m as a factor: 1 + m for m >= 0, and
// 1 / (1 - m) below, so that -1 halves what +1 doubles and no sum reaches 0.

namespace Kvar
{
    inline float GetModifierMultiplier(float modifier)
    {
        return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier);
    }
}
