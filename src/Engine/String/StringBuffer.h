#pragma once

#include <cstdint>

namespace Kvar
{
    // The destination view of every string function: a buffer and its
    // capacity in 16-bit characters, terminator included. Owns nothing; every
    // write through it stays within m_BufferSize characters and is terminated.
    struct StringBuffer
    {
        char16_t* m_Buffer;
        int32_t m_BufferSize;

        StringBuffer(char16_t* buffer, int32_t bufferSize)
            : m_Buffer(buffer), m_BufferSize(bufferSize)
        {
        }
    };
}
