/*
 * Turns clicks, the enter key and the gamepad's accept button into a single Press call that
 * carries the source of the press. The input handlers only decide whether an event counts; the log
 * line, sound and callback all happen in Press, so a press made directly from code behaves the
 * same. Key and gamepad input needs focus, which a click does not.
 */
#include "Engine/Window/Button.h"

#include "Engine/Debug/Report.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/ButtonCallback.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/WindowImpl.h"

namespace Kvar
{
    namespace
    {
        // Compared with the gamePadButton of a navigation event.
        constexpr int GAMEPAD_BUTTON_ACCEPT = 0;
    }

    Button::Button(const char16_t* windowName, ButtonCallback* buttonCallback)
        : Window(windowName), callback(buttonCallback)
    {
    }

    // The callback comes last, and neither Press nor the handlers here use a member of the button
    // after it returns. A source without a name is logged as "?" and still passed on unchanged.
    void Button::Press(int source)
    {
        const char16_t* sourceName = ButtonPressSource::ToName(source);
        KVAR_DEBUG_PRINT(u"Window(%s) Button Press from %s.\n", name, sourceName != nullptr ? sourceName : u"?");
        if (g_SoundSystem.GetPlayInterfaceSounds())
        {
            g_SoundSystem.PlayStereo(u"BUTTONPRESS");
        }
        if (callback != nullptr)
        {
            callback->OnButtonPressed(this, source);
        }
    }

    // False for CURSOR_BUTTON_1 and for values outside the enum.
    bool Button::IsPrimaryPress(int source)
    {
        return source == ButtonPressSource::ENTER_KEY || source == ButtonPressSource::CURSOR_BUTTON_0 ||
               source == ButtonPressSource::GAMEPAD_ACCEPT;
    }

    bool Button::OnCursorButtonClicked(const Point&, int button)
    {
        if (button == 0)
        {
            Press(ButtonPressSource::CURSOR_BUTTON_0);
        }
        else if (button == 1)
        {
            Press(ButtonPressSource::CURSOR_BUTTON_1);
        }
        return true;
    }

    // Returns true only when the key caused a press; an unfocused button leaves enter unhandled.
    bool Button::OnKey(const KeyEvent& event)
    {
        if (IsFocused() && event.kind == KeyKind::ENTER)
        {
            Press(ButtonPressSource::ENTER_KEY);
            return true;
        }
        return false;
    }

    bool Button::OnGamePadButton(const NavigationEvent& event)
    {
        if (IsFocused() && event.gamePadButton == GAMEPAD_BUTTON_ACCEPT)
        {
            Press(ButtonPressSource::GAMEPAD_ACCEPT);
            return true;
        }
        return false;
    }

    void Button::Paint(const Point&)
    {
        if (WindowImpl* impl = GetWindowImpl())
        {
            impl->PaintButton(this);
        }
    }

    void Button::RegisterFocus()
    {
        RegisterInFocusGroup(this);
    }
}
