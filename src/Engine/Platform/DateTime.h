#pragma once

namespace Kvar
{
    // A calendar date and time of day, as the platform's clock gives it.
    // The field order is the one time-stamped names and saved dates use.
    struct DateTime
    {
        int m_Year = 0;
        int m_Month = 0;     // 1 to 12
        int m_DayOfWeek = 0; // 0 is Sunday
        int m_Day = 0;       // 1 to 31
        int m_Hour = 0;
        int m_Minute = 0;
        int m_Second = 0;
        int m_Millisecond = 0;
    };
}
