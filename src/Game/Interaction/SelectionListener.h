#pragma once
// What the selection tells after every change of itself: first the user
// actions (the pending targeted action and the action grid follow the new
// selection), then the HUD (its entity icons and detail card). Each side
// derives from this class and the game hands both to the selection.

namespace Kvar
{
    // Neutral until the user actions (G10) and the HUD (V): nobody hears the change.
    class SelectionListener
    {
    public:
        virtual ~SelectionListener() = default;

        virtual void OnSelectionChanged() {}
    };
}
