#pragma once
// The look of a player emblem button, shared by many buttons: the on and off
// underlays and overlays, and where the emblem sits in the button (moved
// further while the button looks pressed).

#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class PlayerThemeButtonDef : public WindowDef
    {
    public:
        void Read(Archive& archive) override;

        BrushRef underlayOn;
        BrushRef underlayOff;
        BrushRef overlayOn;
        BrushRef overlayOff;
        Point themeOffset;
        Point themeOffsetWhenButtonDown;
    };
}
