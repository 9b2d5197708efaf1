#pragma once

#include "Engine/Platform/FileTime.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    // What the platform tells about one directory entry.
    struct FindData
    {
        enum class Kind
        {
            File,
            Folder,
            // Neither a file to read nor a folder to enter: a link to a folder
            // (scans never follow those), a device, a pipe, a socket.
            Other,
        };

        FixedString<260> m_Name; // the entry's own name, without its folder
        Kind m_Kind = Kind::Other;
        bool m_IsHidden = false;   // the name starts with a dot
        bool m_IsReadOnly = false; // nobody may write it
        FileTime m_LastWriteTime;
        uint64_t m_Size = 0;
    };
}
