/*
 * Implements bounded work on zero-terminated 16-bit text: measuring, comparing, copying, editing
 * and turning numbers into display text. Copying and appending end in CopyBounded, which cuts to
 * the capacity and tells whether the text fitted; callers pass that to ReportFailure, except
 * AppendChar, which returns it. Replace applies the same cut rule at a running write position.
 * Several functions return static storage, so their result must be used or copied before the next
 * call that writes it.
 */
#include "Engine/String/String.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/String/FixedString.h"

#include <cmath>
#include <cwctype>

namespace Kvar::String
{
    namespace
    {
        // The shared copy rule: copy until the terminator, maxCount units or
        // capacity - 1 units, whichever comes first; terminate. Returns false
        // when the capacity ran out first (or was below 1).
        bool CopyBounded(char16_t* dest, int capacity, const char16_t* source, int maxCount)
        {
            if (capacity <= 0)
            {
                return false;
            }
            int i = 0;
            // The count is tested before the unit is read, so source needs no terminator within
            // its first maxCount units. i never exceeds capacity - 1, which keeps every write in
            // range. With capacity 4, "abc" is copied whole and gives true, while "abcd" stops at
            // i = 3, leaves "abc" and gives false.
            while (i < maxCount && source[i] != 0)
            {
                if (i == capacity - 1)
                {
                    dest[i] = 0;
                    return false;
                }
                dest[i] = source[i];
                ++i;
            }
            dest[i] = 0;
            return true;
        }

        void ReportFailure(bool succeeded)
        {
            VerifyText(succeeded, u"! FAILED( hr )");
        }

        constexpr int NO_LIMIT = 0x7FFFFFFF;
    }

    int GetLength(const char16_t* s)
    {
        const char16_t* p = s;
        while (*p != 0)
        {
            ++p;
        }
        return int(p - s);
    }

    int GetLength(const char16_t* pStringBegin, const char16_t* pStringEnd)
    {
        if (pStringBegin == pStringEnd)
        {
            return 0;
        }
        Verify(pStringBegin < pStringEnd);
        return int(pStringEnd - pStringBegin);
    }

    int Compare(const char16_t* s1, const char16_t* s2)
    {
        // Both pointers are verified before the branch, so two nulls give two reports. A null
        // sorts before any text and equals another null.
        const bool hasS1 = Verify(s1 != NULL);
        const bool hasS2 = Verify(s2 != NULL);
        if (!hasS1 || !hasS2)
        {
            return hasS1 ? 1 : (hasS2 ? -1 : 0);
        }
        for (;; ++s1, ++s2)
        {
            if (*s1 != *s2)
            {
                return uint16_t(*s1) < uint16_t(*s2) ? -1 : 1;
            }
            if (*s1 == 0)
            {
                return 0;
            }
        }
    }

    bool IsEqual(const char16_t* a, const char16_t* b)
    {
        return Compare(a, b) == 0;
    }

    // Equal lengths let one index run over both texts without passing either terminator. Neither
    // pointer may be null, since GetLength reads through it at once.
    bool IsEqualNoCase(const char16_t* a, const char16_t* b)
    {
        const int length = GetLength(a);
        if (length != GetLength(b))
        {
            return false;
        }
        for (int i = 0; i < length; ++i)
        {
            char16_t ca = a[i];
            char16_t cb = b[i];
            if (ca >= u'a' && ca <= u'z') ca -= 32;
            if (cb >= u'a' && cb <= u'z') cb -= 32;
            if (ca != cb)
            {
                return false;
            }
        }
        return true;
    }

    bool IsBlank(const char16_t* s)
    {
        for (; *s != 0; ++s)
        {
            if (!std::iswspace(wint_t(*s)))
            {
                return false;
            }
        }
        return true;
    }

    char16_t* ToLower(char16_t* s)
    {
        // A fixed table rather than the C library's locale: the same text must
        // lower the same way on every machine. Keys are ASCII; Latin-1 covers
        // the language texts' accented capitals.
        for (char16_t* p = s; *p != 0; ++p)
        {
            const char16_t c = *p;
            if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            {
                *p = char16_t(c + 32);
            }
        }
        return s;
    }

    void Copy(StringBuffer destination, const char16_t* source)
    {
        Verify(destination.m_Buffer != source);
        Verify(destination.m_BufferSize >= 1);
        VerifyText(destination.m_BufferSize >= 1 && GetLength(source) < destination.m_BufferSize,
                   u"GetLength( source ) < destination.m_BufferSize");
        if (destination.m_Buffer == source)
        {
            // Copying a text onto itself leaves it as it is; a longer one is
            // still cut to the capacity.
            ReportFailure(GetLength(source) < destination.m_BufferSize);
            if (destination.m_BufferSize >= 1 && GetLength(source) >= destination.m_BufferSize)
            {
                destination.m_Buffer[destination.m_BufferSize - 1] = 0;
            }
            return;
        }
        ReportFailure(CopyBounded(destination.m_Buffer, destination.m_BufferSize, source, NO_LIMIT));
    }

