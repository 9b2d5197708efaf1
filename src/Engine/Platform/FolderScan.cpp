/*
 * Lists a folder in a fixed order by taking in all names first and looking at each entry later.
 * Open collects and sorts the names, Next walks them with m_Next and reads the status of each as
 * it is reached, and Close drops them. The directory stays open in between because Next looks
 * names up relative to its descriptor.
 */
#include "Engine/Platform/FolderScan.h"

#include "Engine/Platform/FileStatus.h"
#include "Engine/Platform/NativePath.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace Kvar::Platform
{
    FolderScan::~FolderScan()
    {
        if (m_pDirectory != nullptr)
        {
            Close();
        }
    }

    bool FolderScan::Open(const char16_t* folder)
    {
        if (m_pDirectory != nullptr)
        {
            Close();
        }
        m_Names.clear();
        m_Next = 0;
        const std::string native = ResolveNativePath(folder);
        // An empty native path lists the current folder.
        DIR* directory = ::opendir(native.empty() ? "." : native.c_str());
        if (directory == nullptr)
        {
            return false;
        }
        m_pDirectory = directory;
        while (const dirent* entry = ::readdir(directory))
        {
            const char* name = entry->d_name;
            // Matches exactly "." and "..", so a hidden entry such as ".cfg" is still listed.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            {
                continue;
            }
            m_Names.emplace_back(name);
        }
        std::sort(m_Names.begin(), m_Names.end());
        return true;
    }

    bool FolderScan::Next(FindData& data)
    {
        if (m_pDirectory == nullptr)
        {
            return false;
        }
        // Looking names up through the descriptor stays with the opened folder even if it is
        // renamed during the scan.
        const int folder = ::dirfd(static_cast<DIR*>(m_pDirectory));
        while (m_Next < m_Names.size())
        {
            // m_Next moves on before the status is read, so an entry that is passed over is not
            // tried again.
            const std::string& name = m_Names[m_Next++];
            struct stat info;
            // An entry removed since the listing is passed over.
            if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            {
                continue;
            }
            FindData::Kind kind = KindOf(info);
            if (S_ISLNK(info.st_mode))
            {
                struct stat target;
                // With flags of 0 the link is followed; the call above described the link itself.
                const bool isFileLink = ::fstatat(folder, name.c_str(), &target, 0) == 0 && S_ISREG(target.st_mode);
                if (isFileLink)
                {
                    // Size, time and permissions now come from the target, while the name stays
                    // the link's. Other links keep their own values.
                    info = target;
                }
                kind = isFileLink ? FindData::Kind::File : FindData::Kind::Other;
            }
            FillFindData(name.c_str(), info, kind, data);
            return true;
        }
        return false;
    }

    bool FolderScan::Close()
    {
        if (m_pDirectory == nullptr)
        {
            return false;
        }
        const int result = ::closedir(static_cast<DIR*>(m_pDirectory));
        m_pDirectory = nullptr;
        m_Names.clear();
        m_Next = 0;
        return result == 0;
    }
}
