#pragma once
// Time as text and the local calendar stamp.

#include "Engine/Platform/DateTime.h"

namespace Kvar
{
    struct TimeOfDay;

    // "h:mm:ss" of a time split by String::SplitTimeOfDay, each part rounded
    // to a whole number (so 59.6 seconds print as 60). The text lives in the
    // string library's temporary format buffer, valid until its next use.
    const char16_t* FormatTime(const TimeOfDay& time);

    // The current local date and time.
    DateTime& GetLocalDateTime(DateTime& dateTime);
}
