#pragma once
// The hand-written entity files of the record tests:
// tests/Game/Entity/Types/Fixtures/<EntityType>.entity, one per type with a
// record, and <EntityType>.defaults.entity where a record written without
// reading differs from it.

#include <filesystem>
#include <string>
#include <vector>

namespace Kvar::Test
{
    std::filesystem::path EntityFixtureFolder();
    // The hand-written files (not the defaults), sorted by name.
    std::vector<std::filesystem::path> HandWrittenEntityFiles();
    // The defaults file of a hand-written file; it need not exist.
    std::filesystem::path EntityDefaultsFile(const std::filesystem::path& handWritten);
    // A whole file's bytes; a file that cannot be read fails the test.
    std::string ReadFileBytes(const std::filesystem::path& path);
}
