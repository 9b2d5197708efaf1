/*
 * Turns a POSIX stat record into the engine's FindData, with the entry's kind chosen by the caller
 * and its time converted to 100-nanosecond units since 1601.
 */
#include "Engine/Platform/FileStatus.h"

#include "Engine/Platform/NativePath.h"

namespace Kvar::Platform
{
    FileTime ToFileTime(const struct timespec& time)
    {
        // Seconds from 1601-01-01 to 1970-01-01.
        constexpr int64_t EPOCH_DIFFERENCE = 11644473600LL;
        const int64_t seconds = int64_t(time.tv_sec) + EPOCH_DIFFERENCE;
        // A time before 1601 has no unsigned value and becomes the zero time.
        if (seconds < 0)
        {
            return FileTime();
        }
        // One second holds 10000000 units: 1 second and 500 nanoseconds after the 1970 epoch gives
        // 11644473601 * 10000000 + 5 = 116444736010000005.
        return FileTime::FromValue(uint64_t(seconds) * 10000000ULL + uint64_t(time.tv_nsec) / 100ULL);
    }

    FindData::Kind KindOf(const struct stat& info)
    {
        if (S_ISREG(info.st_mode))
        {
            return FindData::Kind::File;
        }
        return S_ISDIR(info.st_mode) ? FindData::Kind::Folder : FindData::Kind::Other;
    }

    void FillFindData(const char* nativeName, const struct stat& info, FindData::Kind kind, FindData& data)
    {
        FromNativePath(nativeName, data.m_Name);
        data.m_Kind = kind;
        data.m_IsHidden = nativeName[0] == '.';
        // One write bit is enough to make the entry count as writable: 0444 is read-only, 0464 is
        // not.
        data.m_IsReadOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        data.m_LastWriteTime = ToFileTime(info.st_mtim);
        data.m_Size = S_ISREG(info.st_mode) ? uint64_t(info.st_size) : 0;
    }
}
