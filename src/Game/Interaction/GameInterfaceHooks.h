#pragma once
// This machine's interface at a simulation's start and stop: the opening
// view of the local player's game selects its first planet and puts camera
// 0 over it, unless the camera already follows something (a loaded game's
// or a rejoined one's view is kept). It holds nothing of its own: the
// selection is g_Selection and the camera is the installed
// GalaxyViewCameraControl, so one constant object serves every game.

#include "Game/Core/SimulationInterfaceHooks.h"

namespace Kvar
{
    class GameInterfaceHooks final : public SimulationInterfaceHooks
    {
    public:
        constexpr GameInterfaceHooks() = default;

        // False while no camera is installed.
        bool HasCameraTarget() const override;
        void ShowStart(Entity* planet, bool expandInEmpireTree) override;
    };
}
