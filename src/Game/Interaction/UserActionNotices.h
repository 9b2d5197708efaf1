#pragma once
// How the selection's and the galaxy's notices reach the user actions. A
// change of the selection re-checks the pending targeted action and the grid
// page (g_UserActionSystem.OnSelectionChanged; the selection then tells the
// HUD itself). An owner change the galaxy reports does the same and then
// lets the HUD see the new selection; a refresh rebuilds the action grid.
// The game installs the two (GetSelectionListener, Get) while it runs.

#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    class SelectionListener;

    class UserActionNotices final : public GalaxySelectionNotices
    {
    public:
        // No state: one shared instance each, built at their first use.
        static UserActionNotices& Get();
        static SelectionListener& GetSelectionListener();

        void OnSelectionChanged() override;
        void RefreshActionGrid() override;
        void OnLastAbilityPointSpent(Entity& capitalShip) override;
    };
}
