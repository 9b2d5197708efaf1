/*
 * Formats 16-bit text in one pass over the format string. Ordinary units go straight to an Output,
 * which stops storing at the capacity but keeps accepting. Each conversion is parsed into a Spec,
 * takes its boxed argument in order, and is written by PutNumber through the C library or by
 * PutText directly. Star widths and precisions take arguments from the same sequence, ahead of the
 * value they apply to. Mismatches are reported and leave a placeholder, so the rest of the text
 * still comes out.
 */
#include "Engine/String/FormatArgument.h"

#include "Engine/Debug/Verify.h"

#include <cstdio>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Writes units into the destination, remembering whether anything was cut.
        class Output
        {
        public:
            explicit Output(StringBuffer dest) : m_Dest(dest) {}

            void Put(char16_t c)
            {
                // The last unit stays reserved for the terminator: with a capacity of 4, three
                // units are stored and a fourth only sets m_Cut.
                if (m_Length < m_Dest.m_BufferSize - 1)
                {
                    m_Dest.m_Buffer[m_Length++] = c;
                }
                else
                {
                    m_Cut = true;
                }
            }

            void PutNarrow(const char* text, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    // Going through unsigned char keeps a value above 127 from being sign-extended
                    // into a unit such as 0xFFE9.
                    Put(char16_t(static_cast<unsigned char>(text[i])));
                }
            }

            void Fill(char16_t c, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    Put(c);
                }
            }

            // m_Length never passes capacity - 1, so the terminator always fits, provided the
            // capacity is at least 1. FormatArguments checks that before it creates the Output.
            bool Finish()
            {
                m_Dest.m_Buffer[m_Length] = 0;
                return !m_Cut;
            }

        private:
            StringBuffer m_Dest;
            int m_Length = 0;
            bool m_Cut = false;
        };

        // One parsed conversion. In width and precision -1 means not given, which differs from a
        // precision of 0: "%.0s" prints nothing, "%s" the whole text.
        struct Spec
        {
            bool leftAlign = false;
            bool plus = false;
            bool space = false;
            bool zero = false;
            bool alternate = false;
            int width = -1;
            int precision = -1;
            int longCount = 0;
            bool half = false;
            char16_t conversion = 0;
        };

        // Char counts as an integer, so "%d" prints the code of a char16_t and "%c" accepts a
        // plain int.
        bool IsInteger(FormatArgument::Kind k)
        {
            using K = FormatArgument::Kind;
            return k == K::Int32 || k == K::UInt32 || k == K::Int64 || k == K::UInt64 || k == K::Char;
        }

        // Builds the narrow C format for one numeric conversion and runs it.
        void PutNumber(Output& out, const Spec& spec, const FormatArgument& a)
        {
            // The longest format built here has a percent sign, five flags, "*.*", "ll", the
            // letter and the terminator, 13 chars in all.
            char format[32];
            int f = 0;
            format[f++] = '%';
            if (spec.leftAlign) format[f++] = '-';
            if (spec.plus) format[f++] = '+';
            if (spec.space) format[f++] = ' ';
            if (spec.zero) format[f++] = '0';
            if (spec.alternate) format[f++] = '#';
            format[f++] = '*';
            format[f++] = '.';
            format[f++] = '*';
            const char conversion = char(spec.conversion);
            const bool isFloat = conversion == 'f' || conversion == 'F' || conversion == 'e' || conversion == 'E' ||
                                 conversion == 'g' || conversion == 'G';
            // Integers are passed to snprintf as a long long, so the format must say "ll" whatever
            // length the caller wrote. The caller's own length is applied to the value in run.
            if (!isFloat)
            {
                format[f++] = 'l';
                format[f++] = 'l';
            }
            format[f++] = conversion;
            format[f] = 0;

            // A missing width must become 0, because snprintf reads a negative star width as a
            // request for left alignment.
            const int width = spec.width < 0 ? 0 : spec.width;
            char small[512];
            int needed = 0;
            std::vector<char> large;
            // A lambda, because the same conversion runs a second time when the first buffer
            // proves too small.
            auto run = [&](char* buffer, size_t size) {
                if (isFloat)
                {
                    // A missing precision is the C default, passed as -1.
                    return std::snprintf(buffer, size, format, width, spec.precision, a.d);
                }
                const bool isSigned = conversion == 'd' || conversion == 'i';
                // Reinterpret the bits as the conversion asks: 64 bits for "ll"
                // or a 64-bit argument, else 32 (16 for "h").
                const bool wide = spec.longCount >= 2 || a.kind == FormatArgument::Kind::Int64 ||
                                  a.kind == FormatArgument::Kind::UInt64;
                long long value;
                // BoxFormatArgument widened the value to 64 bits, so a boxed int of -1 has all 64
                // bits set. Cutting it back to 32 bits makes "%x" print ffffffff rather than
                // sixteen digits, while "%d" still gives -1. "%hd" of 65535 keeps 16 bits and
                // prints -1. A 64-bit argument keeps its full value even under a plain "%d", and
                // the wide test comes first, so "h" has no effect on it.
                if (wide)
                {
                    value = (long long)a.u;
                }
                else if (spec.half)
                {
                    value = isSigned ? (long long)int16_t(a.u) : (long long)uint16_t(a.u);
                }
                else
                {
                    value = isSigned ? (long long)int32_t(uint32_t(a.u)) : (long long)uint32_t(a.u);
                }
                return std::snprintf(buffer, size, format, width, spec.precision, value);
            };
            needed = run(small, sizeof(small));
            if (needed < 0)
            {
                return;
            }
            // snprintf returns the full length without the terminator, even when it had to cut. A
            // result of 511 chars still fits in small; 512 would not, and the number is produced
            // again in a buffer of 513.
            if (needed < int(sizeof(small)))
            {
                out.PutNarrow(small, needed);
                return;
            }
            large.resize(size_t(needed) + 1);
            run(large.data(), large.size());
            out.PutNarrow(large.data(), needed);
        }

        // Precision cuts the text before width pads it: "%5.2s" of "abc" gives three spaces and
        // "ab". Padding is always spaces, as the zero flag is not looked at here.
        void PutText(Output& out, const Spec& spec, const char16_t* text, int length)
        {
            if (spec.precision >= 0 && length > spec.precision)
            {
                length = spec.precision;
            }
            const int padding = spec.width > length ? spec.width - length : 0;
            if (!spec.leftAlign)
            {
                out.Fill(u' ', padding);
            }
            for (int i = 0; i < length; ++i)
            {
                out.Put(text[i]);
            }
            if (spec.leftAlign)
            {
                out.Fill(u' ', padding);
            }
        }

        // The limit is tested before the unit is read, so a text with a precision needs no
        // terminator within that many units. A negative limit means the text runs to its
        // terminator.
        int TextLength(const char16_t* text, int limit)
        {
            int length = 0;
            while ((limit < 0 || length < limit) && text[length] != 0)
            {
                ++length;
            }
            return length;
        }
    }

    bool FormatArguments(StringBuffer dest, const char16_t* format, const FormatArgument* arguments, int argumentCount)
    {
        // Without room for a terminator nothing can be written, so this returns before Output is
        // used.
        if (dest.m_BufferSize < 1 || dest.m_Buffer == nullptr)
        {
            return false;
        }
        Output out(dest);
        int next = 0;
        // Hands out the arguments in order. When they have run out it reports, sets the pointer to
        // null and returns false, so callers must test the result before reading the kind.
        auto take = [&](const FormatArgument*& a) {
            if (!VerifyText(next < argumentCount, u"format has an argument for every conversion"))
            {
                a = nullptr;
                return false;
            }
            a = &arguments[next++];
            return true;
        };
        // Reads the value for a star. One of the wrong kind is still used up, which keeps the
        // later conversions lined up with their arguments, and the field falls back to -1, not
        // given.
        auto takeInt = [&](int& value) {
            const FormatArgument* a;
            if (take(a) && VerifyText(IsInteger(a->kind), u"format argument matches its conversion"))
            {
                value = int(a->i);
                return;
            }
            value = -1;
        };

        static constexpr char16_t PLACEHOLDER[] = u"(?)";
        // The loop header has no step because each branch moves p by itself, past one unit or a
        // whole conversion.
        for (const char16_t* p = format; *p != 0;)
        {
            if (*p != u'%')
            {
                out.Put(*p++);
                continue;
            }
            ++p;
            if (*p == u'%')
            {
                out.Put(u'%');
                ++p;
                continue;
            }
            Spec spec;
            // Flags may come in any order and repeat. A leading 0 is consumed here, so "%05d" sets
            // the zero flag and leaves 5 as the width.
            for (;; ++p)
            {
                if (*p == u'-') spec.leftAlign = true;
                else if (*p == u'+') spec.plus = true;
                else if (*p == u' ') spec.space = true;
                else if (*p == u'0') spec.zero = true;
                else if (*p == u'#') spec.alternate = true;
                else break;
            }
            if (*p == u'*')
            {
                takeInt(spec.width);
                // A negative star width asks for left alignment, so -8 becomes leftAlign with
                // width 8. The value -1 is left alone, since it already stands for no width.
                if (spec.width < 0 && spec.width != -1)
                {
                    spec.leftAlign = true;
                    spec.width = -spec.width;
                }
                ++p;
            }
            else
            {
                while (*p >= u'0' && *p <= u'9')
                {
                    spec.width = (spec.width < 0 ? 0 : spec.width) * 10 + (*p++ - u'0');
                    // Capping after each digit keeps the next multiplication within int: the
                    // largest intermediate value is 100000 * 10 + 9.
                    if (spec.width > 100000) spec.width = 100000;
                }
            }
            if (*p == u'.')
            {
                ++p;
                // A dot without digits means precision 0, as in C. A negative star precision
                // counts as not given, because PutText, TextLength and snprintf all treat it that
                // way.
                spec.precision = 0;
                if (*p == u'*')
                {
                    takeInt(spec.precision);
                    ++p;
                }
                else
                {
                    while (*p >= u'0' && *p <= u'9')
                    {
                        spec.precision = spec.precision * 10 + (*p++ - u'0');
                        if (spec.precision > 100000) spec.precision = 100000;
                    }
                }
            }
            for (;; ++p)
            {
                if (*p == u'l') ++spec.longCount;
                else if (*p == u'h') spec.half = true;
                else break;
            }
            spec.conversion = *p;
            // The format ended inside a conversion. Leaving here keeps the step below from moving
            // p past the terminator.
            if (*p == 0)
            {
                VerifyText(false, u"format conversion is complete");
                break;
            }
            ++p;

            const FormatArgument* a = nullptr;
            switch (spec.conversion)
            {
            case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
                // The order matters: take must succeed before a is read. On failure the
                // placeholder goes through PutText, so it keeps the column width: "%6d" gives
                // three spaces and "(?)".
                if (take(a) && VerifyText(IsInteger(a->kind), u"format argument matches its conversion"))
                {
                    PutNumber(out, spec, *a);
                }
                else
                {
                    PutText(out, spec, PLACEHOLDER, 3);
                }
                break;
            case u'f': case u'F': case u'e': case u'E': case u'g': case u'G':
                if (take(a) && VerifyText(a->kind == FormatArgument::Kind::Double, u"format argument matches its conversion"))
                {
                    PutNumber(out, spec, *a);
                }
                else
                {
                    PutText(out, spec, PLACEHOLDER, 3);
                }
                break;
            case u'c':
                if (take(a) && VerifyText(IsInteger(a->kind), u"format argument matches its conversion"))
                {
                    const char16_t c = char16_t(a->u);
                    // Precision has no meaning for a single unit. Without this reset "%.0c" would
                    // print nothing.
                    Spec text = spec;
                    text.precision = -1;
                    PutText(out, text, &c, 1);
                }
                else
                {
                    PutText(out, spec, PLACEHOLDER, 3);
                }
                break;
            case u's':
                if (take(a) && VerifyText(a->kind == FormatArgument::Kind::String, u"format argument matches its conversion"))
                {
                    const char16_t* text = a->s != nullptr ? a->s : u"(null)";
                    // The precision is also the read limit, so "%.3s" looks at no more than three
                    // units of the text.
                    PutText(out, spec, text, TextLength(text, spec.precision));
                }
                else
                {
                    PutText(out, spec, PLACEHOLDER, 3);
                }
                break;
            // An unknown letter takes no argument, so the following conversions still get theirs.
            // The percent sign and the letter are printed; flags, width and precision are dropped.
            default:
                VerifyText(false, u"format conversion is known");
                out.Put(u'%');
                out.Put(spec.conversion);
                break;
            }
        }
        return out.Finish();
    }
}
