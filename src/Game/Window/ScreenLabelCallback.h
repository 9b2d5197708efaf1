#pragma once
// What a label shows: its text (NULL for none: the label paints nothing)
// and the text's colour (white with the label's alpha by default).

#include "Engine/Render/Color.h"

namespace Kvar
{
    class ScreenLabel;

    class ScreenLabelCallback
    {
    public:
        virtual const char16_t* GetLabelText(ScreenLabel* label) = 0;
        virtual Color GetLabelTextColor(ScreenLabel* label);

    protected:
        ~ScreenLabelCallback() = default;
    };
}
