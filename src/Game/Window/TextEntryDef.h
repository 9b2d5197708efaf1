#pragma once
// The look of the text entries in the shared "Common" window definition:
// the caret's width, how far a selection's backdrop reaches past the
// selected text on either side, and the entry's backdrop brush. Read only:
// Write reports "false".

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class TextEntryDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int caretWidth = 0;
        int selectionAreaShrinkWidth = 0;
        BrushRef backdropBrush;
    };
}
