#pragma once
// What a text entry hands its painter: the prefix and the shown text cut at
// the selection, each piece fitted to the room left and placed after the one
// before (the last reaches to the content's right edge), whether the entry
// is focused, and the caret.

#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    struct TextEntryPaintInfo
    {
        FixedString<512> prefixText;
        FixedString<512> textBeforeSelection;
        FixedString<512> selectedText;
        FixedString<512> textAfterSelection;
        Rectangle prefixArea;
        Rectangle beforeSelectionArea;
        Rectangle selectionArea;
        Rectangle afterSelectionArea;
        bool isFocused = false;
        Rectangle caretArea;
        float caretAlpha = 0.0f;
    };
}
