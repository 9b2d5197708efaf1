#pragma once
// Reads the value text of one archive text line (UTF-8) the way the C
// scanner reads it with the text form's formats, counting the fields
// converted:
//
//     " [ %f %f %f ]"  is  scan.Space().Literal('[').Float(x).Float(y).Float(z).Literal(']')
//
// White space in a format skips any white space, a literal must match the
// next character exactly, a number skips white space first. After the first
// mismatch nothing more is converted, so Fields() is the scanner's result and
// the fields converted before the mismatch are stored, the others untouched.

#include "Engine/Archive/NumberText.h"

#include <cstdint>

namespace Kvar
{
    class TextLineScanner
    {
    public:
        // padded: the eight bytes from end can be read and *end is not a
        // digit (a terminated line in a larger buffer), so numbers are read
        // eight digits at a time.
        TextLineScanner(const char* text, const char* end, bool padded = false)
            : m_P(text), m_End(end), m_Padded(padded)
        {
        }

        // Inline: a large text file is millions of these steps, each a few
        // instructions besides the number conversion itself.
        TextLineScanner& Space()
        {
            while (m_P < m_End && NumberText::IsSpace(*m_P))
            {
                ++m_P;
            }
            return *this;
        }
        TextLineScanner& Literal(char c)
        {
            if (!m_Failed)
            {
                if (m_P < m_End && *m_P == c)
                {
                    ++m_P;
                }
                else
                {
                    m_Failed = true;
                }
            }
            return *this;
        }
        // Several literal characters in a row ("Bits=").
        TextLineScanner& Literal(const char* text);
        TextLineScanner& Int(int32_t& value)
        {
            return Field([&](const char* p, const char* end) { return NumberText::ParseInt32(p, end, value, m_Padded); });
        }
        TextLineScanner& Int64(int64_t& value)
        {
            return Field([&](const char* p, const char* end) { return NumberText::ParseInt64(p, end, value, m_Padded); });
        }
        TextLineScanner& Float(float& value)
        {
            return Field([&](const char* p, const char* end) { return NumberText::ParseFloat(p, end, value, m_Padded); });
        }
        TextLineScanner& Double(double& value)
        {
            return Field([&](const char* p, const char* end) { return NumberText::ParseDouble(p, end, value, m_Padded); });
        }
        TextLineScanner& Hex(uint32_t& value)
        {
            return Field([&](const char* p, const char* end) { return NumberText::ParseHex(p, end, value); });
        }

        int Fields() const { return m_Fields; }
        const char* Position() const { return m_P; }

    private:
        template <class Parse>
        TextLineScanner& Field(Parse parse)
        {
            if (!m_Failed)
            {
                const char* after = parse(m_P, m_End);
                if (after != nullptr)
                {
                    m_P = after;
                    ++m_Fields;
                }
                else
                {
                    m_Failed = true;
                }
            }
            return *this;
        }

        const char* m_P;
        const char* m_End;
        bool m_Padded;
        int m_Fields = 0;
        bool m_Failed = false;
    };
}
