#pragma once

#include <compare>
#include <cstdint>

namespace Kvar
{
    // A point in time as the file layer stores it: 100-nanosecond intervals
    // since 1 January 1601 (UTC), kept as two 32-bit words, low word first, so
    // that records holding one keep the layout the game's files were made with.
    struct FileTime
    {
        uint32_t m_LowDateTime = 0;
        uint32_t m_HighDateTime = 0;

        uint64_t GetValue() const { return (uint64_t(m_HighDateTime) << 32) | m_LowDateTime; }

        static FileTime FromValue(uint64_t value)
        {
            FileTime time;
            time.m_LowDateTime = uint32_t(value);
            time.m_HighDateTime = uint32_t(value >> 32);
            return time;
        }

        friend bool operator==(const FileTime& a, const FileTime& b) { return a.GetValue() == b.GetValue(); }
        friend std::strong_ordering operator<=>(const FileTime& a, const FileTime& b)
        {
            return a.GetValue() <=> b.GetValue();
        }
    };
}
