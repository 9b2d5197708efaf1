#pragma once
// An end cap of the top bar. Where the screen leaves more room beside the
// bar than "highResGapTolerance", the cap hangs on the bar's corner
// ("highResArea", "highResBrush"); otherwise it sits in the screen's corner
// ("lowResArea", "lowResBrush"). Only the left cap in its high-resolution
// place shows the local player's picture and name.

#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class TopBarCapWindow final : public Window, public Archivable
    {
    public:
        TopBarCapWindow(const char16_t* windowName, bool isLeft);

        bool IsHighResolution() const { return isHighResolution; }
        bool ShowsPlayer() const { return showsPlayer; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        // The parent is the top bar; the screen is the top bar's parent (the HUD).
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        bool isLeft;
        bool isHighResolution = false;
        unsigned int highResGapTolerance = 0;
        bool showsPlayer = false;
        Rectangle lowResArea;
        Rectangle highResArea;
        BrushRef lowResBrush;
        BrushRef highResBrush;
        Rectangle playerIconArea;
        Rectangle playerNameArea;
        int playerNameFont = 0;
    };
}
