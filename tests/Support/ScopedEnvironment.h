#pragma once
// Process state that a test changes and must give back: an environment
// variable and the working directory.

#include <optional>
#include <string>

namespace Kvar::Test
{
    class ScopedEnvironmentVariable
    {
    public:
        // NULL value: the variable is removed for the scope.
        ScopedEnvironmentVariable(const char* name, const char* value);
        ~ScopedEnvironmentVariable();
        ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
        ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

    private:
        std::string m_Name;
        std::optional<std::string> m_Previous;
    };

    class ScopedWorkingDirectory
    {
    public:
        explicit ScopedWorkingDirectory(const std::string& folder);
        ~ScopedWorkingDirectory();
        ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
        ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

    private:
        std::string m_Previous;
    };
}
