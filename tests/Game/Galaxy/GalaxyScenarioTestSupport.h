#pragma once
// For the scenario tests: the hand-written fixtures of
// tests/Game/Galaxy/Fixtures, whole files (no label around the record, as
// ".galaxy" and definition files are) written and read in either form, and
// the number of draws a stream made.

#include "Engine/Archive/ArchiveForm.h"

#include <cstdint>
#include <string>

namespace Kvar
{
    class Archivable;
    class RandomStream;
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

    // How many draws took the stream from before to after (-1 for more
    // than 10000).
    int DrawsBetween(const RandomStream& before, const RandomStream& after);
}
