/*
 * Moves the value by the time since the last update times the rate, clamped to 0 and 1, and
 * restarts one timer at every update so that no interval counts twice.
 */
#include "Engine/Window/Fader.h"

#include <algorithm>

namespace Kvar
{
    bool Fader::Update(float rate, bool bounces)
    {
        if (!timer.IsValid())
        {
            timer.Start();
        }
        const float step = timer.GetElapsedTime() * rate;
        timer.Start();

        bool hasChanged = false;
        if (isFadingIn)
        {
            if (value < 1.0f)
            {
                value = std::min(value + step, 1.0f);
                hasChanged = true;
            }
            // The turn takes effect at the next update and the overshoot is dropped: 0.9 plus a
            // step of 0.3 gives 1.0, and the descent starts there.
            if (bounces && value >= 1.0f)
            {
                isFadingIn = false;
            }
        }
        else
        {
            if (value > 0.0f)
            {
                value = std::max(value - step, 0.0f);
                hasChanged = true;
            }
            if (bounces && value <= 0.0f)
            {
                isFadingIn = true;
            }
        }
        // Forces one true even while the value rests at an end.
        if (isChangePending)
        {
            isChangePending = false;
            return true;
        }
        return hasChanged;
    }

    void Fader::FadeIn()
    {
        isFadingIn = true;
        if (timer.IsValid())
        {
            timer.Start();
        }
    }

    void Fader::FadeOut()
    {
        isFadingIn = false;
        if (timer.IsValid())
        {
            timer.Start();
        }
    }
}
