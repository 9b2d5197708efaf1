#include "Engine/Platform/ProgramFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Kvar::Platform
{
    uint32_t GetProgramFileSize()
    {
        // The name is asked for as the original asked for it (256 characters),
        // so a program in a deeper folder counts as not found there too.
        constexpr size_t NAME_CAPACITY = 256;
        char name[NAME_CAPACITY * 4 + 1];
        const ssize_t length = readlink("/proc/self/exe", name, sizeof(name) - 1);
        if (length <= 0)
        {
            return 0;
        }
        name[length] = 0;
        size_t characters = 0;
        for (ssize_t i = 0; i < length; ++i)
        {
            // Count code points: every byte but a UTF-8 continuation starts one.
            characters += (static_cast<unsigned char>(name[i]) & 0xC0u) != 0x80u ? 1u : 0u;
        }
        struct stat info;
        if (characters >= NAME_CAPACITY || stat(name, &info) != 0 || !S_ISREG(info.st_mode))
        {
            return 0;
        }
        return static_cast<uint32_t>(static_cast<uint64_t>(info.st_size));
    }
}
