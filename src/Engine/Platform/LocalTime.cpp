/*
 * Fills DateTime records in the local time zone, from the clock or from a file's last write. Both
 * paths convert through ToLocalDateTime, which leaves the milliseconds at 0; just the clock path
 * then sets them. A source set by SetLocalTimeSource replaces the clock for GetLocalTime and has
 * no effect on file times.
 */
#include "Engine/Platform/LocalTime.h"

#include "Engine/Platform/NativePath.h"

#include <sys/stat.h>

#include <ctime>

namespace Kvar::Platform
{
    namespace
    {
        LocalTimeSource s_LocalTimeSource = nullptr;

        void ToLocalDateTime(time_t seconds, DateTime& dateTime)
        {
            std::tm local{};
            ::localtime_r(&seconds, &local);
            // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1
            // (January).
            dateTime.m_Year = local.tm_year + 1900;
            dateTime.m_Month = local.tm_mon + 1;
            dateTime.m_DayOfWeek = local.tm_wday;
            dateTime.m_Day = local.tm_mday;
            dateTime.m_Hour = local.tm_hour;
            dateTime.m_Minute = local.tm_min;
            // A leap second shows as the 59th, as the system's records allow no 60.
            dateTime.m_Second = local.tm_sec > 59 ? 59 : local.tm_sec;
            dateTime.m_Millisecond = 0;
        }

        void ReadSystemClock(DateTime& dateTime)
        {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            ToLocalDateTime(now.tv_sec, dateTime);
            // Must follow the conversion, which clears this field. The value is cut, not rounded:
            // 999999999 ns gives 999.
            dateTime.m_Millisecond = int(now.tv_nsec / 1000000);
        }
    }

    bool GetFileWriteLocalTime(const char16_t* path, DateTime& dateTime)
    {
        // The zone is read again: the reentrant conversion alone keeps the one it read first.
        ::tzset();
        struct stat info{};
        const bool isFound = path != nullptr && ::stat(ResolveNativePath(path).c_str(), &info) == 0;
        ToLocalDateTime(isFound ? info.st_mtim.tv_sec : time_t(0), dateTime);
        return isFound;
    }

    void GetLocalTime(DateTime& dateTime)
    {
        if (s_LocalTimeSource != nullptr)
        {
            s_LocalTimeSource(dateTime);
            return;
        }
        ReadSystemClock(dateTime);
    }

    LocalTimeSource SetLocalTimeSource(LocalTimeSource source)
    {
        const LocalTimeSource previous = s_LocalTimeSource;
        s_LocalTimeSource = source;
        return previous;
    }
}
