/*
 * Formats lines straight to standard output, and converts text through temporary buffers that the
 * Platform converters fill; the returned string ends at the buffer's first terminator.
 */
#include "HeadlessText.h"

#include "Engine/Platform/TextConversion.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Kvar::Headless
{
    void Say(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        std::vprintf(format, arguments);
        va_end(arguments);
        std::putchar('\n');
        std::fflush(stdout);
    }

    std::u16string Wide(const std::string& text)
    {
        // One unit per byte and one for the terminator: "abc" gets 4.
        std::vector<char16_t> buffer(text.size() + 1);
        Platform::NarrowToWide(text.c_str(), buffer.data(), int(buffer.size()));
        return std::u16string(buffer.data());
    }

    std::string Narrow(const char16_t* text)
    {
        std::vector<char> buffer(1024);
        // A null text is converted as an empty one.
        Platform::WideToNarrow(text != nullptr ? text : u"", buffer.data(), int(buffer.size()));
        return std::string(buffer.data());
    }
}
