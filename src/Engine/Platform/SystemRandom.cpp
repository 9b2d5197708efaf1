/*
 * Fills a buffer from getrandom, looping because one call may return fewer bytes than asked.
 */
#include "Engine/Platform/SystemRandom.h"

#include <cerrno>
#include <sys/random.h>

namespace Kvar::Platform
{
    bool GetSystemRandomBytes(void* destination, size_t bytes)
    {
        auto* out = static_cast<unsigned char*>(destination);
        while (bytes > 0)
        {
            const ssize_t count = ::getrandom(out, bytes, 0);
            if (count < 0)
            {
                // A signal came before any byte was delivered, so the same request is repeated.
                if (errno == EINTR)
                {
                    continue;
                }
                return false;
            }
            out += count;
            bytes -= size_t(count);
        }
        return true;
    }
}
