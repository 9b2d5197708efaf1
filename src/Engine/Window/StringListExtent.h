#pragma once
// The size of a block of debug text lines as the debug text draws them: the
// widest line in font 0, and font 0's line height per line (one pixel more
// per line when the debug text has its drop shadow).

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Point.h"

namespace Kvar
{
    Point GetStringListExtent(const DebugTextRender::StringList& lines);
}
