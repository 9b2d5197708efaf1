/*
 * Turns a split time of day into text such as "1:05:09" in the shared temporary buffer, and
 * fetches the local date and time.
 */
#include "Engine/Time/TimeFunctions.h"

#include "Engine/Platform/LocalTime.h"
#include "Engine/String/String.h"

namespace Kvar
{
    const char16_t* FormatTime(const TimeOfDay& time)
    {
        return String::FormatTemp(u"%01.0f:%02.0f:%02.0f", double(time.m_Hours), double(time.m_Minutes),
                                  double(time.m_Seconds));
    }

    DateTime& GetLocalDateTime(DateTime& dateTime)
    {
        Platform::GetLocalTime(dateTime);
        return dateTime;
    }
}
