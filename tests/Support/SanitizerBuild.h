#pragma once
// Whether the program runs under AddressSanitizer, which makes every memory
// access several times slower. A test whose point is an input beyond some
// limit (far longer than a buffer, say), not a particular size, takes a
// smaller one there, still beyond that limit.

namespace Kvar::Test
{
#if defined(__SANITIZE_ADDRESS__)
    inline constexpr bool UNDER_SANITIZERS = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    inline constexpr bool UNDER_SANITIZERS = true;
#else
    inline constexpr bool UNDER_SANITIZERS = false;
#endif
#else
    inline constexpr bool UNDER_SANITIZERS = false;
#endif
}
