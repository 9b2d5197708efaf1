#pragma once

namespace Kvar::Platform
{
    // By default the system ends a process that writes into a closed pipe
    // (standard error read by a program that went away) or past its file size
    // limit, in the middle of the write: no report, no clean-up, temporary
    // files left behind. Once these signals are ignored, such a write fails
    // like any other (its error says why) and is handled where it happens.
    // For programs, at start-up; libraries leave the signals alone.
    void IgnoreWriteFailureSignals();
}
