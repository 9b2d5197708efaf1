#pragma once
// The look every screen button shares, from the "Common" window
// definition: how far a pressed button's text and icon shift, and the text
// colour of a disabled button.

#include "Engine/Math/Point.h"
#include "Engine/Render/Color.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class ScreenButtonDef : public WindowDef
    {
    public:
        void Read(Archive& archive) override;

        Point offsetWhenPressed;
        Color textColorWhenDisabled;
    };
}
