/*
 * Looks at and changes entries by path, keeping no state between calls. Functions that take a path
 * resolve it first and make no system call on it when the result is empty. The destination check,
 * rename and delete go through ResolveNativeFolders, so they agree on the last name of a file
 * about to be replaced; the others go through ResolveNativePath.
 */
#include "Engine/Platform/FileOperations.h"

#include "Engine/Platform/FileStatus.h"
#include "Engine/Platform/NativePath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kvar::Platform
{
    bool GetFindData(const char16_t* path, FindData& data)
    {
        const std::string native = ResolveNativePath(path);
        struct stat info;
        if (native.empty() || ::stat(native.c_str(), &info) != 0)
        {
            return false;
        }
        std::string name = native;
        // A trailing slash would leave an empty name after the cut below: "/data/maps/" becomes
        // "/data/maps" and then "maps". The size tests here and below keep the root "/" whole.
        while (name.size() > 1 && name.back() == '/')
        {
            name.pop_back();
        }
        const size_t slash = name.find_last_of('/');
        if (slash != std::string::npos && name.size() > 1)
        {
            name.erase(0, slash + 1);
        }
        // The name comes from the path but the rest from stat, which follows links, so a link is
        // described under its own name with its target's kind, size and time.
        FillFindData(name.c_str(), info, KindOf(info), data);
        return true;
    }

    bool DoesPathExist(const char16_t* path)
    {
        const std::string native = ResolveNativePath(path);
        struct stat info;
        // stat follows links, so a link that leads nowhere counts as missing.
        return !native.empty() && ::stat(native.c_str(), &info) == 0;
    }

    bool CreateFolder(const char16_t* path)
    {
        const std::string native = ResolveNativePath(path);
        // A folder that already exists also gives false, since mkdir refuses a taken name.
        return !native.empty() && ::mkdir(native.c_str(), 0777) == 0;
    }

    bool SetFileWritable(const char16_t* path, bool writable)
    {
        const std::string native = ResolveNativePath(path);
        struct stat info;
        if (native.empty() || ::stat(native.c_str(), &info) != 0)
        {
            return false;
        }
        // Drops the file type and keeps the permission bits together with the set-user-ID,
        // set-group-ID and sticky bits, so chmod does not clear those.
        const mode_t permissions = info.st_mode & 07777;
        // The two directions are not exact opposites: 0664 made read-only is 0444, and made
        // writable again it is 0644, without the group's write bit.
        const mode_t changed = writable ? (permissions | S_IWUSR) : (permissions & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
        return ::chmod(native.c_str(), changed) == 0;
    }

    bool TryOpenForWrite(const char16_t* path, bool& closedCleanly)
    {
        closedCleanly = true;
        const std::string native = ResolveNativePath(path);
        if (native.empty())
        {
            return false;
        }
        // Opened with neither O_TRUNC nor O_CREAT, so an existing file keeps its contents and a
        // missing one shows itself through ENOENT.
        int descriptor = ::open(native.c_str(), O_WRONLY | O_CLOEXEC);
        bool created = false;
        if (descriptor < 0 && errno == ENOENT)
        {
            // O_EXCL makes this fail if another program created the file since the first attempt.
            // So created is true only for a file made by this call, and only then does the unlink
            // below run.
            descriptor = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            created = descriptor >= 0;
        }
        if (descriptor < 0)
        {
            return false;
        }
        closedCleanly = ::close(descriptor) == 0;
        if (created)
        {
            ::unlink(native.c_str());
        }
        return true;
    }

    DestinationStatus GetDestinationStatus(const char16_t* path)
    {
        DestinationStatus status;
        const std::string native = ResolveNativeFolders(path);
        struct stat info;
        if (native.empty() || ::lstat(native.c_str(), &info) != 0)
        {
            // A missing entry leaves the status as constructed. Another error, such as EACCES from
            // a folder that may not be searched, is kept apart so that it is not taken for a free
            // name.
            if (!native.empty() && errno != ENOENT)
            {
                status.m_Kind = DestinationStatus::Kind::Unreachable;
                status.m_ErrorCode = unsigned(errno);
            }
            return status;
        }
        // A link counts as what it leads to; one that leads nowhere is no file.
        if (S_ISLNK(info.st_mode) && ::stat(native.c_str(), &info) != 0)
        {
            status.m_Kind = DestinationStatus::Kind::NotAFile;
            return status;
        }
        // For a link, the stat above has overwritten info, so from here on it describes the
        // target.
        if (!S_ISREG(info.st_mode))
        {
            status.m_Kind = DestinationStatus::Kind::NotAFile;
            return status;
        }
        status.m_Kind = DestinationStatus::Kind::File;
        // AT_EACCESS checks with the effective user and group, as opening the file would; without
        // it the real ones are used.
        status.m_IsWritable = ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) == 0;
        // Only the nine read, write and execute bits are passed on: 04755 becomes 0755.
        status.m_Attributes.m_Permissions = unsigned(info.st_mode & 0777);
        status.m_Attributes.m_Owner = unsigned(info.st_uid);
        status.m_Attributes.m_Group = unsigned(info.st_gid);
        return status;
    }

    bool RenameFile(const char16_t* oldPath, const char16_t* newPath, unsigned& errorCode)
    {
        errorCode = 0;
        const std::string from = ResolveNativeFolders(oldPath);
        const std::string to = ResolveNativeFolders(newPath);
        if (from.empty() || to.empty())
        {
            errorCode = ENOENT;
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) != 0)
        {
            errorCode = unsigned(errno);
            return false;
        }
        return true;
    }

    bool DeleteFile(const char16_t* path)
    {
        unsigned errorCode = 0;
        return DeleteFile(path, errorCode);
    }

    bool DeleteFile(const char16_t* path, unsigned& errorCode)
    {
        const std::string native = ResolveNativeFolders(path);
        if (native.empty())
        {
            errorCode = unsigned(ENOENT);
            return false;
        }
        // unlink removes a link itself and not its target, and it refuses a folder.
        if (::unlink(native.c_str()) != 0)
        {
            errorCode = unsigned(errno);
            return false;
        }
        errorCode = 0;
        return true;
    }

    bool IsNameTakenError(unsigned errorCode)
    {
        // EEXIST is what open reports for O_CREAT with O_EXCL when the name already exists.
        return errorCode == unsigned(EEXIST);
    }

    unsigned GetProcessIdentifier()
    {
        return unsigned(::getpid());
    }
}