    // iFirst must lie within source or at its terminator. A source that ends early is no failure:
    // from "abc", iFirst 1 and nCount 5 copy "bc". The length precondition looks at nCount alone,
    // so with capacity 4 that call reports it although the text fits.
    void CopySubString(int iFirst, StringBuffer destination, int nCount, const char16_t* source)
    {
        Verify(iFirst >= 0);
        Verify(nCount >= 0);
        VerifyText(nCount < destination.m_BufferSize, u"nCount < destination.m_BufferSize");
        if (iFirst < 0 || nCount < 0)
        {
            ReportFailure(false);
            if (destination.m_BufferSize >= 1)
            {
                destination.m_Buffer[0] = 0;
            }
            return;
        }
        ReportFailure(CopyBounded(destination.m_Buffer, destination.m_BufferSize, source + iFirst, nCount));
    }

    namespace
    {
        // Appends without preconditions; false on a cut or a destination
        // without a terminator inside its capacity.
        bool AppendBounded(StringBuffer destination, const char16_t* source)
        {
            if (destination.m_BufferSize <= 0)
            {
                return false;
            }
            int length = 0;
            while (length < destination.m_BufferSize && destination.m_Buffer[length] != 0)
            {
                ++length;
            }
            // Without a terminator inside the capacity there is no known end to append at, so the
            // buffer is left as it is.
            if (length == destination.m_BufferSize)
            {
                return false;
            }
            return CopyBounded(destination.m_Buffer + length, destination.m_BufferSize - length, source, NO_LIMIT);
        }
    }

    void Append(StringBuffer destination, const char16_t* source)
    {
        Verify(destination.m_Buffer != source);
        Verify(destination.m_BufferSize >= 1);
        VerifyText(destination.m_BufferSize >= 1 &&
                       GetLength(destination.m_Buffer) + GetLength(source) < destination.m_BufferSize,
                   u"GetLength( destination.m_Buffer ) + GetLength( source ) < destination.m_BufferSize");
        if (destination.m_Buffer == source)
        {
            // Appending a text to itself would read what it writes.
            ReportFailure(false);
            return;
        }
        ReportFailure(AppendBounded(destination, source));
    }

    bool AppendChar(StringBuffer destination, char16_t c)
    {
        const char16_t text[2] = {c, 0};
        return AppendBounded(destination, text);
    }

    void Insert(StringBuffer destination, int position, char16_t c)
    {
        const int length = GetLength(destination.m_Buffer);
        const int newLength = length + 1;
        // Both conditions are checked before anything moves, so a refused insert leaves the text
        // unchanged. A position equal to the length appends. newLength must stay below the
        // capacity to leave a place for the terminator.
        const bool positionValid = Verify(position >= 0) && VerifyText(position <= length, u"position <= GetLength( destination.m_Buffer )");
        const bool fits = Verify(newLength < destination.m_BufferSize);
        if (!positionValid || !fits)
        {
            return;
        }
        // Moving from the end down copies each unit before it is overwritten, and the first step
        // moves the terminator. Inserting 'b' at 1 in "ac" shifts index 2 to 3, then 1 to 2, and
        // gives "abc".
        for (int i = newLength; i > position; --i)
        {
            destination.m_Buffer[i] = destination.m_Buffer[i - 1];
        }
        destination.m_Buffer[position] = c;
    }

    void Replace(StringBuffer destination, const char16_t* find, const char16_t* replacement)
    {
        // The scan reads a copy because the result is written over the original from its start.
        // find and replacement must lie outside the destination, which changes while they are
        // read. Inserted text is not searched again and matches do not overlap: "aaa" with "aa"
        // replaced by "b" gives "ba".
        FixedString<2024> workingCopy(destination.m_Buffer);
        const char16_t* s = workingCopy.Get();
        Verify(s != NULL);
        const int findLength = GetLength(find);
        if (destination.m_BufferSize >= 1)
        {
            destination.m_Buffer[0] = 0;
        }
        // Appending piece by piece would rescan the destination every time;
        // write at a running position under the same cut rule instead.
        int written = 0;
        bool succeeded = destination.m_BufferSize >= 1;
        // Stops at capacity - 1 so that the final terminator has a place. Once full, written no
        // longer moves, so a shorter piece cannot slip in after a cut.
        auto put = [&](const char16_t* text, int count) {
            for (int i = 0; i < count; ++i)
            {
                if (written >= destination.m_BufferSize - 1)
                {
                    succeeded = false;
                    return;
                }
                destination.m_Buffer[written++] = text[i];
            }
        };
        const int replacementLength = GetLength(replacement);
        while (*s != 0)
        {
            // An empty find never matches, so the text comes back unchanged and s still advances.
            // The comparison ends at the terminator of s at the latest, since find holds no zero
            // within findLength.
            bool match = findLength > 0;
            for (int i = 0; match && i < findLength; ++i)
            {
                match = s[i] == find[i];
            }
            if (match)
            {
                put(replacement, replacementLength);
                s += findLength;
            }
            else
            {
                put(s, 1);
                ++s;
            }
        }
        if (destination.m_BufferSize >= 1)
        {
            destination.m_Buffer[written] = 0;
        }
        ReportFailure(succeeded);
    }

