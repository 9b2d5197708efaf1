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

#include <cmath>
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
                    m_MissedLiteral = c;
                }
            }
            return *this;
        }
        // Several literal characters in a row ("Bits=").
        TextLineScanner& Literal(const char* text);
        // Integers must fit their type: a number outside its range is not
        // converted (where the C scanner would let it wrap) and IsOutOfRange
        // tells so. Unsigned takes what the text form writes for it, the
        // signed number with the same bits (4294967295 is written -1), and
        // nothing above: records read signed fields through it, and
        // 2147483648 there would wrap to -2147483648.
        TextLineScanner& Int(int32_t& value)
        {
            return Integer(value, uint64_t(1) << 31, uint64_t(INT32_MAX));
        }
        TextLineScanner& Unsigned(uint32_t& value)
        {
            return Integer(value, uint64_t(1) << 31, uint64_t(INT32_MAX));
        }
        TextLineScanner& Int64(int64_t& value)
        {
            return Integer(value, uint64_t(1) << 63, uint64_t(INT64_MAX));
        }
        // A written number too large for the type is out of range too: the C
        // scanner would make it an infinity, which no writer gave ("inf" and
        // "infinity" themselves are kept).
        TextLineScanner& Float(float& value)
        {
            return Real(value, [&](const char* p, const char* end, float& result) {
                return NumberText::ParseFloat(p, end, result, m_Padded);
            });
        }
        TextLineScanner& Double(double& value)
        {
            return Real(value, [&](const char* p, const char* end, double& result) {
                return NumberText::ParseDouble(p, end, result, m_Padded);
            });
        }
        TextLineScanner& Hex(uint32_t& value)
        {
            return Field([&](const char* p, const char* end) {
                bool negative = false;
                uint64_t magnitude = 0;
                const char* after = NumberText::ParseHexadecimal(p, end, negative, magnitude);
                return Checked(after, negative, magnitude, 0, uint64_t(UINT32_MAX), value);
            });
        }

        int Fields() const { return m_Fields; }
        const char* Position() const { return m_P; }
        // The scan stopped at a number too large (or too small) for its type.
        bool IsOutOfRange() const { return m_IsOutOfRange; }
        // The literal the scan stopped at (the closing ']' of a vector whose
        // numbers were all there), or 0 where it stopped elsewhere or not at all.
        char MissedLiteral() const { return m_MissedLiteral; }

    private:
        template <class T>
        TextLineScanner& Integer(T& value, uint64_t largestNegative, uint64_t largestPositive)
        {
            return Field([&](const char* p, const char* end) {
                bool negative = false;
                uint64_t magnitude = 0;
                const char* after = NumberText::ParseDecimal(p, end, negative, magnitude, m_Padded);
                return Checked(after, negative, magnitude, largestNegative, largestPositive, value);
            });
        }

        template <class T>
        const char* Checked(const char* after, bool negative, uint64_t magnitude, uint64_t largestNegative,
                            uint64_t largestPositive, T& value)
        {
            if (after == nullptr)
            {
                return nullptr;
            }
            if (magnitude > (negative ? largestNegative : largestPositive))
            {
                m_IsOutOfRange = true;
                return nullptr;
            }
            value = T(negative ? 0 - magnitude : magnitude);
            return after;
        }

        template <class T, class Parse>
        TextLineScanner& Real(T& value, Parse parse)
        {
            return Field([&](const char* p, const char* end) {
                T result{};
                const char* after = parse(p, end, result);
                if (after != nullptr && std::isinf(result) && IsDigitsBefore(after))
                {
                    m_IsOutOfRange = true;
                    return static_cast<const char*>(nullptr);
                }
                if (after != nullptr)
                {
                    value = result;
                }
                return after;
            });
        }

        // The field just read ends in a digit or a point: it was written as a
        // number, not as an infinity.
        static bool IsDigitsBefore(const char* after)
        {
            const char last = after[-1];
            return (last >= '0' && last <= '9') || last == '.';
        }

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
        bool m_IsOutOfRange = false;
        char m_MissedLiteral = 0;
    };
}
