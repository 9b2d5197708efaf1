#pragma once
// A path as the reports show it: with the operating system's separators
// (Platform::ShowPath), for tests that build the report they expect from a
// path in the system's own form.

#include <algorithm>
#include <string>

namespace Kvar::Test
{
    inline std::u16string ShownPath(std::u16string path)
    {
        std::replace(path.begin(), path.end(), u'\\', u'/');
        return path;
    }
}
