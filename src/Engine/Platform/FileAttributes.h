#pragma once

namespace Kvar::Platform
{
    // The permissions and owner of a file, as a new file that replaces it
    // takes them over.
    struct FileAttributes
    {
        unsigned m_Permissions = 0666; // read, write and execute bits of owner, group and others
        unsigned m_Owner = 0;
        unsigned m_Group = 0;
    };
}
