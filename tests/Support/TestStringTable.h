#pragma once
// Loads g_StringSystem with the given entries (ID, value) for the length of
// a test, from a string file in a temporary data tree; the table is emptied
// again at the end.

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
        ~TestStringTable();
        TestStringTable(const TestStringTable&) = delete;
        TestStringTable& operator=(const TestStringTable&) = delete;

    private:
        TempFolder m_Folder;
    };
}
