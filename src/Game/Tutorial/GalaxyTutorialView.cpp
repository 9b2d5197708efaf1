/*
 * Answers the tutorial steps' interface requests that need no HUD by forwarding them to the global
 * user action, skybox and game setup objects or to the installed camera control and hot-key
 * groups. The view keeps no copy of any of these. The camera control and the hot-key groups are
 * looked up again on each call and may be absent, in which case a request does nothing and a query
 * returns a neutral value.
 */
#include "Game/Tutorial/GalaxyTutorialView.h"

#include "Game/HUD/HotKeyGroups.h"
#include "Game/Interaction/ActionGridState.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Program/Game.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Tutorial/GalaxyTutorialState.h"

namespace Kvar
{
    bool GalaxyTutorialView::IsUserActionAvailable(int userAction) const
    {
        // User actions count from 0 and inputs from 18, so user action 57 asks about input 75, the
        // capital ship move.
        return g_UserActionSystem.IsUserActionAvailable(UserInputID::Enum(userAction + GalaxyTutorialUserInputs::FIRST_ACTION_INPUT), true);
    }

    void GalaxyTutorialView::SetActionGridState(int state)
    {
        // The range is checked before the cast, so a number outside the enum, such as -1, leaves
        // the grid on its current page.
        if (state >= 0 && state < ActionGridState::EnumSize)
        {
            g_UserActionSystem.SetActionGridState(ActionGridState::Enum(state));
        }
    }

    void GalaxyTutorialView::QuitGame() { g_Game.gameSetup.RequestQuitGame(); }
    const EntityList* GalaxyTutorialView::GetHotKeyGroup(int group) const
    {
        const HotKeyGroups* groups = HotKeyGroups::Get();
        // The whole condition guards the lookup: missing groups or an index outside 0 to
        // GROUP_COUNT - 1 give nullptr, which WatchForControlGroupFormedTutorialState takes as a
        // group not yet formed.
        return groups != nullptr && group >= 0 && group < HotKeyGroups::GROUP_COUNT ? groups->GetHotKeyGroup(group) : nullptr;
    }

    void GalaxyTutorialView::ZoomToEntity(Entity& entity)
    {
        if (GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get())
        {
            control->ZoomToEntity(entity);
        }
    }

    void GalaxyTutorialView::SetSkyboxBackdrop(const char16_t* name)
    {
        g_SkyboxRenderer.SetSkybox(name);
    }

    void GalaxyTutorialView::SetZoomDistance(float distance)
    {
        if (GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get())
        {
            control->SetDesiredZoomDistance(distance);
        }
    }

    float GalaxyTutorialView::GetZoomDistance() const
    {
        const GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get();
        // With the fallback of 0, a step waiting for a positive zoom distance keeps waiting until
        // a camera control exists.
        return control != nullptr ? control->GetDesiredZoomDistance() : 0.0f;
    }
}
