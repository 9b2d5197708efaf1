/*
 * Translates between the game's backslash UTF-16 paths and the system's slash UTF-8 ones, and
 * finds files whose names differ in case. Wide paths to be resolved go through ToNativePath first;
 * ResolveNative then walks the path from its start, one name at a time, and lists a folder only
 * where the name as written is not there. Nothing is cached, so a repeated call looks at the disk
 * again.
 */
#include "Engine/Platform/NativePath.h"

#include "Engine/Platform/TextConversion.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace Kvar::Platform
{
    namespace
    {
        bool EntryExists(const std::string& path)
        {
            struct stat info;
            // lstat does not follow a link, so a link whose target is gone still counts as an
            // entry.
            return ::lstat(path.empty() ? "." : path.c_str(), &info) == 0;
        }

        bool IsEqualIgnoringAsciiCase(const char* a, const char* b)
        {
            for (;; ++a, ++b)
            {
                char ca = *a;
                char cb = *b;
                // Only A to Z are folded ('A' 65 + 32 = 'a' 97); the bytes of other UTF-8
                // characters must match exactly.
                if (ca >= 'A' && ca <= 'Z') ca = char(ca + 32);
                if (cb >= 'A' && cb <= 'Z') cb = char(cb + 32);
                if (ca != cb)
                {
                    return false;
                }
                if (ca == 0)
                {
                    return true;
                }
            }
        }

        // The folder's entry that equals name when case is ignored; empty
        // when there is none or the folder cannot be listed.
        std::string FindEntryIgnoringCase(const std::string& folder, const char* name)
        {
            std::string match;
            DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
            if (dir == nullptr)
            {
                return match;
            }
            while (const dirent* entry = ::readdir(dir))
            {
                // readdir gives entries in no fixed order, so the smallest in byte order is kept:
                // with both Ship.mesh and ship.mesh there, Ship.mesh wins.
                if (IsEqualIgnoringAsciiCase(entry->d_name, name) &&
                    (match.empty() || std::strcmp(entry->d_name, match.c_str()) < 0))
                {
                    match = entry->d_name;
                }
            }
            ::closedir(dir);
            return match;
        }
    }

    std::string ToNativePath(const char16_t* path)
    {
        std::string native = ToUtf8(path);
        for (char& c : native)
        {
            if (c == '\\')
            {
                c = '/';
            }
        }
        return native;
    }

    std::string ResolveNativePath(const char16_t* path)
    {
        return ResolveNative(ToNativePath(path));
    }

    std::string ResolveNativeFolders(const char16_t* path)
    {
        const std::string native = ToNativePath(path);
        const size_t slash = native.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
        {
            return native;
        }
        // For Data/Sub/New.bin the slash is at 8: Data/Sub is resolved and /New.bin is put back
        // unchanged.
        return ResolveNative(native.substr(0, slash)) + native.substr(slash);
    }

    std::string ResolveNative(const std::string& native)
    {
        // A path that exists as written needs no walk and comes back unchanged, doubled slashes
        // included.
        if (native.empty() || EntryExists(native))
        {
            return native;
        }

        std::string resolved;
        if (native[0] == '/')
        {
            resolved = "/";
        }
        size_t position = 0;
        bool matching = true;
        while (position < native.size())
        {
            size_t end = native.find('/', position);
            if (end == std::string::npos)
            {
                end = native.size();
            }
            const std::string name = native.substr(position, end - position);
            position = end + 1;
            // A leading, doubled or trailing slash yields an empty name, so the walk turns a//b
            // into a/b.
            if (name.empty())
            {
                continue;
            }
            // Taken before the separator and name are added: this is the folder to list for a
            // match, and empty stands for the current one.
            const std::string folder = resolved;
            if (!resolved.empty() && resolved.back() != '/')
            {
                resolved += '/';
            }
            if (!matching || name == "." || name == "..")
            {
                resolved += name;
                continue;
            }
            const size_t nameStart = resolved.size();
            resolved += name;
            if (EntryExists(resolved))
            {
                continue;
            }
            const std::string match = FindEntryIgnoringCase(folder, name.c_str());
            if (match.empty())
            {
                // Below a missing name nothing can exist; the rest stays as given.
                matching = false;
                continue;
            }
            // Overwrites just the last name: for data/ship.mesh beside a folder Data, nameStart is
            // 0 and data turns into Data, so the next name is looked up below the real folder.
            resolved.replace(nameStart, std::string::npos, match);
        }
        // The walk drops a trailing slash, so it is restored here.
        if (native.back() == '/' && !resolved.empty() && resolved.back() != '/')
        {
            resolved += '/';
        }
        return resolved;
    }

    bool FromNativePath(const char* nativePath, StringBuffer dest)
    {
        const bool fitted = NarrowToWide(nativePath, dest.m_Buffer, dest.m_BufferSize) != 0;
        for (char16_t* p = dest.m_Buffer; *p != 0; ++p)
        {
            if (*p == u'/')
            {
                *p = u'\\';
            }
        }
        return fitted;
    }

    void ShowPath(const char16_t* path, StringBuffer dest)
    {
        if (dest.m_Buffer == nullptr || dest.m_BufferSize < 1)
        {
            return;
        }
        int i = 0;
        // Leaves one place for the terminator: a size of 4 holds 3 characters. A null path gives
        // empty text.
        for (; path != nullptr && path[i] != 0 && i < dest.m_BufferSize - 1; ++i)
        {
            dest.m_Buffer[i] = path[i] == u'\\' ? u'/' : path[i];
        }
        dest.m_Buffer[i] = 0;
    }
}
