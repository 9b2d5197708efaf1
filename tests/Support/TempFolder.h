#pragma once
// A fresh folder below the system's temporary folder, removed with all its
// contents when the object goes. Tests build their file trees in it with the
// helpers below (which use the operating system directly, so that the code
// under test is not also the code that prepares its input).

#include <string>

namespace Kvar::Test
{
    class TempFolder
    {
    public:
        TempFolder();
        ~TempFolder();
        TempFolder(const TempFolder&) = delete;
        TempFolder& operator=(const TempFolder&) = delete;

        // relative uses slashes; the result is the operating system's path.
        std::string Native(const std::string& relative = "") const;
        // The same path as the system writes it: backslashes.
        std::u16string Path(const std::string& relative = "") const;

        // Creates the parent folders as needed.
        void WriteBytes(const std::string& relative, const std::string& bytes) const;
        std::string ReadBytes(const std::string& relative) const;
        void MakeFolder(const std::string& relative) const;
        void MakeLink(const std::string& relative, const std::string& target) const;
        bool Exists(const std::string& relative) const;
        // Sets the last-write time, in seconds since 1970 (UTC).
        void SetWriteTime(const std::string& relative, long long seconds) const;

    private:
        std::string m_Root;
    };

    // A native path in the system's form: backslashes instead of slashes.
    std::u16string ToSystemPath(const std::string& nativePath);
}
