/*
 * Turns clicks and the gamepad's accept into one press, and paints an emblem between two
 * state-dependent layers. The button keeps no on state of its own: it asks its callback for state,
 * emblem and colour at each paint, so a change there shows at the next one. Def and callback may
 * both be null; without a def nothing is painted, though presses still reach the callback.
 */
#include "Game/Window/Screens/PlayerThemeButton.h"

#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/Screens/PlayerThemeButtonCallback.h"
#include "Game/Window/Screens/PlayerThemeButtonDef.h"

namespace Kvar
{
    namespace
    {
        constexpr int GAMEPAD_ACCEPT_BUTTON = 0;
    }

    PlayerThemeButton::PlayerThemeButton(PlayerThemeButtonDef* buttonDef, PlayerThemeButtonCallback* buttonCallback)
        : Window(u"PlayerThemeButton"), def(buttonDef), callback(buttonCallback)
    {
    }

    // Doesn't check whether the button is enabled; both input handlers do so before calling it.
    void PlayerThemeButton::Press()
    {
        if (g_SoundSystem.GetPlayInterfaceSounds())
        {
            g_SoundSystem.PlayStereo(u"BUTTONPRESS");
        }
        if (callback != nullptr)
        {
            callback->OnPressed();
        }
    }

    bool PlayerThemeButton::OnCursorButtonClicked(const Point&, int)
    {
        if (IsEnabledRecursive())
        {
            Press();
        }
        return true;
    }

    // Returns true for every gamepad button, also when nothing was pressed.
    bool PlayerThemeButton::OnGamePadButton(const NavigationEvent& event)
    {
        if (event.gamePadButton == GAMEPAD_ACCEPT_BUTTON && IsEnabledRecursive())
        {
            Press();
        }
        return true;
    }

    bool PlayerThemeButton::OnCursorOver(const Point&)
    {
        g_SoundSystem.SetHoverWindow(this);
        return false;
    }

    Rectangle PlayerThemeButton::GetEmblemArea(const Point& cursorPosition) const
    {
        Rectangle emblem = area;
        if (def == nullptr)
        {
            return emblem;
        }
        emblem.Offset(def->themeOffset);
        const bool isOn = callback != nullptr && callback->IsOn();
        // The comparisons are strict, so the border itself is outside: for an area from 10 to 50,
        // x must be 11 to 49.
        const bool isCursorInside = cursorPosition.x > area.left && cursorPosition.x < area.right &&
                                    cursorPosition.y > area.top && cursorPosition.y < area.bottom;
        if (isOn || (isCursorInside && InputState::Get().IsCursorButtonDown(0)))
        {
            // Added to the first offset: with offsets (4, 4) and (1, 1) the emblem ends up moved
            // by (5, 5). A button that is on keeps this place without the cursor.
            emblem.Offset(def->themeOffsetWhenButtonDown);
        }
        return emblem;
    }

    void PlayerThemeButton::Paint(const Point& cursorPosition)
    {
        if (def == nullptr)
        {
            return;
        }
        const bool isOn = callback != nullptr && callback->IsOn();
        PaintBrushInArea(isOn ? def->underlayOn.GetBrush() : def->underlayOff.GetBrush(), area);
        if (callback != nullptr)
        {
            if (Brush* theme = callback->GetTheme())
            {
                g_WindowPainter.AddBrush(theme, GetEmblemArea(cursorPosition), callback->GetColor());
            }
        }
        PaintBrushInArea(isOn ? def->overlayOn.GetBrush() : def->overlayOff.GetBrush(), area);
    }
}
