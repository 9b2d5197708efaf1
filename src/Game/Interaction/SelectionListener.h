#pragma once
// What the selection tells after every change of itself: first the user
// actions (the pending targeted action and the action grid follow the new
// selection), then the HUD (its entity icons and detail card). Each side
// derives from this class and the game hands both to the selection.

namespace Kvar
{
    class Entity;

    // The user actions listen through UserActionNotices::GetSelectionListener,
    // the HUD through its own (HUD::GetSelectionListener). The defaults hear
    // nothing and have no window to close.
    class SelectionListener
    {
    public:
        virtual ~SelectionListener() = default;

        virtual void OnSelectionChanged() {}

        // Asked of the HUD when the sub-selection is cycled.
        // The empire window shows the entity stacked under another's node in
        // its latest rebuild, so cycling passes it by.
        virtual bool IsShownStacked(const Entity& /*entity*/) const { return false; }
        // The HUD's listener rebuilds its action grid; the user actions' has none.
        virtual void RefreshActionGrid() {}
        // Closes the rename window; true when it was open.
        virtual bool CloseRenameWindow() { return false; }
        // The empire window rebuilds and scrolls to the sub-selected entity.
        virtual void RequestEmpireWindowRefresh() {}
    };
}
