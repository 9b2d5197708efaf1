#include "Engine/Platform/FileHandle.h"

#include "Engine/Platform/FileAttributes.h"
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
        // Without waiting: the kind is only known once the entry is open.
        if (!Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY))
        {
            return false;
        }
        struct stat info;
        if (::fstat(m_Descriptor, &info) != 0)
        {
            Fail();
            return false;
        }
        if (!S_ISREG(info.st_mode))
        {
            // A folder opens for reading here but is no file to the system.
            m_ErrorCode = S_ISDIR(info.st_mode) ? unsigned(EISDIR) : NOT_A_FILE;
            ::close(m_Descriptor);
            m_Descriptor = -1;
            return false;
        }
        // Reads of a regular file never wait anyway; the flag goes so that
        // nothing later mistakes a short read for the end of the file.
        const int flags = ::fcntl(m_Descriptor, F_GETFL);
        if (flags < 0 || ::fcntl(m_Descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        {
            Fail();
            return false;
        }
        return true;
    }

    bool FileHandle::OpenForWrite(const char16_t* path)
    {
        if (!Open(path, O_WRONLY | O_CREAT | O_TRUNC))
        {
            return false;
        }
        // A folder cannot be opened for writing, but checked all the same.
        struct stat info;
        if (::fstat(m_Descriptor, &info) != 0 || S_ISDIR(info.st_mode))
        {
            m_ErrorCode = unsigned(EISDIR);
            ::close(m_Descriptor);
            m_Descriptor = -1;
            return false;
        }
        return true;
    }

    bool FileHandle::CreateNew(const char16_t* path, const FileAttributes* copied)
    {
        if (IsOpen())
        {
            Close();
        }
        m_ErrorCode = 0;
        const std::string native = ResolveNativeFolders(path);
        if (native.empty())
        {
            m_ErrorCode = unsigned(ENOENT);
            return false;
        }
        // Never wider than the file it replaces, not even for a moment: the
        // creation mask can only take permissions away.
        const mode_t permissions = copied != nullptr ? mode_t(copied->m_Permissions & 0777) : mode_t(0666);
        int descriptor;
        do
        {
            descriptor = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
        {
            m_ErrorCode = unsigned(errno);
            return false;
        }
        if (copied != nullptr)
        {
            // Owner first: changing it may clear permission bits. A user may
            // give a file to a group of theirs but not to another user; then
            // the group alone is kept, and when that is refused too, the
            // file stays this user's.
            bool applied = ::fchown(descriptor, uid_t(copied->m_Owner), gid_t(copied->m_Group)) == 0;
            if (!applied && errno == EPERM)
            {
                applied = ::fchown(descriptor, uid_t(-1), gid_t(copied->m_Group)) == 0 || errno == EPERM;
            }
            applied = applied && ::fchmod(descriptor, permissions) == 0;
            if (!applied)
            {
                m_ErrorCode = unsigned(errno);
                ::close(descriptor);
                ::unlink(native.c_str());
                return false;
            }
        }
        m_Descriptor = descriptor;
        return true;
    }

    bool FileHandle::Open(const char16_t* path, int flags)
    {
        if (IsOpen())
        {
            Close();
        }
        m_ErrorCode = 0;
        const std::string native = ResolveNativePath(path);
        if (native.empty())
        {
            m_ErrorCode = unsigned(ENOENT);
            return false;
        }
        int descriptor;
        do
        {
            descriptor = ::open(native.c_str(), flags | O_CLOEXEC, 0666);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
        {
            m_ErrorCode = unsigned(errno);
            return false;
        }
        m_Descriptor = descriptor;
        return true;
    }

    void FileHandle::Fail()
    {
        m_ErrorCode = unsigned(errno);
        ::close(m_Descriptor);
        m_Descriptor = -1;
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
                m_ErrorCode = unsigned(errno);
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
