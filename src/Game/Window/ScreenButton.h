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
//
// The widgets are Windows that are also records, read as sub-objects of their
// owner's definition (so a reload reaches them through the owner).
// ScreenButton (an engine Button that is its own button callback) takes its
// look from ScreenButtonInternals (its own or a shared one) and its content
// from four virtual operations, and paints one layered item of key 58 with
// always four layers (underlay, icon, text, overlay; a layer with nothing to
// draw is an empty sub-item), so buttons of one run draw layer for layer. On
// it stand FixedIconAndTextScreenButton, StatefulBoolScreenButton and
// StatefulEnumScreenButton<T> (one state sub-object per value name of the
// enumeration scope T; its eleven instances are compiled in its source). The
// option enumerations live with their subsystems (Game/Core,
// Game/Galaxy/GalaxyScenarioFileLocation.h,
// Game/Window/Screens/OrvixFriendsOnlyState.h). ScreenWindow places a window
// by its definition area; the labels, check boxes (one layered item of key 4),
// labelled scroll bars and text entries and ScreenTextList follow it.
// TabWindow owns its tab buttons, never its pages; the active indicator comes
// from the BrushAnimationSystem its owner sets. DialogWindow is a focus group,
// the enabled callback and button callback of its children and a WindowDef;
// its window covers the main window and its box is centred in its parent.
// g_MessageWindow is built with the program: its buttons join it only when it
// is first laid out or opened, so until then it holds no memory.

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
