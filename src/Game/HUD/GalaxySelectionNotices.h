#pragma once
// What the galaxy tells the selection and the user actions when entities
// change owner. The galaxy hands out the one its owner installed
// (Galaxy::GetSelectionNotices); the user actions derive from this class.

namespace Kvar
{
    // Neutral until the selection and the user actions (G9, G10): nothing sees the change.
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
    };
}
