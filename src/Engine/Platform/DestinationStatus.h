#pragma once

#include "Engine/Platform/FileAttributes.h"

namespace Kvar::Platform
{
    // What stands at a path that a new file is about to replace (see
    // GetDestinationStatus in FileOperations.h).
    struct DestinationStatus
    {
        enum class Kind
        {
            Missing,     // nothing of that name (its folder may be missing too)
            File,        // a regular file, or a link to one
            NotAFile,    // a folder, a pipe, a device, a socket, a link to one of those or to nothing
            Unreachable, // the system would not say (m_ErrorCode tells why)
        };

        Kind m_Kind = Kind::Missing;
        // File: this process may write it.
        bool m_IsWritable = false;
        // File: its permissions and owner (a link's: its target's).
        FileAttributes m_Attributes;
        // Unreachable: the system's error code.
        unsigned m_ErrorCode = 0;
    };
}
