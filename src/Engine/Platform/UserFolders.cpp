/*
 * Picks the user data folder from the environment, creates its levels on request and converts its
 * path for the caller. The variables are read again on each call, so a change takes effect at
 * once. The final folder test decides the result, whatever happened during creation.
 */
#include "Engine/Platform/UserFolders.h"

#include "Engine/Platform/NativePath.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace Kvar::Platform
{
    namespace
    {
        const char* GetNonEmptyVariable(const char* name)
        {
            const char* value = std::getenv(name);
            // An empty variable counts as unset, so the search falls through to the next one.
            return value != nullptr && value[0] != 0 ? value : nullptr;
        }

        std::string GetConfiguredFolder()
        {
            if (const char* root = GetNonEmptyVariable("KVAR_USER_DATA_ROOT"))
            {
                return root;
            }
            // A relative XDG_DATA_HOME is invalid and must be ignored.
            const char* dataHome = GetNonEmptyVariable("XDG_DATA_HOME");
            if (dataHome != nullptr && dataHome[0] == '/')
            {
                return dataHome;
            }
            if (const char* home = GetNonEmptyVariable("HOME"))
            {
                return std::string(home) + "/.local/share";
            }
            return std::string();
        }

        bool IsFolder(const std::string& path)
        {
            struct stat info;
            return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }

        void CreateLevels(const std::string& path)
        {
            // Starting at 1 skips the root slash: "/a/b" gives "/a", then "/a/b" when no slash is
            // left and substr takes the whole path.
            for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1))
            {
                const std::string level = path.substr(0, slash);
                // A failed mkdir is not reported here; the caller's IsFolder test catches it.
                if (!level.empty() && !IsFolder(level))
                {
                    ::mkdir(level.c_str(), 0777);
                }
                if (slash == std::string::npos)
                {
                    break;
                }
            }
        }
    }

    bool GetLocalAppDataFolder(StringBuffer dest, bool create)
    {
        if (dest.m_BufferSize >= 1)
        {
            dest.m_Buffer[0] = 0;
        }
        std::string folder = GetConfiguredFolder();
        // Stops at one character so that the root "/" is not emptied.
        while (folder.size() > 1 && folder.back() == '/')
        {
            folder.pop_back();
        }
        if (folder.empty())
        {
            return false;
        }
        if (create)
        {
            CreateLevels(folder);
        }
        const bool fitted = FromNativePath(folder.c_str(), dest);
        return fitted && IsFolder(folder);
    }
}
