#pragma once
// Loads g_StringSystem with the given entries (ID, value) for the length of
// a test, from a string file in a temporary data tree; the table is emptied
// again at the end. Without entries it loads the content set's table
// (samples/Game/String/English.str), as the program reads it. Card lines
// parsed from another table stay cached until InfoCardStringInfo::ClearCache.

#include "Support/TempFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    class TestStringTable
    {
    public:
        explicit TestStringTable(const std::vector<std::pair<std::string, std::string>>& entries);
        // The content set's table.
        TestStringTable();
        ~TestStringTable();
        TestStringTable(const TestStringTable&) = delete;
        TestStringTable& operator=(const TestStringTable&) = delete;

    private:
        void Load(const std::string& bytes);

        TempFolder m_Folder;
    };
}
