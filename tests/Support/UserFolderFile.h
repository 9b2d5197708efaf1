#pragma once
// Where a user file of the program lies below a test's user data root
// (KVAR_USER_DATA_ROOT set to the folder): the path of a user folder entry
// of the directories table, relative to the root, with slashes, and the
// file's name after it, as TempFolder's helpers take it.

#include "Support/TempFolder.h"

#include <string>

namespace Kvar::Test
{
    std::string UserFolderFileRelative(const TempFolder& root, int directoryIndex, const std::string& fileName);
}
