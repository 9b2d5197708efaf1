/*
 * Hands a font file to the installer that was set, or reports success without doing anything while
 * there is none.
 */
#include "Engine/Platform/FontResource.h"

namespace Kvar::Platform
{
    namespace
    {
        FontResourceInstaller s_Installer = nullptr;
    }

    bool AddPrivateFontResource(const char16_t* path)
    {
        if (s_Installer != nullptr)
        {
            return s_Installer(path);
        }
        return true;
    }

    void SetFontResourceInstaller(FontResourceInstaller installer)
    {
        s_Installer = installer;
    }
}
