// The "entity" conversion of the records that carry nothing or one small part,
// of every record's hand-written file, and of the two types that have no
// record at all.

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        Kvar::Test::ProcessResult Convert(const Kvar::Test::TempFolder& folder, const std::string& from,
                                          const std::string& to, const char* form)
        {
            return Kvar::Test::RunProcess(VEXTREL_PATH, {"entity", folder.Native(from), folder.Native(to), form});
        }

        // Until the entity loader is linked into the tool, every entity file is
        // refused the same way; the cases below would then prove nothing.
        bool ToolReadsEntities()
        {
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("Probe.entity", TEXT_HEADER + "entityType \"Weapon\"\r\n");
            const Kvar::Test::ProcessResult run = Convert(folder, "Probe.entity", "Out.entity", "bin");
            return run.standardError.find("cannot be loaded yet") == std::string::npos;
        }
    }

    TEST(EntityRecordConversion, SmallRecordsSurviveBinaryAndBack)
    {
        if (!ToolReadsEntities())
        {
            GTEST_SKIP() << "this build of the tool has no entity loader";
        }
        for (const std::string body : {"entityType \"Weapon\"\r\n", "entityType \"Formation\"\r\n",
                                       "entityType \"PlanetConnection\"\r\n",
                                       "entityType \"MissionRaid\"\r\nmissionType \"Raid\"\r\n"})
        {
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("In.entity", TEXT_HEADER + body);
            const Kvar::Test::ProcessResult toBinary = Convert(folder, "In.entity", "Bin.entity", "bin");
            EXPECT_EQ(0, toBinary.exitCode) << body << toBinary.standardError;
            const Kvar::Test::ProcessResult toText = Convert(folder, "Bin.entity", "Text.entity", "txt");
            EXPECT_EQ(0, toText.exitCode) << body << toText.standardError;
            EXPECT_EQ(TEXT_HEADER + body, folder.ReadBytes("Text.entity"));
        }
    }

    // The files the record tests read in process, here through the tool as its
    // users run it: text -> binary -> text gives the file back byte for byte
    // (so binary -> text -> binary does too), with nothing on standard error.
    // The defaults files are left out: a record written unread need not read
    // back silently (a mass of 0 is reported and raised).
    TEST(EntityRecordConversion, EveryHandWrittenRecordFileSurvivesBinaryAndBack)
    {
        if (!ToolReadsEntities())
        {
            GTEST_SKIP() << "this build of the tool has no entity loader";
        }
        const std::filesystem::path fixtures =
            std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "Game/Entity/Types/Fixtures";
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(fixtures))
        {
            const std::filesystem::path& path = entry.path();
            if (path.extension() == ".entity" && path.stem().extension() != ".defaults")
            {
                paths.push_back(path);
            }
        }
        std::sort(paths.begin(), paths.end());
        ASSERT_FALSE(paths.empty()) << fixtures;

        for (const std::filesystem::path& path : paths)
        {
            SCOPED_TRACE(path.filename().string());
            std::ifstream in(path, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ASSERT_EQ(0u, text.find(TEXT_HEADER));

            Kvar::Test::TempFolder folder;
            // The file's base name is the definition name, as in the game's data.
            const std::string name = path.filename().string();
            folder.WriteBytes(name, text);
            const Kvar::Test::ProcessResult toBinary = Convert(folder, name, "Bin.entity", "bin");
            EXPECT_EQ(0, toBinary.exitCode);
            EXPECT_EQ("", toBinary.standardError);
            EXPECT_EQ("BIN\n", folder.ReadBytes("Bin.entity").substr(0, 4));

            const Kvar::Test::ProcessResult toText = Convert(folder, "Bin.entity", "Text.entity", "txt");
            EXPECT_EQ(0, toText.exitCode);
            EXPECT_EQ("", toText.standardError);
            EXPECT_EQ(text, folder.ReadBytes("Text.entity"));
        }
    }

    TEST(EntityRecordConversion, ATypeWithoutARecordWritesNothingAndFails)
    {
        if (!ToolReadsEntities())
        {
            GTEST_SKIP() << "this build of the tool has no entity loader";
        }
        const std::string binaryType = std::string("BIN\n", 4) + std::string("\x1D\0\0\0", 4);
        std::string userAbility;
        for (char c : std::string("PlanetModuleUserAbilityModule"))
        {
            userAbility += c;
            userAbility += '\0';
        }
        for (const std::string& file : {TEXT_HEADER + "entityType \"PlanetModuleSpaceMine\"\r\n",
                                        binaryType + userAbility})
        {
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("In.entity", file);
            for (const char* form : {"txt", "bin"})
            {
                const Kvar::Test::ProcessResult run = Convert(folder, "In.entity", "Out.entity", form);
                EXPECT_EQ(1, run.exitCode) << form;
                EXPECT_FALSE(folder.Exists("Out.entity")) << form;
            }
        }
    }
}
