#pragma once
// Whether a printf format asks for the given arguments: a text from a data
// file (a string table's message) is given its arguments only when its
// conversions are, in order, exactly the expected conversion letters ("s"
// for one text); otherwise it is shown as it is. "%%" asks for nothing; a
// width or precision of "*" would take an argument of its own and never
// matches.

namespace Kvar::FormatConversions
{
    bool Match(const char16_t* format, const char16_t* conversions);
}
