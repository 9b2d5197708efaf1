#pragma once
// The look every check box of an owner shares: the width of the box at the
// left of each check box, the font and offset of its text, and the box's
// backdrop and its overlays for on and off. Read only (Write reports
// "false").

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class ScreenCheckBoxDef : public Archivable
    {
    public:
        ScreenCheckBoxDef() = default;
        virtual ~ScreenCheckBoxDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int boxWidth = 0;
        int textFontId = -1;
        int textLeftOffset = 0;
        BrushRef boxBackdrop;
        BrushRef boxOverlayWhenOn;
        BrushRef boxOverlayWhenOff;
    };
}
