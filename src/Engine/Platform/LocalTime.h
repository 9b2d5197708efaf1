#pragma once

#include "Engine/Platform/DateTime.h"

namespace Kvar::Platform
{
    using LocalTimeSource = void (*)(DateTime& dateTime);

    // The current date and time in the local time zone.
    void GetLocalTime(DateTime& dateTime);

    // The last time the file at the path (as the file layer gives paths) was
    // written, in the local time zone. False for a file that cannot be
    // found, which gives this platform's zero time (1 January 1970, 00:00
    // UTC) in local time.
    bool GetFileWriteLocalTime(const char16_t* path, DateTime& dateTime);

    // Replaces the clock GetLocalTime reads, so that tests get fixed stamps;
    // NULL restores the system's clock. Returns the source it replaces.
    LocalTimeSource SetLocalTimeSource(LocalTimeSource source);
}
