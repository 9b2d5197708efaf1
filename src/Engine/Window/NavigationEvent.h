#pragma once
// Directional and gamepad input as the input layer hands it to windows
// (OnNavigate, OnGamePadButton). kind 0 is a direction; any other kind is a
// gamepad button event, whose button 0 is accept and 1 back. The direction
// values are negative, 0 or positive.

#include <cstdint>

namespace Kvar
{
    struct NavigationEvent
    {
        int kind = 0;
        int gamePadButton = 0;
        uint8_t flag = 0;
        int directionX = 0;
        int directionY = 0;
    };
}
