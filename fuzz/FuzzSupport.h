#pragma once
// What every fuzz target of the project needs around its own checks.

#include <string>

namespace Kvar::Fuzz
{
    // Hostile input is reported at every turn; the reports are the code's
    // business, not findings. Installs a handler that drops them.
    void SilenceReports();

    // A failed check of the target's own is a finding: it traps, so the
    // fuzzer keeps the input.
    void Check(bool condition, const char* what);

    // A fresh folder of this process's own (in /dev/shm where there is one),
    // removed at exit, so parallel runs never share a file.
    const std::string& MakeProcessFolder();
}
