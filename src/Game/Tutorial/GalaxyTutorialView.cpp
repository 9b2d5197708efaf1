#include "Game/Tutorial/GalaxyTutorialView.h"

#include "Game/Core/Game.h"
#include "Game/Interaction/ActionGridState.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Tutorial/GalaxyTutorialState.h"

namespace Kvar
{
    bool GalaxyTutorialView::IsUserActionAvailable(int userAction) const
    {
        return g_UserActionSystem.IsUserActionAvailable(UserInputID::Enum(userAction + GalaxyTutorialUserInputs::FIRST_ACTION_INPUT), true);
    }

    void GalaxyTutorialView::SetActionGridState(int state)
    {
        if (state >= 0 && state < ActionGridState::EnumSize)
        {
            g_UserActionSystem.SetActionGridState(ActionGridState::Enum(state));
        }
    }

    void GalaxyTutorialView::QuitGame() { g_Game.gameSetup.RequestQuitGame(); }
}
