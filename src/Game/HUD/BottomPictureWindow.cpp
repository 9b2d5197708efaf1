/*
 * Paints the bar's picture as a cross-fade between a base layer and the current event's player,
 * and makes the same spot a shortcut to the sub-selected entity. Paint asks the game event window
 * for the event and its fade, then gives the two layers complementary strengths. Hovering and
 * clicking ignore the event: both act on g_Selection's sub-selected entity, whatever picture is
 * showing.
 */
#include "Game/HUD/BottomPictureWindow.h"

#include "Engine/Debug/Verify.h"
#include "Game/Core/GameEvent.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/GameEventWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/CameraControl.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        constexpr int PICTURE_THEME_TYPE = 2;
        constexpr int PICTURE_DEBUG_COLOUR = 2;
    }

    void BottomPictureWindow::Write(Archive&) { Verify(false); }

    void BottomPictureWindow::Paint(const Point& /*cursorPosition*/)
    {
        float fade = 0.0f;
        const GameEventWindow* eventWindow = g_HUD.GetGameEventWindow();
        const GameEvent* event = eventWindow != nullptr ? eventWindow->GetCurrentEvent(fade) : nullptr;
        // With a fade of 0.3 the base layer gets 0.7 of the window's alpha and the event picture
        // 0.3. Without an event the base keeps its full strength, whatever fade holds.
        const float baseFactor = event != nullptr ? 1.0f - fade : 1.0f;

        IPlayer* local = HUDWindowPaint::LocalPlayer();
        const Entity* subSelected = g_Selection.GetSubSelectedEntity();
        // A sub-selected entity without a user interface part leaves the base layer undrawn; the
        // theme branch needs an empty sub-selection, so the theme does not stand in for such an
        // entity.
        if (const IUserInterface* ui = subSelected != nullptr ? subSelected->GetIUserInterfacePtr() : nullptr)
        {
            HUDWindowPaint::AddBrush(ui->GetPicture(), area, HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha * baseFactor));
        }
        else if (subSelected == nullptr && local != nullptr)
        {
            HUDWindowPaint::AddBrush(local->GetThemeRef().GetTheme(PICTURE_THEME_TYPE), area,
                                     g_HUDColor.GetPlayerDisplayColor(local->GetPlayerIndex(), alpha * baseFactor));
        }
        if (event != nullptr)
        {
            IPlayer* eventPlayer = HUDWindowPaint::Player(event->focusAction.playerIndex);
            // The event player's picture comes first; the local player's replaces it when that
            // player or the picture is missing.
            Brush* picture = eventPlayer != nullptr ? eventPlayer->GetPictureRef().GetPicture(PICTURE_THEME_TYPE) : nullptr;
            if (picture == nullptr && local != nullptr)
            {
                picture = local->GetPictureRef().GetPicture(PICTURE_THEME_TYPE);
            }
            HUDWindowPaint::AddBrush(picture, area, HUDWindowPaint::Named(HUDWindowPaint::WHITE, fade));
        }
        HUDWindowPaint::Outline(area, PICTURE_DEBUG_COLOUR);
    }

    bool BottomPictureWindow::OnCursorOver(const Point& /*position*/)
    {
        if (Entity* subSelected = g_Selection.GetSubSelectedEntity())
        {
            g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(subSelected));
            g_UserInterface.SetEntityUnderCursorForHUD(subSelected);
        }
        return true;
    }

    bool BottomPictureWindow::OnCursorButtonClicked(const Point& /*position*/, int /*button*/)
    {
        Entity* subSelected = g_Selection.GetSubSelectedEntity();
        GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
        // Both pointers are tested before the entity is dereferenced, and the zoom is skipped for
        // an entity the camera control does not call focusable.
        if (subSelected != nullptr && camera != nullptr &&
            g_UserInterface.GetCameraControl().IsFocusableEntity(*subSelected))
        {
            camera->ZoomToEntity(*subSelected);
        }
        return true;
    }
}
