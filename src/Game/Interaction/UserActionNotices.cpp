/*
 * Passes notices about the selection, the action grid and ability points on to the user action
 * system, its HUD and the ability actions, keeping no state of its own.
 */
#include "Game/Interaction/UserActionNotices.h"

#include "Game/HUD/UserActionHUD.h"
#include "Game/Interaction/AbilityUserActions.h"
#include "Game/Interaction/SelectionListener.h"
#include "Game/Interaction/UserActionSystem.h"

namespace Kvar
{
    namespace
    {
        // The user actions' place among the selection's listeners.
        class UserActionSelectionListener final : public SelectionListener
        {
        public:
            void OnSelectionChanged() override { g_UserActionSystem.OnSelectionChanged(); }
        };
    }

    UserActionNotices& UserActionNotices::Get()
    {
        // A function-local static is built at the first call and lives until the program ends, so
        // the installed reference does not dangle.
        static UserActionNotices s_Notices;
        return s_Notices;
    }

    SelectionListener& UserActionNotices::GetSelectionListener()
    {
        static UserActionSelectionListener s_Listener;
        return s_Listener;
    }

    void UserActionNotices::OnSelectionChanged()
    {
        // The pending action and the grid page are settled first, so the HUD reads them already
        // corrected.
        g_UserActionSystem.OnSelectionChanged();
        g_UserActionSystem.GetHUD().OnSelectionChanged();
    }

    void UserActionNotices::RefreshActionGrid()
    {
        g_UserActionSystem.GetHUD().RefreshActionGrid();
    }

    void UserActionNotices::OnLastAbilityPointSpent(Entity& capitalShip)
    {
        AbilityUserActions::OnLastAbilityPointSpent(capitalShip);
    }
}
