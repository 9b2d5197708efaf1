#pragma once
// This machine's interface at a simulation's start and stop: the game's HUD
// (g_Game.hud) opens and resets for a new game and refreshes for a new
// simulation; the opening view of the local player's game selects its first
// planet and puts camera 0 over it, unless the camera already follows
// something (a loaded game's or a rejoined one's view is kept); a starved
// networked machine shows the escape menu's network page until its next
// tick. The selection is g_Selection and the camera the installed
// GalaxyViewCameraControl; it holds only whether it opened the page.

#include "Game/Core/SimulationInterfaceHooks.h"

namespace Kvar
{
    class GameInterfaceHooks final : public SimulationInterfaceHooks
    {
    public:
        constexpr GameInterfaceHooks() = default;

        // False while no camera is installed.
        void RefreshForNewSimulation() override;
        bool HasCameraTarget() const override;
        void ShowStart(Entity* planet, bool expandInEmpireTree) override;
        void ResetEmpireWindow() override;
        void OpenHUDForNewGame() override;
        void OpenStarvingNetworkPage() override;
        void CloseStarvingNetworkPage() override;

    private:
        // The escape menu's starving flag.
        // Neutral until S10: the hooks keep it while the escape menu cannot.
        bool m_IsStarving = false;
    };
}
