#pragma once
// The process environment, standing in for the values the original platform
// keeps in its registry (the language of the string table).

#include "Engine/String/StringBuffer.h"

namespace Kvar::Platform
{
    enum class EnvironmentResult
    {
        Found,
        Missing,   // not set, or set to an empty text
        TooLong,   // does not fit dest; dest is left empty
        Malformed, // not valid UTF-8; dest is left empty
    };

    // The variable's value, converted from UTF-8, in dest.
    EnvironmentResult GetEnvironmentText(const char* name, StringBuffer dest);
}
