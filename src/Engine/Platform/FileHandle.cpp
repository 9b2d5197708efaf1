/*
 * Wraps one POSIX descriptor and moves bytes through it with no buffer in between. Both public
 * opens differ only in their flags and meet in Open, which turns the path into a native one, opens
 * it, and stores the descriptor only once it has passed the folder check. Reads and writes loop
 * until the request is met, because the system may transfer fewer bytes than asked in one call.
 * Close sets m_Descriptor back to -1, the value IsOpen tests, so the object can be opened again
 * and the destructor does not close twice.
 */
#include "Engine/Platform/FileHandle.h"

#include "Engine/Platform/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kvar::Platform
{
    FileHandle::~FileHandle()
    {
        if (IsOpen())
        {
            Close();
        }
    }

    bool FileHandle::OpenForRead(const char16_t* path)
    {
        return Open(path, O_RDONLY);
    }

    bool FileHandle::OpenForWrite(const char16_t* path)
    {
        return Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    }

    bool FileHandle::Open(const char16_t* path, int flags)
    {
        // Opening again gives up the file held so far, even when the new open then fails.
        if (IsOpen())
        {
            Close();
        }
        const std::string native = ResolveNativePath(path);
        if (native.empty())
        {
            m_ErrorCode = ENOENT;
            return false;
        }
        int descriptor;
        do
        {
            // O_CLOEXEC keeps the descriptor out of programs this process starts. The mode counts
            // only when O_CREAT makes the file, and the umask takes bits away from it: 0666 under
            // a umask of 022 gives 0644.
            descriptor = ::open(native.c_str(), flags | O_CLOEXEC, 0666);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
        {
            m_ErrorCode = unsigned(errno);
            return false;
        }
        // A folder opens for reading here but is no file to the system.
        struct stat info;
        if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode))
        {
            m_ErrorCode = EISDIR;
            ::close(descriptor);
            return false;
        }
        m_Descriptor = descriptor;
        return true;
    }

    long FileHandle::Read(void* destination, size_t bytes)
    {
        auto* out = static_cast<unsigned char*>(destination);
        size_t total = 0;
        while (total < bytes)
        {
            const ssize_t count = ::read(m_Descriptor, out + total, bytes - total);
            if (count < 0)
            {
                if (errno == EINTR)
                {
                    continue;
                }
                // An error after some bytes have arrived returns the count of those bytes; -1
                // means that nothing was read.
                return total > 0 ? long(total) : -1;
            }
            if (count == 0)
            {
                break;
            }
            total += size_t(count);
        }
        return long(total);
    }

    long FileHandle::ReadAt(void* destination, size_t bytes, long long offset) const
    {
        auto* out = static_cast<unsigned char*>(destination);
        size_t total = 0;
        while (total < bytes)
        {
            // pread takes its own offset and leaves the file position alone. When a request at
            // offset 4000 first yields 100 bytes, the next call starts at 4100.
            const ssize_t count = ::pread(m_Descriptor, out + total, bytes - total, off_t(offset) + off_t(total));
            if (count < 0)
            {
                if (errno == EINTR)
                {
                    continue;
                }
                return total > 0 ? long(total) : -1;
            }
            if (count == 0)
            {
                break;
            }
            total += size_t(count);
        }
        return long(total);
    }

    long long FileHandle::GetSize() const
    {
        struct stat info;
        if (!IsOpen() || ::fstat(m_Descriptor, &info) != 0)
        {
            return -1;
        }
        return static_cast<long long>(info.st_size);
    }

    long long FileHandle::GetPosition() const
    {
        if (!IsOpen())
        {
            return -1;
        }
        // Moving by 0 from the current place changes nothing and returns the position.
        return static_cast<long long>(::lseek(m_Descriptor, 0, SEEK_CUR));
    }

    bool FileHandle::Write(const void* source, size_t bytes)
    {
        const auto* in = static_cast<const unsigned char*>(source);
        while (bytes > 0)
        {
            const ssize_t count = ::write(m_Descriptor, in, bytes);
            if (count < 0)
            {
                if (errno == EINTR)
                {
                    continue;
                }
                m_ErrorCode = unsigned(errno);
                return false;
            }
            in += count;
            // After a partial write the loop goes on with the rest: of 1000 bytes with 600 taken,
            // the next call gets the last 400.
            bytes -= size_t(count);
        }
        return true;
    }

    bool FileHandle::Close()
    {
        if (!IsOpen())
        {
            return false;
        }
        // Linux releases the descriptor even when close reports an error, so
        // it must not be closed again.
        const int result = ::close(m_Descriptor);
        m_Descriptor = -1;
        return result == 0;
    }
}
