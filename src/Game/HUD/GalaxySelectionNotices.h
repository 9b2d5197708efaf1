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
        // The local player spent the last unspent ability point of the
        // capital ship (its provisional count reached 0): its internals page
        // offers nothing more.
        // Neutral until the user actions (G10): the action grid returns to
        // its main page when it shows the internals of this ship, sub-selected.
        virtual void OnLastAbilityPointSpent(Entity& /*capitalShip*/) {}
    };
}
