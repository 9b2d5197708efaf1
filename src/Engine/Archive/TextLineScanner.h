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

        TextLineScanner& Space();
        TextLineScanner& Literal(char c);
        // Several literal characters in a row ("Bits=").
        TextLineScanner& Literal(const char* text);
        TextLineScanner& Int(int32_t& value);
        TextLineScanner& Int64(int64_t& value);
        TextLineScanner& Float(float& value);
        TextLineScanner& Double(double& value);
        TextLineScanner& Hex(uint32_t& value);

        int Fields() const { return m_Fields; }
        const char* Position() const { return m_P; }

    private:
        template <class Parse>
        TextLineScanner& Field(Parse parse);

        const char* m_P;
        const char* m_End;
        bool m_Padded;
        int m_Fields = 0;
        bool m_Failed = false;
    };
}
