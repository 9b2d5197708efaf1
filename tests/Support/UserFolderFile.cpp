/*
 * Cuts the root's length off a directory's path, turns backslashes into slashes and appends the
 * file name.
 */
#include "Support/UserFolderFile.h"

#include "Engine/Core/Core.h"

namespace Kvar::Test
{
    std::string UserFolderFileRelative(const TempFolder& root, int directoryIndex, const std::string& fileName)
    {
        const std::u16string folder = g_Core.GetDirectoryPath(directoryIndex).Get();
        const std::u16string rootPath = root.Path();
        std::string relative;
        // The prefix is dropped by length, uncompared, so the folder must start with the root's
        // path.
        for (size_t i = rootPath.size(); i < folder.size(); ++i)
        {
            relative += folder[i] == u'\\' ? '/' : char(folder[i]);
        }
        while (!relative.empty() && relative.front() == '/')
        {
            relative.erase(0, 1);
        }
        return relative + "/" + fileName;
    }
}
