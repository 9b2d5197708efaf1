#pragma once
// Silences one named g++ warning over the lines between the two macros, for
// g++ only: clang reports none of these and does not know every name. Only
// for a report on a path that cannot happen, and each use says why:
//
//     KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
//     line += " " + std::to_string(id);
//     KVAR_GCC_IGNORE_END
//
// g++ honours the pragmas where the code is inlined, so a use at the caller
// silences a report made inside a function inlined there.
//
// The one such report outside our own code: g++ 12 at -O3 reports
// -Wrestrict inside std::string's inline copies when a string is assigned
// from a short literal or built as a literal plus a temporary string (its
// bug 105329); the copies never overlap.

#if defined(__GNUC__) && !defined(__clang__)
#define KVAR_DETAIL_PRAGMA(x) _Pragma(#x)
#define KVAR_GCC_IGNORE_BEGIN(warning) KVAR_DETAIL_PRAGMA(GCC diagnostic push) KVAR_DETAIL_PRAGMA(GCC diagnostic ignored warning)
#define KVAR_GCC_IGNORE_END KVAR_DETAIL_PRAGMA(GCC diagnostic pop)
#else
#define KVAR_GCC_IGNORE_BEGIN(warning)
#define KVAR_GCC_IGNORE_END
#endif
