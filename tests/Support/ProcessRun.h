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
}
