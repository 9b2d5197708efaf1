#pragma once

#include "Engine/String/StringBuffer.h"

#include <cstdint>

namespace Kvar
{
    // A heap string for texts whose length is known only at run time. The
    // buffer grows to exactly the size needed and never shrinks; after
    // construction it always exists and holds at least the terminator.
    class DynamicString
    {
    public:
        DynamicString();
        DynamicString(const char16_t* s);
        DynamicString(const DynamicString& other);
        virtual ~DynamicString();

        DynamicString& operator=(const char16_t* s);
        DynamicString& operator=(const DynamicString& other);

        void Clear();
        void Append(const char16_t* s);
        // Turns each backslash-n pair into one line break.
        void ConvertEscapedNewLines();

        const char16_t* Get() const { return m_Buffer; }
        int32_t GetBufferSize() const { return m_BufferSize; }
        operator StringBuffer() { return StringBuffer(m_Buffer, m_BufferSize); }

    private:
        char16_t* m_Buffer = nullptr;
        int32_t m_BufferSize = 0;
    };
}
