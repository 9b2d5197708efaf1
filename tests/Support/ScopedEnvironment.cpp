/*
 * Changes an environment variable or the working directory on construction and puts the earlier
 * state back on destruction. Both belong to the whole process, so nested scopes must end in
 * reverse order.
 */
#include "Support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Kvar::Test
{
    ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const char* value)
        : m_Name(name)
    {
        if (const char* previous = std::getenv(name))
        {
            // Copied, since setenv may invalidate getenv's pointer. Left empty, m_Previous means
            // the variable was not set.
            m_Previous = previous;
        }
        if (value != nullptr)
        {
            ::setenv(name, value, 1);
        }
        else
        {
            ::unsetenv(name);
        }
    }

    ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
    {
        if (m_Previous)
        {
            ::setenv(m_Name.c_str(), m_Previous->c_str(), 1);
        }
        else
        {
            ::unsetenv(m_Name.c_str());
        }
    }

    ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder)
        : m_Previous(std::filesystem::current_path().string())
    {
        std::filesystem::current_path(folder);
    }

    ScopedWorkingDirectory::~ScopedWorkingDirectory()
    {
        // The error_code overload keeps a vanished folder from throwing out of the destructor.
        std::error_code error;
        std::filesystem::current_path(m_Previous, error);
    }
}
