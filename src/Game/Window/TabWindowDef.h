#pragma once
// The look of a tab window: where it, its column of tab buttons, its title
// and its page sit (relative to the tab window, the buttons' indicator
// relative to each button), the brushes of the backdrops, and the looks of
// the active and the other tab buttons (read without "area": the tab
// window places its buttons). Read only (Write reports "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class TabWindowDef : public Archivable
    {
    public:
        TabWindowDef() = default;
        virtual ~TabWindowDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Point topLeftOffset;
        Point buttonTopLeftOffset;
        Point buttonSize;
        Rectangle buttonIndicatorArea;
        BrushRef buttonIndicatorBackdrop;
        FixedString<256> titleStringId;
        int titleFontId = -1;
        Rectangle titleArea;
        Rectangle titleOverlayArea;
        BrushRef titleOverlay;
        Rectangle buttonsBackdropArea;
        Rectangle buttonsBackdropDetailArea;
        Rectangle contentArea;
        BrushRef buttonsBackdrop;
        BrushRef buttonsBackdropDetail;
        BrushRef contentBackdrop;
        ScreenButtonInternals nonActiveButtonInternals{false};
        ScreenButtonInternals activeButtonInternals{false};
    };
}
