#pragma once
// The look of the statistics screen's player buttons, a definition file of
// its own ("PlayerThemeButton"): the button keys without an area (each
// page places its buttons).

#include "Game/Window/ScreenButtonInternals.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class StatsPlayerButtonDef : public WindowDef
    {
    public:
        void Read(Archive& archive) override { internals.Read(archive); }

        ScreenButtonInternals internals{false};
    };
}
