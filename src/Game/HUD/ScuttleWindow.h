#pragma once
// The panel near the bottom centre shown while the local player's acting
// unit is being scuttled: a label (its own wording for a planet) and the
// seconds left, never below 0. Hidden while the rename window is open, for a
// unit that cannot be scuttled, a fighter, a unit auto-docking, and once the
// local player has lost. It takes the cursor only while shown. Definition
// "ScuttleWindow": "offsetFromBottomCenter", "size", "labelArea", "timeArea".

#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class Entity;

    class ScuttleWindow final : public Window, public WindowDef
    {
    public:
        ScuttleWindow();

        // The entity shown, or NULL.
        static Entity* GetShownEntity();
        // The time text ("%.1f" of the seconds left).
        static FixedString<32> FormatTime(float secondsLeft);

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        bool OnCursorButtonDown(const Point&, int) override { return GetShownEntity() != nullptr; }
        bool OnCursorButtonClicked(const Point&, int) override { return GetShownEntity() != nullptr; }
        bool OnCursorOver(const Point&) override { return GetShownEntity() != nullptr; }
        void Paint(const Point& cursorPosition) override;

        Point offsetFromBottomCenter;
        Point size;
        Rectangle labelArea;
        Rectangle timeArea;
    };
}
