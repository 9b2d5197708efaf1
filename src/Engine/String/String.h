#pragma once
// The string library: free functions over zero-terminated 16-bit text. A
// destination is a StringBuffer; no function writes beyond its capacity and
// every result is terminated. Preconditions are reported through Verify in
// the order listed and the operation then runs with what it found: a text
// that does not fit is cut to capacity - 1 units and reported as
// "! FAILED( hr )" (plus the length precondition where there is one).

#include "Engine/String/FormatArgument.h"
#include "Engine/String/ScanArgument.h"
#include "Engine/String/StringBuffer.h"

namespace Kvar
{
    struct TimeOfDay
    {
        float m_Seconds;
        float m_Minutes;
        float m_Hours;
    };

    namespace String
    {
        int GetLength(const char16_t* s);
        int GetLength(const char16_t* pStringBegin, const char16_t* pStringEnd);

        // -1, 0 or 1, comparing units as unsigned 16-bit values.
        int Compare(const char16_t* s1, const char16_t* s2);
        bool IsEqual(const char16_t* a, const char16_t* b);
        // ASCII letters fold; other units compare as they are.
        bool IsEqualNoCase(const char16_t* a, const char16_t* b);
        bool IsBlank(const char16_t* s);
        char16_t* ToLower(char16_t* s);

        void Copy(StringBuffer destination, const char16_t* source);
        void CopySubString(int iFirst, StringBuffer destination, int nCount, const char16_t* source);
        void Append(StringBuffer destination, const char16_t* source);
        // Appends without any report; false when c did not fit.
        bool AppendChar(StringBuffer destination, char16_t c);
        void Insert(StringBuffer destination, int position, char16_t c);
        void Replace(StringBuffer destination, const char16_t* find, const char16_t* replacement);

        namespace Detail
        {
            // Reports a formatting step that cut its text or could not run.
            void CheckFormatResult(bool succeeded);
            StringBuffer GetTemporaryFormatBuffer();
        }

        template <class... Args>
        void Format(StringBuffer destination, const char16_t* format, const Args&... args)
        {
            Detail::CheckFormatResult(FormatInto(destination, format, args...));
        }

        // Formats into the process-wide temporary buffer of 2400 units; the
        // text is valid until the next call.
        template <class... Args>
        const char16_t* FormatTemp(const char16_t* format, const Args&... args)
        {
            StringBuffer temp = Detail::GetTemporaryFormatBuffer();
            Format(temp, format, args...);
            return temp.m_Buffer;
        }

        // A text of the string table used as a format with one text
        // argument: formatted only when its one conversion is "%s"; any other
        // text is copied as it stands (cut silently to the capacity), never
        // used as a format it does not fit.
        void FormatWithOneText(StringBuffer destination, const char16_t* format, const char16_t* text);

        // Reads fields as the C scanner does; see ScanArgument.h.
        template <class... Args>
        int Scan(const char16_t* input, const char16_t* format, Args*... args)
        {
            return ScanFrom(input, format, args...);
        }

        // Display formatting of kinds 0 to 8 (floor, nearest-even, "%.0f",
        // "%.1f", "%.2f", and the four percent forms).
        const char16_t* FormatValue(int kind, float x);
        const char16_t* IntToString(int n);
        TimeOfDay& SplitTimeOfDay(TimeOfDay& out, float seconds);

        // UTF-8 is the narrow code page.
        void ToWide(const char* narrow, char16_t* dest, int destinationSize);
        // Into a process-wide 256-byte buffer, valid until the next call.
        const char* ToNarrow(const char16_t* wide);
    }

    namespace Float
    {
        // Display types 0 to 4 map to FormatValue kinds 0, 1, 5, 7 and 3.
        const char16_t* ToString(int displayType, float value);
    }
}
