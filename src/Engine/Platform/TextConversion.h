#pragma once
// UTF-8 <-> UTF-16 conversion. UTF-8 is this platform's narrow code page, so
// these stand in for the system's multi-byte conversions. Invalid input never
// stops a conversion: a bad UTF-8 sequence or a lone surrogate becomes U+FFFD
// and the caller is told through the returned flag.

#include <cstddef>
#include <string>

namespace Kvar::Platform
{
    // Decodes one code point from [p, end). Returns the number of bytes used
    // (at least 1 when p < end) and sets valid to false for a malformed
    // sequence, which decodes as U+FFFD consuming one byte.
    int DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& codePoint, bool& valid);

    // Encodes one code point; returns the byte count (1 to 4). out needs 4 bytes.
    int EncodeUtf8(char32_t codePoint, char* out);

    // Converts zero-terminated UTF-8 into dest (capacity in units, terminator
    // included). Returns the units written including the terminator, or 0 when
    // the text did not fit or was malformed; dest is terminated in every case
    // where destinationSize >= 1.
    int NarrowToWide(const char* source, char16_t* dest, int destinationSize);

    // Converts zero-terminated UTF-16 into dest (capacity in bytes). Returns the
    // bytes written including the terminator, or 0 when the text did not fit
    // or held a lone surrogate; dest is terminated whenever destinationSize >= 1.
    int WideToNarrow(const char16_t* source, char* dest, int destinationSize);

    // Unbounded forms for the calls into the operating system.
    std::string ToUtf8(const char16_t* source);
    std::u16string ToUtf16(const char* source);
}
