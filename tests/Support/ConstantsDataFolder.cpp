/*
 * Gives a test its own constants file in a temporary folder that the core's data search can find.
 * The core's data file system must exist before construction; the file can be given then or
 * replaced later through Write.
 */
#include "Support/ConstantsDataFolder.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Kvar::Test
{
    ConstantsDataFolder::ConstantsDataFolder()
    {
        m_Folder.MakeFolder("GameInfo");
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles == nullptr)
        {
            ADD_FAILURE() << "the core has no data file system";
            return;
        }
        // The folder leaves the search paths when it goes.
        dataFiles->AddSearchPath(m_Folder.Path().c_str());
    }

    // The other constructor runs first, so the folder is there when the file is written. Without a
    // data file system the file is still written, after the reported failure.
    ConstantsDataFolder::ConstantsDataFolder(const std::string& bytes) : ConstantsDataFolder()
    {
        Write(bytes);
    }

    void ConstantsDataFolder::Write(const std::string& bytes) const
    {
        m_Folder.WriteBytes("GameInfo/Gameplay.constants", bytes);
    }

    std::string ConstantsDataFolder::ReadFixture()
    {
        std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Game/Core/Fixtures/Gameplay.constants",
                         std::ios::binary);
        // A missing fixture fails the test without stopping it, and the result is then an empty
        // string.
        EXPECT_TRUE(in.good()) << "the constants fixture";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
}
