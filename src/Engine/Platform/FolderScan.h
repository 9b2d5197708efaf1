#pragma once

#include "Engine/Platform/FindData.h"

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
}
