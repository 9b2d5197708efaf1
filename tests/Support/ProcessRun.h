#pragma once
// Runs a program as a child process and collects what it said and how it
// ended, for tests that drive the tool as its users do.

#include <string>
#include <vector>

namespace Kvar::Test
{
    struct ProcessResult
    {
        int exitCode = -1; // 0..255 as the shell sees it; 128 + the signal for a killed process
        std::string standardOutput;
        std::string standardError;
        double seconds = 0; // from the start to the end of the child
    };

    // How the child runs, beyond its arguments.
    struct ProcessOptions
    {
        std::string workingFolder; // empty: the test's own
        // The child's file size limit in bytes (a larger write fails, or its
        // signal ends the child); negative: the test's own.
        long long fileSizeLimit = -1;
        // A child still running after this long is killed (exit 128 + 9),
        // so a test of something that must not block cannot hang; 0: none.
        double timeoutSeconds = 0;
        // Standard error is a pipe whose reading end is already closed, as
        // when the reader of the child's diagnostics went away.
        bool closeStandardError = false;
    };

    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder = {});
    ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const ProcessOptions& options);
}
