#pragma once
// Wide strings of the system. All text is UTF-16 (char16_t); every length,
// capacity and position counts 16-bit units, never bytes.
//
// FixedString<N> is the rule: an inline, zero-terminated buffer of N units
// (at most N - 1 of text), no length field, no virtual functions, so it sits
// inside records and containers as a plain value. A copy that does not fit is
// cut to N - 1 units and reported; SetTruncated cuts silently, for the few
// packet fields whose cut is intended.

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringBuffer.h"

namespace Kvar
{
    template <int BUFFER_SIZE>
    class FixedString
    {
        static_assert(BUFFER_SIZE > 0, "BUFFER_SIZE > 0");

    public:
        static constexpr int CAPACITY = BUFFER_SIZE;

        FixedString()
        {
            m_Buffer[0] = 0;
        }

        FixedString(const char16_t* s)
        {
            m_Buffer[0] = 0;
            if (Verify(s != NULL))
            {
                String::Copy(*this, s);
            }
        }

        FixedString(const FixedString& other)
        {
            String::Copy(*this, other.m_Buffer);
        }

        template <int OTHER_SIZE>
        FixedString(const FixedString<OTHER_SIZE>& other)
        {
            m_Buffer[0] = 0;
            String::Copy(*this, other.Get());
        }

        FixedString& operator=(const char16_t* s)
        {
            if (s != m_Buffer)
            {
                String::Copy(*this, s);
            }
            return *this;
        }

        FixedString& operator=(const FixedString& other)
        {
            return *this = other.m_Buffer;
        }

        template <int OTHER_SIZE>
        FixedString& operator=(const FixedString<OTHER_SIZE>& other)
        {
            return *this = other.Get();
        }

        // Keeps the first N - 1 units of a longer text without a report.
        void SetTruncated(const char16_t* s)
        {
            String::CopySubString(0, *this, BUFFER_SIZE - 1, s);
        }

        const char16_t* Get() const { return m_Buffer; }
        char16_t* GetData() { return m_Buffer; }
        int GetLength() const { return String::GetLength(m_Buffer); }
        bool IsEmpty() const { return m_Buffer[0] == 0; }
        void Clear() { m_Buffer[0] = 0; }

        operator StringBuffer() { return StringBuffer(m_Buffer, BUFFER_SIZE); }

        // Texts compare by content; a FixedString never converts to a pointer
        // silently, so == can never mean pointer identity.
        bool operator==(const char16_t* other) const { return String::IsEqual(m_Buffer, other); }
        template <int OTHER_SIZE>
        bool operator==(const FixedString<OTHER_SIZE>& other) const { return String::IsEqual(m_Buffer, other.Get()); }

    private:
        char16_t m_Buffer[BUFFER_SIZE];
    };
}
