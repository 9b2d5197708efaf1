#pragma once
// The one wording of a list given more items than it holds, shared by the
// reads that fail on it and those that keep what fits and read on.

#include "Engine/Debug/Report.h"

namespace Kvar
{
    void FormatExcessText(ReportText& text, const char16_t* countKey, int count, int capacity);
}
