#pragma once
// What the running core asks of this machine's interface when a simulation
// starts or stops: the HUD's, screens' and action grid's refreshes, the
// opening view of the local player's game, and the resets at the stop. Only
// this machine's interface changes; the owner installs its own
// (Game::interfaceHooks) and the game never deletes it.
//
// The game's (GameInterfaceHooks) opens and refreshes the HUD, refreshes and
// resets the empire window, sets the opening selection and view with its
// planet's entry expanded, rebuilds the research, player and relationships
// screens and the pirate page's mission-offer part for the pirate player,
// resets the player screen, and opens the escape menu's network page while
// the game starves, closing it by the next tick only while the menu still
// holds the game's opening.

namespace Kvar
{
    class Entity;

    // The neutral answers refresh, open and reset no window. The game's own
    // (GameInterfaceHooks) opens, resets and refreshes its HUD and selects
    // and shows the opening planet; a test's may record instead.
    class SimulationInterfaceHooks
    {
    public:
        virtual ~SimulationInterfaceHooks() = default;

        // The action grid, the empire window's flags, the research, player,
        // relationships and pirate screens (the pirate page's mission-offer
        // part for the new simulation's pirate player).
        virtual void RefreshForNewSimulation() {}
        // The main camera's controller already follows an entity.
        virtual bool HasCameraTarget() const { return false; }
        // The local player's opening view: the planet (NULL for none) alone
        // selected and the camera's start view over it; a new game also
        // expands the planet's entry in the empire tree.
        virtual void ShowStart(Entity* /*planet*/, bool /*expandInEmpireTree*/) {}
        // The HUD opens and resets for the new game.
        virtual void OpenHUDForNewGame() {}
        // The stop: the player and relationships screens, then (after the record's stop) the
        // HUD's empire window.
        virtual void ResetPlayerScreen() {}
        // The empire window's tree, stamps and menu.
        virtual void ResetEmpireWindow() {}
        // A starved networked machine: the escape menu opens on its network
        // page with its starving flag set; the first tick that runs clears
        // the flag and closes the page when it is still open.
        virtual void OpenStarvingNetworkPage() {}
        virtual void CloseStarvingNetworkPage() {}
    };
}
