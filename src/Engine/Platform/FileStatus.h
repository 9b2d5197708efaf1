#pragma once
// Turns what the operating system tells about an entry into a FindData.
// Shared by the platform's own sources only.

#include "Engine/Platform/FindData.h"

#include <sys/stat.h>

namespace Kvar::Platform
{
    FileTime ToFileTime(const struct timespec& time);

    // File for a regular file, Folder for a folder, Other for the rest.
    FindData::Kind KindOf(const struct stat& info);

    void FillFindData(const char* nativeName, const struct stat& info, FindData::Kind kind, FindData& data);
}
