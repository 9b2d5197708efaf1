#pragma once
// The look of the key bindings list: its area relative to the parent, the
// font and height of every row, the text indent and name column, the
// scroll bar's width and steps and the selected row's backdrop. Read only:
// Write writes nothing.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class UIMappingListDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Rectangle area;
        int fontId = 0;
        int itemHeight = 0;
        int itemTextOffsetFromLeft = 0;
        int nameWidth = 0;
        int scrollBarWidth = 0;
        int scrollWheelDelta = 0;
        int scrollBarDelta = 0;
        BrushRef selectedItemBackdrop;
    };
}
