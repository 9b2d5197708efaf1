#pragma once
// Installing a TrueType file for this process only (the platform's private
// font resource call). This platform draws no text with system fonts, so
// the program's installer does nothing and succeeds; tests put in their own
// to see what was installed and to make it fail.

namespace Kvar::Platform
{
    // True when the file was installed.
    bool AddPrivateFontResource(const char16_t* path);

    // nullptr restores the program's installer.
    using FontResourceInstaller = bool (*)(const char16_t* path);
    void SetFontResourceInstaller(FontResourceInstaller installer);
}
