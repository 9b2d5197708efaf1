// What the headless player says on standard output, one line at a time and
// flushed at once (the tests read it while the player runs), and the
// conversions between the command line's narrow text and the game's wide text.

#pragma once

#include <string>

namespace Kvar::Headless
{
    void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
    std::u16string Wide(const std::string& text);
    // Truncated past 1,023 bytes, which no name the player prints reaches.
    std::string Narrow(const char16_t* text);
}
