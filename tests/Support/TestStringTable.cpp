/*
 * Fills the global string system from a temporary English.str, built from id and value pairs or
 * copied from the content set. Both constructors end in Load, and the destructor unloads the table
 * without bringing back an earlier one.
 */
#include "Support/TestStringTable.h"

#include "Support/ScopedEnvironment.h"

#include "Engine/String/StringSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Kvar::Test
{
    TestStringTable::TestStringTable(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string text = "TXT\nNumStrings " + std::to_string(entries.size()) + "\n";
        for (const auto& [id, value] : entries)
        {
            // Ids and values go in unescaped, so they should hold no quotes or line breaks.
            text += "StringInfo\n\tID \"" + id + "\"\n\tValue \"" + value + "\"\n";
        }
        Load(text);
    }

    TestStringTable::TestStringTable()
    {
        std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game/String/English.str", std::ios::binary);
        // An EXPECT lets the constructor go on, so an unreadable file fails the test and Load gets
        // empty text.
        EXPECT_TRUE(in.good()) << "the content set's string table";
        Load(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    void TestStringTable::Load(const std::string& bytes)
    {
        // The data file search looks two levels above the working directory last.
        m_Folder.MakeFolder("Run/Here");
        m_Folder.WriteBytes("DataSource/String/English.str", bytes);
        ScopedEnvironmentVariable language("KVAR_LANGUAGE", nullptr);
        // Two levels above Run/Here is the temporary folder's root, where DataSource lies. The
        // directory change lasts until this function returns, which covers the load.
        ScopedWorkingDirectory here(m_Folder.Native("Run/Here"));
        g_StringSystem.Unload();
        g_StringSystem.Load();
    }

    TestStringTable::~TestStringTable()
    {
        g_StringSystem.Unload();
    }
}
