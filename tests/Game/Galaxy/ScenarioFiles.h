#pragma once
// Scenario files for the scenario tests: the hand-written fixtures of
// tests/Game/Galaxy/Fixtures, and whole files (no label around the record,
// as ".galaxy" and definition files are) written and read in either form.

#include "Engine/Archive/ArchiveForm.h"

#include <cstdint>
#include <string>

namespace Kvar
{
    class Archivable;
}

namespace Kvar::Test
{
    std::string ScenarioFixture(const std::string& fileName);

    std::string WriteWholeFile(Archivable& record, ArchiveForm form);

    struct WholeFileRead
    {
        uint32_t checkSum = 0;
        bool failed = false;
        bool unreadInput = false;
    };
    WholeFileRead ReadWholeFile(const std::string& bytes, Archivable& record);
}
