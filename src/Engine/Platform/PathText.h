#pragma once
// Path composition on the system's own path text (backslashes), as the
// platform's path functions do it; nothing here touches the disk.

#include "Engine/String/StringBuffer.h"

namespace Kvar::Platform
{
    // Appends more to path with one backslash between them (leading
    // backslashes of more are dropped). False, with path unchanged, when the
    // result does not fit.
    bool AppendPath(StringBuffer path, const char16_t* more);
}
