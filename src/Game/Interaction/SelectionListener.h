#pragma once
// What the selection tells after every change of itself: first the user
// actions (the pending targeted action and the action grid follow the new
// selection), then the HUD (its entity icons and detail card). Each side
// derives from this class and the game hands both to the selection.

namespace Kvar
{
    class Entity;

    // The user actions listen through UserActionNotices::GetSelectionListener.
    // Neutral until the HUD (V): the HUD's place hears nothing.
    class SelectionListener
    {
    public:
        virtual ~SelectionListener() = default;

        virtual void OnSelectionChanged() {}

        // Asked of the HUD when the sub-selection is cycled.
        // Neutral until the HUD (V): no empire window stacks entities, no
        // action grid or rename window to refresh or close.
        // The empire window shows the entity stacked under another's node in
        // its latest rebuild, so cycling passes it by.
        virtual bool IsShownStacked(const Entity& /*entity*/) const { return false; }
        virtual void RefreshActionGrid() {}
        // True when the rename window was open.
        virtual bool CloseRenameWindow() { return false; }
        virtual void RequestEmpireWindowRefresh() {}
    };
}
