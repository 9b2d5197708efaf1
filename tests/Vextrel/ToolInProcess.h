#pragma once
// The tool's entry point run inside the test process, for tables of cases
// whose point is what the loaders make of a source: a start of the sanitized
// tool costs as much as some hundred conversions in process, most of it the
// leak check's scan of the program's data at exit. The run's leaks are
// still found, by the test process's own check at its exit.
//
// What the tool wrote to standard output and to the debug output (standard
// error) is collected as a process run's is, and the exit code is the one
// the shell would see. The sanitizers' own reports still go to the real
// standard error, and any finding of theirs ends the test process. A run
// that leaves a file or an archive open fails its test; whatever else the
// globals' and pools' checks find at the test process's exit (a pooled
// element left, say) fails that exit, as it would fail a test of the tool's
// standard error.
//
// What only a process shows stays with the tests that start the tool: the
// exit sequence, signals and limits, the arguments as the system passes them.

#include "Support/ProcessRun.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    // In workingFolder (empty: the test's own), which is the current folder
    // again afterwards. The arguments are the tool's, without the program.
    ProcessResult RunToolInProcess(const std::vector<std::string>& arguments, const std::string& workingFolder = {});
}
