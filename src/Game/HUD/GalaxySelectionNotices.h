#pragma once
// What the galaxy tells the selection and the user actions when entities
// change owner. The galaxy hands out the one its owner installed
// (Galaxy::GetSelectionNotices); the user actions derive from this class.

namespace Kvar
{
    class Entity;

    // A galaxy without a game: nothing sees the change. The game installs
    // the user actions' notices (UserActionNotices).
    class GalaxySelectionNotices
    {
    public:
        virtual ~GalaxySelectionNotices() = default;

        // A selected entity changed owner: the user actions and then the HUD
        // see a new selection.
        virtual void OnSelectionChanged() {}
        // An entity of the local player changed owner: the bottom bar's
        // action grid is built again.
        virtual void RefreshActionGrid() {}
        // The capital ship has no unspent ability point left: told when the
        // local player's request spends the last one (its provisional count
        // reached 0) and, on every machine, when a level raise spends it.
        // The user actions answer (AbilityUserActions::OnLastAbilityPointSpent):
        // the action grid leaves this ship's internals page.
        virtual void OnLastAbilityPointSpent(Entity& /*capitalShip*/) {}
    };
}
