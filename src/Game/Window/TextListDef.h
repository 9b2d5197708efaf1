#pragma once
// The look of the text lists in the shared "Common" window definition: the
// text's offset in a line, the content margins, the scroll bar's width and
// step (the distance of one wheel notch), and the backdrops of the list and
// of a selected line. Read only: Write reports "false".

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class TextListDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int itemTextOffsetFromLeft = 0;
        int contentMarginTop = 0;
        int contentMarginBottom = 0;
        int contentMarginLeft = 0;
        int contentMarginRight = 0;
        int scrollBarWidth = 0;
        int scrollWheelPositionMovement = 0;
        BrushRef backdropBrush;
        BrushRef itemSelectedBackdropBrush;
    };
}
