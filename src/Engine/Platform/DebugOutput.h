#pragma once
// The debugger output of this platform: every report line ends here. It is
// standard error, because standard output belongs to the tool's own lines.

namespace Kvar::Platform
{
    // Writes the text as UTF-8 to standard error, as it stands (no line break added).
    void OutputDebugString(const char16_t* text);

    // Whether the debug output so far ends with a line break (true before
    // anything was written), so that a closing line can start on its own
    // after a report that had none.
    bool IsDebugOutputAtLineStart();

    // No debugger is ever attached in the sense that silences assertions.
    bool IsDebuggerPresent();

    // The system's text for an error code (errno value), UTF-8 decoded into
    // dest; an unknown code still yields the library's "Unknown error" text.
    void GetSystemErrorText(unsigned errorCode, char16_t* dest, int destinationSize);
}
