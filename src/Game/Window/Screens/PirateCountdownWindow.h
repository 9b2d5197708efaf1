#pragma once
// The pirate page's countdown panel: the minutes and seconds until the
// next raid warning (hours are not shown; 00:00 outside the countdown), a
// bar that fills as the countdown runs (full when no countdown runs or it
// has no length) in a colour blended from three definition colours along
// the way, the bar's end piece at its own pixel size, and the raid warning
// animation while a raid is announced. The HUD's quick pirate bar takes
// the same colour (GetBarColour).
//
// Definition: "area", "timeArea", "barArea", "warningIndicatorArea",
// "timeFont", "backdrop", "overlay", "endPiece", "barColor0", "barColor1",
// "barColor2". Writing it is refused.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class InGameScreen;

    class PirateCountdownWindow final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle timeArea;
            Rectangle barArea;
            Rectangle warningIndicatorArea;
            int timeFont = -1;
            BrushRef backdrop;
            BrushRef overlay;
            BrushRef endPiece;
            Color barColor0;
            Color barColor1;
            Color barColor2;
        };

        // The screen's services give the warning animation (none without a screen).
        PirateCountdownWindow(Def& def, const InGameScreen* screen);

        // The bar's colour at the fraction, its alpha multiplied.
        static Color GetBarColour(const Def& def, float fraction, float alpha);
        // The fraction of the running galaxy's countdown (1 without one).
        static float GetFraction();

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        Def& m_Def;
        const InGameScreen* m_pScreen;
    };
}
