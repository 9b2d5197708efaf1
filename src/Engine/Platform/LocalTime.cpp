#include "Engine/Platform/LocalTime.h"

#include <ctime>

namespace Kvar::Platform
{
    namespace
    {
        LocalTimeSource s_LocalTimeSource = nullptr;

        void ReadSystemClock(DateTime& dateTime)
        {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            std::tm local{};
            ::localtime_r(&now.tv_sec, &local);
            dateTime.m_Year = local.tm_year + 1900;
            dateTime.m_Month = local.tm_mon + 1;
            dateTime.m_DayOfWeek = local.tm_wday;
            dateTime.m_Day = local.tm_mday;
            dateTime.m_Hour = local.tm_hour;
            dateTime.m_Minute = local.tm_min;
            // A leap second shows as the 59th, as the system's records allow no 60.
            dateTime.m_Second = local.tm_sec > 59 ? 59 : local.tm_sec;
            dateTime.m_Millisecond = int(now.tv_nsec / 1000000);
        }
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
