#pragma once
// Names of data files taken from other data files (a manifest's file names,
// a layout's texture name) are plain file names: the data file search puts
// them below its own folders. A name that could lead the search elsewhere
// is refused rather than trusted.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    namespace DataFileName
    {
        // The name without its folders, in result; true when it may be used.
        // An absolute name (a leading "\" or "/", a drive "X:") or one with a
        // ".." part anywhere is refused with a report naming the file and the
        // key it came from, and result is emptied. An empty name is kept
        // empty and passes: it names nothing.
        bool Clean(const char16_t* name, FixedString<260>& result, const char16_t* sourceFile, const char16_t* key);
    }
}
