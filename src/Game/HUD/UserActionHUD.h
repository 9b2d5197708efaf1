#pragma once
// What the user actions ask of the HUD and its windows: whether a modal
// window is open, the escape action and menu, the full-screen windows, the
// action grid (its refresh and the actions of its cells), the rename window,
// the empire window's pins, kinds and node requests, the NPC screen's
// per-press amounts, and the HUD's own reaction to a new selection.

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class ButtonPressAmount;
    class Entity;

    // The answers without a HUD (the game installs g_HUD): no window is open
    // or shown, the grid holds no action, nothing is pinned, no entity is of
    // any kind and every per-press amount is 0.
    class UserActionHUD
    {
    public:
        // The NPC screen definition's per-press amounts.
        enum class Amount
        {
            Buy,
            Sell,
            BucketQuantity,
            BucketPrice,
            ChangeBounty,
        };

        virtual ~UserActionHUD() = default;

        virtual bool IsModalWindowOpen() const { return false; }
        // toggleMenu: the action came from the grid or a window's own button.
        virtual void DoEscapeAction(bool /*toggleMenu*/) {}
        virtual void ToggleEscapeMenu(int /*page*/) {}

        // The full-screen windows: a window shown on the page asked (any page
        // for -1) closes, otherwise it opens on that page.
        virtual bool IsPlayerScreenShown() const { return false; }
        virtual void HidePlayerScreen() {}
        virtual void OpenPlayerScreen(int /*playerIndex*/) {}
        virtual void ToggleRelationshipsScreen() {}
        virtual void ToggleNPCScreen(int /*page*/) {}
        virtual void ToggleResearchScreen(int /*field*/) {}

        // The bottom bar's action grid is built again; without a HUD there is no grid.
        virtual void RefreshActionGrid() {}
        // The user input a cell's left or right click executes; -1 for none.
        virtual int GetActionGridCellAction(int /*column*/, int /*row*/, bool /*rightClick*/) const { return -1; }

        virtual bool IsRenameWindowOpen() const { return false; }
        // NULL: the window opens with no entity.
        virtual void OpenRenameWindow(Entity* /*entity*/) {}
        virtual void CloseRenameWindow() {}

        // The HUD's own part of a selection change (its icons, its card).
        virtual void OnSelectionChanged() {}

        // The empire window (the HUD answers from it).
        virtual bool IsEntityPinned(const Entity& /*entity*/) const { return false; }
        virtual void SetEntityPinned(Entity& /*entity*/, bool /*isPinned*/) {}
        virtual void SelectAllPinned() {}
        virtual void RemoveAllPinned() {}
        virtual void RequestCollapseAll() {}
        virtual void RequestExpandAll() {}
        virtual void RequestExpandSelected() {}
        // The local player's entities of a quick-select kind (0 to 9), in
        // the empire window's order.
        virtual void GetEntitiesOfKind(int /*kind*/, EntityList& /*out*/) const {}

        // NULL: no definition loaded (the amount is then 0). The HUD answers
        // the bounty from its NPC screen's definition, the market's amounts
        // from the market page the NPC screen mounts.
        virtual const ButtonPressAmount* GetButtonPressAmount(Amount /*amount*/) const { return nullptr; }
    };
}
