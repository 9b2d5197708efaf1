#pragma once

#include "Engine/Platform/FindData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kvar::Platform
{
    // Lists the entries of one folder, sorted by name (byte order of their
    // UTF-8 form) so that every machine sees the same order; "." and ".."
    // are left out. A link to a file is listed as that file; a link to a
    // folder is listed as Kind::Other, so walking a tree never follows one.
    class FolderScan
    {
    public:
        FolderScan() = default;
        ~FolderScan();
        FolderScan(const FolderScan&) = delete;
        FolderScan& operator=(const FolderScan&) = delete;

        // False when the folder does not exist or cannot be listed.
        bool Open(const char16_t* folder);
        // The next entry; false after the last.
        bool Next(FindData& data);
        // False when the system reported an error while closing.
        bool Close();

    private:
        void* m_pDirectory = nullptr;
        std::vector<std::string> m_Names;
        size_t m_Next = 0;
    };

    // The working folder named by its device and node: the same while the
    // process stays in one folder, whatever path led there. Relative paths
    // name other entries once it changes.
    struct FolderIdentity
    {
        uint64_t m_Device = 0;
        uint64_t m_Node = 0;

        bool operator==(const FolderIdentity&) const = default;
    };
    FolderIdentity GetWorkingFolderIdentity();
}
