#pragma once
// This machine's interface at a simulation's start and stop: the game's HUD
// (g_Game.hud) opens and resets for a new game and refreshes for a new
// simulation; the opening view of the local player's game selects its first
// planet and puts camera 0 over it, unless the camera already follows
// something (a loaded game's or a rejoined one's view is kept); a starved
// networked machine shows the escape menu's network page until its next
// tick (the escape menu keeps whether the game opened it). The selection is
// g_Selection and the camera the installed GalaxyViewCameraControl; the hooks
// hold nothing.

#include "Game/Core/SimulationInterfaceHooks.h"

namespace Kvar
{
    class GameInterfaceHooks final : public SimulationInterfaceHooks
    {
    public:
        constexpr GameInterfaceHooks() = default;

        // The HUD's refresh and its research and player screens built again.
        void RefreshForNewSimulation() override;
        // False while no camera is installed.
        bool HasCameraTarget() const override;
        void ShowStart(Entity* planet, bool expandInEmpireTree) override;
        void ResetEmpireWindow() override;
        void OpenHUDForNewGame() override;
        // The player screen's pages go.
        void ResetPlayerScreen() override;
        void OpenStarvingNetworkPage() override;
        void CloseStarvingNetworkPage() override;
    };
}
