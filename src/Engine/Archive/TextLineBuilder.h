#pragma once
// Builds one line of the archive text form as UTF-8, straight into the
// caller's output buffer, without a printf pass or a wide-character copy.
//
// A line (label and value, without its indentation) holds at most
// MAX_UNITS UTF-16 units, as the reader's line buffer does: whatever goes
// beyond is cut and the cut is remembered (WasCut), so the writer reports it
// once. The caller gives room for MAX_BYTES bytes, which no line can exceed.

#include "Engine/Archive/NumberText.h"

#include <cstdint>
#include <cstring>

namespace Kvar
{
    class TextLineBuilder
    {
    public:
        static constexpr int MAX_UNITS = 1023;
        // Three UTF-8 bytes per unit at most (a surrogate pair is two units
        // for four bytes), plus the line break.
        static constexpr int MAX_BYTES = MAX_UNITS * 3 + 2;

        explicit TextLineBuilder(char* out) : m_Out(out) {}

        void Text(const char16_t* text);
        // Writes the text between double quotes. A double quote, a line break
        // or a lone surrogate cannot be stored there: they are written as
        // "'", a space and U+FFFD, and the result is false.
        bool QuotedText(const char16_t* text);
        void Ascii(const char* text, int length)
        {
            if (m_Units + length > MAX_UNITS)
            {
                AsciiCut(text, length);
                return;
            }
            std::memcpy(m_Out, text, size_t(length));
            m_Out += length;
            m_Units += length;
        }
        // A key of up to 16 printable ASCII bytes, at the start of a line,
        // copied as one 16-byte block (the caller's room holds it; the bytes
        // after length are overwritten by what follows).
        void ShortKey(const void* sixteenBytes, int length)
        {
            if (m_Units + 16 > MAX_UNITS)
            {
                Ascii(static_cast<const char*>(sixteenBytes), length);
                return;
            }
            std::memcpy(m_Out, sixteenBytes, 16);
            m_Out += length;
            m_Units += length;
        }
        void Ascii(char c)
        {
            if (m_Units >= MAX_UNITS)
            {
                m_Cut = true;
                return;
            }
            *m_Out++ = c;
            ++m_Units;
        }
        // Numbers are formatted in place when the line has room for the
        // longest form (inline: a large file is millions of them), and
        // through a scratch buffer (then cut) only near the limit.
        void Int(int32_t value)
        {
            if (m_Units + NumberText::MAX_INT_LENGTH > MAX_UNITS)
            {
                IntNearLimit(value);
                return;
            }
            CommitNumber(NumberText::FormatInt(m_Out, value));
        }
        void Int64(int64_t value);
        void Fixed(float value, int decimals)
        {
            // A float's "%f" is at most 39 integer digits, a sign, a point and the decimals.
            if (m_Units + 48 > MAX_UNITS)
            {
                FixedNearLimit(value, decimals);
                return;
            }
            CommitNumber(decimals == 6   ? NumberText::FormatFixed6(m_Out, value)
                         : decimals == 2 ? NumberText::FormatFixed2(m_Out, value)
                                         : NumberText::FormatFixed(m_Out, value, decimals));
        }
        void Fixed(double value, int decimals);
        // The text form's numbers (NumberText::FormatFloat, FormatDouble).
        void Float(float value)
        {
            if (m_Units + NumberText::MAX_FLOAT_LENGTH > MAX_UNITS)
            {
                FloatNearLimit(value);
                return;
            }
            CommitNumber(NumberText::FormatFloat(m_Out, value));
        }
        void Double(double value);
        void Hex(uint32_t value);

        // Where `length` more bytes of plain ASCII go when the line has room
        // for them all, else NULL (then the checked calls above cut it): a
        // value of several numbers checks its longest form once and writes
        // its text without a check per piece. CommitPlain takes the end of
        // what was written there.
        char* PlainRoom(int length) { return m_Units + length <= MAX_UNITS ? m_Out : nullptr; }
        void CommitPlain(char* end) { CommitNumber(end); }

        // Ends the line; returns the position after its line break.
        char* End()
        {
            m_Out[0] = '\r';
            m_Out[1] = '\n';
            return m_Out + 2;
        }
        bool WasCut() const { return m_Cut; }

    private:
        // Encodes text up to its terminator or a stop unit; returns where it stopped.
        const char16_t* Encode(const char16_t* text, bool quoted, bool& altered);
        void AsciiCut(const char* text, int length);
        char* NumberRoom(int maxLength);
        void CommitNumber(char* end)
        {
            m_Units += int(end - m_Out);
            m_Out = end;
        }
        void IntNearLimit(int32_t value);
        void FixedNearLimit(float value, int decimals);
        void FloatNearLimit(float value);

        char* m_Out;
        int m_Units = 0;
        bool m_Cut = false;
    };
}
