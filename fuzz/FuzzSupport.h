#pragma once
// What every fuzz target of the project needs around its own checks.

#include <string>

namespace Kvar::Fuzz
{
    // Hostile input is reported at every turn; the reports are the code's
    // business, not findings. Installs a handler that prints none of them but
    // counts those a target judges by (see ReportCounts).
    void SilenceReports();

    // What the silenced reports said since the last ResetReportCounts.
    struct ReportCounts
    {
        // Assertions raised in the archive code. What a file says is never
        // one: a value that cannot be read fails the read with its worded
        // report alone, so one in any conversion, failed or not, is a fault
        // (in a read that did not fail, a value was also misread and the
        // read went on as if it were whole).
        int archiveAsserts = 0;
        // Keys a text file lacks: their values keep their defaults, which is
        // reported but is not a failure.
        int missingLabels = 0;
        // The first archive assertion's text and place, for the finding's message.
        char firstArchiveAssert[256] = {};
        // Every assertion and every error text, wherever raised, and the
        // first one's text and place.
        int faults = 0;
        char firstFault[256] = {};
        // The assertions among them, wherever raised, and the first one's
        // text and place.
        int asserts = 0;
        char firstAssert[256] = {};
    };
    const ReportCounts& GetReportCounts();
    void ResetReportCounts();

    // A failed check of the target's own is a finding: it traps, so the
    // fuzzer keeps the input.
    void Check(bool condition, const char* what);

    // Writes a seed input (the bytes) into the folder under the name.
    void WriteSeed(const char* folder, const std::string& name, const std::string& bytes);

    // A fresh folder of this process's own (in /dev/shm where there is one),
    // removed at exit, so parallel runs never share a file.
    const std::string& MakeProcessFolder();
}
