#pragma once
// Verify: the assertion check of the whole code base. It is active in every
// build, reports a false condition with its source text, file and line, and
// returns the condition so that "report and go on" code stays flat:
//
//     if (!Verify(count >= 0)) { return; }
//
// A report never throws and never stops the program.

#include <cstddef>

namespace Kvar
{
    int ReportAssert(const char16_t* file, int line, const char16_t* text);

    namespace Detail
    {
        bool IsDebuggerAttached();

        inline bool VerifyCheck(bool condition, const char16_t* text, const char16_t* file, int line)
        {
            if (!condition && !IsDebuggerAttached())
            {
                ReportAssert(file, line, text);
            }
            return condition;
        }
    }
}

#define KVAR_WIDEN_LITERAL(x) u"" x

// The condition's own source text is the report text.
#define Verify(...) ::Kvar::Detail::VerifyCheck(static_cast<bool>(__VA_ARGS__), KVAR_WIDEN_LITERAL(#__VA_ARGS__), KVAR_WIDEN_LITERAL(__FILE__), __LINE__)

// For checks whose report must read differently from the expression that
// implements them (the text is a u"..." literal).
#define VerifyText(condition, text) ::Kvar::Detail::VerifyCheck(static_cast<bool>(condition), text, KVAR_WIDEN_LITERAL(__FILE__), __LINE__)
