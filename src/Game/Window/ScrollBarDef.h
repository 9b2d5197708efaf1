#pragma once
// The look of one orientation of scroll bar in the shared "Common" window
// definition: the brushes of the backdrop, the thumb and its overlay (each
// also while dragged) and the two arrows. Read only: Write reports "false".

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class ScrollBarDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        BrushRef backdrop;
        BrushRef thumb;
        BrushRef thumbDragging;
        BrushRef thumbOverlay;
        BrushRef thumbOverlayDragging;
        BrushRef beginArrow;
        BrushRef endArrow;
    };
}
