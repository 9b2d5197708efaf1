#pragma once
// Records the TrueType files the font system installs while it lives, and
// fails the installs a test asks to fail.

#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestFontResources
    {
    public:
        TestFontResources();
        ~TestFontResources();
        TestFontResources(const TestFontResources&) = delete;
        TestFontResources& operator=(const TestFontResources&) = delete;

        // The paths asked for, in order (failed ones too).
        const std::vector<std::u16string>& Installed() const;
        void FailAll(bool isFailing);
    };
}
