#pragma once
// Single calls on files and folders by path. Paths are in the system's form
// (see NativePath.h); names that differ only in case from an existing entry
// reach that entry.

#include "Engine/Platform/FindData.h"

namespace Kvar::Platform
{
    // Fills data for the entry the path names (a link is followed); false when
    // there is none.
    bool GetFindData(const char16_t* path, FindData& data);

    // True when the path names an existing file or folder.
    bool DoesPathExist(const char16_t* path);

    // Creates one folder; its parent must exist.
    bool CreateFolder(const char16_t* path);

    // Read-only takes every write permission away; writable gives the owner's
    // back.
    bool SetFileWritable(const char16_t* path, bool writable);

    // Whether the file could be opened for writing, found without changing
    // it: an existing file is opened without emptying it, a missing one is
    // created and removed again. closedCleanly tells whether closing the trial
    // handle succeeded (true when nothing was opened).
    bool TryOpenForWrite(const char16_t* path, bool& closedCleanly);
}
