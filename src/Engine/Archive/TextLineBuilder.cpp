/*
 * Appends labels, text and numbers to one line in the caller's buffer, turning UTF-16 into UTF-8
 * as it goes. The write position and the unit count advance together, and the limit is checked
 * against units, not bytes. Plain ASCII takes short copy loops and anything else goes through the
 * per-unit encoder. Numbers are formatted in the output where their longest form fits; otherwise
 * they go through a scratch array and the checked ASCII append, which keeps what fits and marks
 * the line as cut.
 */
#include "Engine/Archive/TextLineBuilder.h"

#include "Engine/Archive/NumberText.h"
#include "Engine/Platform/TextConversion.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Kvar
{
    namespace
    {
        bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
        bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
        bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
    }

    // The altered flag is only ever set, never cleared, so the caller must start it as false. Text
    // that stops at the limit shows in m_Cut instead.
    const char16_t* TextLineBuilder::Encode(const char16_t* text, bool quoted, bool& altered)
    {
        const char16_t* p = text;
        // The usual text: a run of plain ASCII that fits, copied without the
        // per-unit checks below.
        if (!quoted)
        {
            const int room = MAX_UNITS - m_Units;
            int n = 0;
            while (n < room && p[n] != 0 && p[n] < 0x80)
            {
                m_Out[n] = char(p[n]);
                ++n;
            }
            m_Out += n;
            m_Units += n;
            p += n;
        }
        while (*p != 0)
        {
            char16_t unit = *p;
            if (unit < 0x80)
            {
                if (quoted && (unit == u'"' || unit == u'\n' || unit == u'\r'))
                {
                    altered = true;
                    // One unit replaces one unit, so a CR LF inside the text becomes two spaces
                    // and the count stays right.
                    unit = unit == u'"' ? u'\'' : u' ';
                }
                if (m_Units >= MAX_UNITS)
                {
                    m_Cut = true;
                    return p;
                }
                *m_Out++ = char(unit);
                ++m_Units;
                ++p;
                continue;
            }
            char32_t codePoint = unit;
            int units = 1;
            if (IsSurrogate(unit))
            {
                // Reading p[1] stays inside the string: p[0] is not the terminator, and a
                // terminator at p[1] is no low surrogate.
                if (IsHighSurrogate(unit) && IsLowSurrogate(p[1]))
                {
                    // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600.
                    codePoint = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
                    units = 2;
                }
                else
                {
                    altered = true;
                    codePoint = 0xFFFD;
                }
            }
            // A pair goes in whole or not at all: with one unit left it is cut, since half of it
            // would not be valid UTF-8.
            if (m_Units + units > MAX_UNITS)
            {
                m_Cut = true;
                return p;
            }
            m_Out += Platform::EncodeUtf8(codePoint, m_Out);
            // Units and bytes part here: U+20AC counts one unit for three bytes, U+1F600 two units
            // for four.
            m_Units += units;
            p += units;
        }
        return p;
    }

    void TextLineBuilder::Text(const char16_t* text)
    {
        if (text == nullptr)
        {
            return;
        }
        // Every line starts with a label, short and plain ASCII. One test
        // per unit finds both the terminator and a unit above ASCII, and the
        // output goes through a local (a char store could change the
        // member, so the compiler would reload it per unit). A label of up
        // to sixteen units, on a line with room for them, is copied in one
        // unrolled run without a limit check; whatever stops a run goes on
        // unit by unit in Encode.
        const auto isPlain = [](char16_t unit) { return char16_t(unit - 1) < 0x7F; };
        const char16_t* p = text;
        char* out = m_Out;
        bool stopped = false;
        if (m_Units + 16 <= MAX_UNITS)
        {
            int k = 0;
#pragma GCC unroll 16
            for (; k < 16; ++k)
            {
                const char16_t unit = p[k];
                // For zero the subtraction wraps to 0xFFFF and for 0x80 it gives 0x7F, so both end
                // the run; 1 to 0x7F pass.
                if (!isPlain(unit))
                {
                    break;
                }
                out[k] = char(unit);
            }
            p += k;
            out += k;
            stopped = k < 16;
        }
        // m_Out and m_Units still hold their values from the start of the call, so this is the end
        // of the line's room even though out has moved on.
        char* const limit = m_Out + (MAX_UNITS - m_Units);
        while (!stopped && limit - out >= 4)
        {
            int k = 0;
            for (; k < 4 && isPlain(p[k]); ++k)
            {
                out[k] = char(p[k]);
            }
            p += k;
            out += k;
            stopped = k < 4;
        }
        for (; !stopped && out < limit && isPlain(*p); ++p, ++out)
        {
            *out = char(*p);
        }
        // Must come before m_Out is moved, as the length is measured from its old position.
        m_Units += int(out - m_Out);
        m_Out = out;
        // Also reached when the line is full: Encode then writes nothing and sets m_Cut. Text that
        // ends exactly at the limit has its terminator here and is not cut.
        if (*p != 0)
        {
            bool altered = false;
            Encode(p, false, altered);
        }
    }

    bool TextLineBuilder::QuotedText(const char16_t* text)
    {
        bool altered = false;
        Ascii('"');
        // If the opening quote found no room, the text is left out too.
        if (!m_Cut)
        {
            Encode(text, true, altered);
        }
        // On a line the text has filled, this quote is dropped and m_Cut set, so a cut value can
        // lack its closing quote.
        Ascii('"');
        // Tells only of replaced units; a cut value that needed no replacement still returns true,
        // so the caller has to ask WasCut as well.
        return !altered;
    }

    void TextLineBuilder::AsciiCut(const char* text, int length)
    {
        m_Cut = true;
        // Called once the text is known not to fit: with 1020 units used and 8 bytes given, the
        // first 3 are kept.
        length = MAX_UNITS - m_Units;
        std::memcpy(m_Out, text, size_t(length));
        m_Out += length;
        m_Units += length;
    }

    char* TextLineBuilder::NumberRoom(int maxLength)
    {
        // Only tests the room; the position moves when CommitNumber is given the end of the
        // number.
        return m_Units + maxLength <= MAX_UNITS ? m_Out : nullptr;
    }

    void TextLineBuilder::IntNearLimit(int32_t value)
    {
        char scratch[NumberText::MAX_INT_LENGTH];
        // Ascii checks the real length, so at 1020 units 123 is written whole, while 12345 leaves
        // 123 and sets m_Cut.
        Ascii(scratch, int(NumberText::FormatInt(scratch, value) - scratch));
    }

    void TextLineBuilder::Int64(int64_t value)
    {
        if (char* room = NumberRoom(NumberText::MAX_INT_LENGTH))
        {
            CommitNumber(NumberText::FormatInt64(room, value));
            return;
        }
        char scratch[NumberText::MAX_INT_LENGTH];
        Ascii(scratch, int(NumberText::FormatInt64(scratch, value) - scratch));
    }

    void TextLineBuilder::FixedNearLimit(float value, int decimals)
    {
        char scratch[NumberText::MAX_FIXED_LENGTH];
        Ascii(scratch, int(NumberText::FormatFixed(scratch, value, decimals) - scratch));
    }

    void TextLineBuilder::Fixed(double value, int decimals)
    {
        // A double can have 309 digits before its point, so the longest form may not fit well
        // before the line is full; a short value then still comes out whole through the scratch
        // array.
        if (char* room = NumberRoom(NumberText::MAX_FIXED_LENGTH))
        {
            CommitNumber(NumberText::FormatFixed(room, value, decimals));
            return;
        }
        char scratch[NumberText::MAX_FIXED_LENGTH];
        Ascii(scratch, int(NumberText::FormatFixed(scratch, value, decimals) - scratch));
    }

    void TextLineBuilder::FloatNearLimit(float value)
    {
        char scratch[NumberText::MAX_FLOAT_LENGTH];
        Ascii(scratch, int(NumberText::FormatFloat(scratch, value) - scratch));
    }

    void TextLineBuilder::Double(double value)
    {
        if (char* room = NumberRoom(NumberText::MAX_FIXED_LENGTH))
        {
            CommitNumber(NumberText::FormatDouble(room, value));
            return;
        }
        char scratch[NumberText::MAX_FIXED_LENGTH];
        Ascii(scratch, int(NumberText::FormatDouble(scratch, value) - scratch));
    }

    void TextLineBuilder::Hex(uint32_t value)
    {
        // In place when the line has room (a colour per mesh vertex), the
        // word store past the digits included.
        if (char* room = NumberRoom(8))
        {
            CommitNumber(NumberText::FormatHex(room, value));
            return;
        }
        char scratch[8];
        Ascii(scratch, int(NumberText::FormatHex(scratch, value) - scratch));
    }
}
