#pragma once
// What a player emblem button shows and does: its emblem (none: no emblem),
// the emblem's colour, whether it shows its on state, and its press.

#include "Engine/Render/Color.h"

namespace Kvar
{
    class Brush;

    class PlayerThemeButtonCallback
    {
    public:
        virtual Brush* GetTheme() = 0;
        virtual Color GetColor() = 0;
        virtual bool IsOn() = 0;
        virtual void OnPressed() = 0;

    protected:
        ~PlayerThemeButtonCallback() = default;
    };
}
