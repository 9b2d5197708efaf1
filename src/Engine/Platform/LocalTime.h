#pragma once

#include "Engine/Platform/DateTime.h"

namespace Kvar::Platform
{
    using LocalTimeSource = void (*)(DateTime& dateTime);

    // The current date and time in the local time zone.
    void GetLocalTime(DateTime& dateTime);

    // Replaces the clock GetLocalTime reads, so that tests get fixed stamps;
    // NULL restores the system's clock. Returns the source it replaces.
    LocalTimeSource SetLocalTimeSource(LocalTimeSource source);
}
