#pragma once
// A value between 0 and 1 moved toward 1 (fading in) or 0 (fading out) by
// real time at a rate per second. With bouncing it turns at either end and
// runs as a triangle wave (the text entry's caret: rate 1.0, a 2-second
// period). The timer starts at the first update.

#include "Engine/Time/Timer.h"

namespace Kvar
{
    class Fader
    {
    public:
        // Whether the value changed, or a pending change is reported.
        bool Update(float rate, bool bounces);
        // Toward 1 from now on: a running timer restarts now, so the next
        // update counts from here; the value stays.
        void FadeIn();
        // Toward 0, alike.
        void FadeOut();

        bool isFadingIn = false;
        float value = 0.0f;
        // A change to report once.
        bool isChangePending = false;
        Timer<0> timer;
    };
}
