#pragma once
// The game's button: an engine Button whose look comes from its definition
// (ScreenButtonInternals, read as a sub-object of its owner's window
// definition, or a record shared with other buttons) and whose content
// (text, icon, colours) comes from the four operations each kind of button
// answers. Presses go to its ScreenButtonCallback, if any.
//
// Paint queues one layered item (key 58) with four layers in a fixed order:
// underlay, icon, text, overlay, in the button's state, the icon and text
// shifted by the shared "offsetWhenPressed" while an enabled button is held
// down under the cursor. A layer with nothing to draw (a brush that does
// not resolve, no icon, no text) is an empty sub-item, so the buttons of one
// run are always drawn layer for layer. A disabled button's text takes the
// shared "textColorWhenDisabled".
//
// The cursor over a button makes it the sound system's hover window (which
// plays the hover sound when that window changes).

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/Button.h"
#include "Engine/Window/ButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class Brush;
    class ScreenButtonCallback;

    class ScreenButton : public Button, public ButtonCallback, public Archivable
    {
    public:
        static constexpr int LAYER_KEY = 58;

        ScreenButton(const char16_t* windowName, ScreenButtonCallback* screenButtonCallback);
        ~ScreenButton() override = default;

        void Read(Archive& archive) override;
        // Reports "false"; nothing is written.
        void Write(Archive& archive) override;

        void OnButtonPressed(Button* button, int source) override;
        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

        // NULL: no text, no icon.
        virtual const char16_t* GetText() = 0;
        virtual Brush* GetIconBrush() = 0;
        // White with the button's alpha.
        virtual Color GetTextColor();
        virtual Color GetIconColor();

        // The shared record when one is set, else the button's own.
        ScreenButtonInternals& GetInternals() { return sharedInternals != nullptr ? *sharedInternals : internals; }

        // Hides Button::callback (the button is its own ButtonCallback and
        // passes presses on here).
        ScreenButtonCallback* callback;
        ScreenButtonInternals internals;
        // Not owned.
        ScreenButtonInternals* sharedInternals = nullptr;
        bool usesDefinitionArea = true;
    };
}
