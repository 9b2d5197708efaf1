#pragma once
// Runs a program as a child process and collects what it said and how it
// ended, for tests that drive the tool as its users do.

#include <string>
#include <vector>

namespace Kvar::Test
{
    struct ProcessResult
    {
        int exitCode = -1; // 0..255 as the shell sees it
        std::string standardOutput;
        std::string standardError;
    };

    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder = {});

    // Whole files as bytes; a missing file reads as empty and sets exists false.
    std::string ReadFileBytes(const std::string& path, bool* exists = nullptr);
    void WriteFileBytes(const std::string& path, const std::string& bytes);

    // A fresh empty folder below the system's temporary folder, removed with
    // everything in it when the object goes.
    class TemporaryFolder
    {
    public:
        TemporaryFolder();
        ~TemporaryFolder();
        TemporaryFolder(const TemporaryFolder&) = delete;
        TemporaryFolder& operator=(const TemporaryFolder&) = delete;

        const std::string& Path() const { return m_Path; }
        std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

    private:
        std::string m_Path;
    };
}
