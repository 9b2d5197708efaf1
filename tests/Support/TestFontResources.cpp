/*
 * Swaps in a font installer that logs each path and answers by a flag. The hook is a plain
 * function, so log and flag are file statics shared by all objects: constructing one resets both,
 * destroying one clears the log and the hook.
 */
#include "Support/TestFontResources.h"

#include "Engine/Platform/FontResource.h"

namespace Kvar::Test
{
    namespace
    {
        std::vector<std::u16string> s_Installed;
        bool s_IsFailing = false;

        bool Install(const char16_t* path)
        {
            s_Installed.push_back(path);
            return !s_IsFailing;
        }
    }

    TestFontResources::TestFontResources()
    {
        s_Installed.clear();
        s_IsFailing = false;
        Platform::SetFontResourceInstaller(Install);
    }

    TestFontResources::~TestFontResources()
    {
        Platform::SetFontResourceInstaller(nullptr);
        s_Installed.clear();
    }

    const std::vector<std::u16string>& TestFontResources::Installed() const
    {
        return s_Installed;
    }

    void TestFontResources::FailAll(bool isFailing)
    {
        s_IsFailing = isFailing;
    }
}