    namespace Detail
    {
        void CheckFormatResult(bool succeeded)
        {
            ReportFailure(succeeded);
        }

        StringBuffer GetTemporaryFormatBuffer()
        {
            static char16_t s_Temporary[2400] = {};
            return StringBuffer(s_Temporary, 2400);
        }
    }

    // Steps over the unit after each counted '%', so "%%" is one conversion. "Hello %s" is
    // formatted, while "100%% %s" (two conversions) and "%5s" (no 's' right after the '%') are
    // copied as they stand.
    void FormatWithOneText(StringBuffer destination, const char16_t* format, const char16_t* text)
    {
        int conversions = 0;
        bool isText = false;
        for (const char16_t* p = format; *p != 0; ++p)
        {
            if (*p != u'%')
            {
                continue;
            }
            ++conversions;
            isText = p[1] == u's';
            // A '%' at the very end has nothing to skip; stepping on would carry the loop past the
            // terminator.
            if (p[1] != 0)
            {
                ++p;
            }
        }
        if (conversions == 1 && isText)
        {
            Format(destination, format, text);
        }
        else if (destination.m_BufferSize >= 1)
        {
            // A count of capacity - 1 meets the length precondition and is reached before the
            // capacity test in CopyBounded, so a cut here counts as success. Copy would report it.
            CopySubString(0, destination, destination.m_BufferSize - 1, format);
        }
    }

    // Kinds 0 and 1 differ in rounding: 3.5 gives "3" and "4". The percent kinds take a fraction,
    // so 0.25 gives "25%" for kind 5 and "+25%" for kind 6. All kinds share one buffer; an unknown
    // kind is reported and leaves the earlier text in it.
    const char16_t* FormatValue(int kind, float x)
    {
        static FixedString<256> s_Text;
        switch (kind)
        {
        case 0: Format(s_Text, u"%d", int(std::floor(x))); break;
        case 1: Format(s_Text, u"%d", int(std::nearbyint(x))); break;
        case 2: Format(s_Text, u"%.0f", x); break;
        case 3: Format(s_Text, u"%.1f", x); break;
        case 4: Format(s_Text, u"%.2f", x); break;
        case 5: Format(s_Text, u"%.0f%%", x * 100.0f); break;
        case 6: Format(s_Text, u"%+-.0f%%", x * 100.0f); break;
        case 7: Format(s_Text, u"%.2f%%", x * 100.0f); break;
        case 8: Format(s_Text, u"%+-.2f%%", x * 100.0f); break;
        default: VerifyText(false, u"false"); break;
        }
        return s_Text.Get();
    }

    const char16_t* IntToString(int n)
    {
        static FixedString<256> s_Text;
        Format(s_Text, u"%d", n);
        return s_Text.Get();
    }

    TimeOfDay& SplitTimeOfDay(TimeOfDay& out, float seconds)
    {
        // Whole days are dropped, but exactly 86400 stays and gives 24 hours. 90061 becomes 3661,
        // which splits into 1 hour, 1 minute and 1 second.
        while (seconds > 86400.0f)
        {
            seconds -= 86400.0f;
        }
        const float hours = std::floor(seconds / 3600.0f);
        const float rest = seconds - hours * 3600.0f;
        const float minutes = std::floor(rest / 60.0f);
        out.m_Seconds = rest - minutes * 60.0f;
        out.m_Minutes = minutes;
        out.m_Hours = hours;
        return out;
    }

    void ToWide(const char* narrow, char16_t* dest, int destinationSize)
    {
        if (!Verify(destinationSize >= 1))
        {
            return;
        }
        const int nResult = Platform::NarrowToWide(narrow, dest, destinationSize);
        Verify(nResult != 0);
        // Written whatever the conversion returned, so the text ends inside the buffer even when
        // the conversion filled it.
        dest[destinationSize - 1] = 0;
    }

    const char* ToNarrow(const char16_t* wide)
    {
        static char s_Narrow[256];
        const int nResult = Platform::WideToNarrow(wide, s_Narrow, 256);
        Verify(nResult != 0);
        s_Narrow[255] = 0;
        return s_Narrow;
    }
}

namespace Kvar::Float
{
    // Type 2 maps to kind 5, so 0.5 gives "50%". A type outside 0 to 4 is reported and shown as
    // kind 0. The text lives in the buffer of FormatValue.
    const char16_t* ToString(int displayType, float value)
    {
        static constexpr int KINDS[] = {0, 1, 5, 7, 3};
        int kind = 0;
        if (VerifyText(displayType >= 0 && displayType <= 4, u"false"))
        {
            kind = KINDS[displayType];
        }
        return String::FormatValue(kind, value);
    }
}
