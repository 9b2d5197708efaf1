// The "entity" conversion of the records that carry nothing or one small part,
// of every record's hand-written file, and of the two types that have no
// record at all.

#include "Support/EntityFixtures.h"
#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"
#include "Vextrel/ToolInProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Kvar::EntityRecordConversionTests
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        Kvar::Test::ProcessResult Convert(const Kvar::Test::TempFolder& folder, const std::string& from,
                                          const std::string& to, const char* form)
        {
            return Kvar::Test::RunProcess(VEXTREL_PATH, {"entity", folder.Native(from), folder.Native(to), form});
        }
    }

    TEST(EntityRecordConversion, SmallRecordsSurviveBinaryAndBack)
    {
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

    TEST(EntityRecordConversion, TheHandWrittenRecordFilesAreFound)
    {
        EXPECT_FALSE(Kvar::Test::HandWrittenEntityFiles().empty()) << Kvar::Test::EntityFixtureFolder();
    }

    // The files the record tests read, here through the tool's entry point
    // (in process, ToolInProcess.h: the conversions above show the tool as a
    // process): text -> binary -> text gives the file back byte for byte (so
    // binary -> text -> binary does too), with nothing on standard error.
    // The defaults files are left out: a record written unread need not read
    // back silently (a mass of 0 is reported and raised). One test per file,
    // so that a failure names it.
    class HandWrittenRecordFile : public ::testing::TestWithParam<std::filesystem::path>
    {
    };

    TEST_P(HandWrittenRecordFile, SurvivesBinaryAndBack)
    {
        const std::filesystem::path& path = GetParam();
        const std::string text = Kvar::Test::ReadFileBytes(path);
        ASSERT_EQ(0u, text.find(TEXT_HEADER));

        Kvar::Test::TempFolder folder;
        // The file's base name is the definition name, as in the game's data.
        const std::string name = path.filename().string();
        folder.WriteBytes(name, text);
        const auto convert = [&folder](const std::string& from, const std::string& to, const char* form) {
            return Kvar::Test::RunToolInProcess({"entity", folder.Native(from), folder.Native(to), form});
        };
        const Kvar::Test::ProcessResult toBinary = convert(name, "Bin.entity", "bin");
        EXPECT_EQ(0, toBinary.exitCode);
        EXPECT_EQ("", toBinary.standardError);
        EXPECT_EQ("BIN\n", folder.ReadBytes("Bin.entity").substr(0, 4));

        const Kvar::Test::ProcessResult toText = convert("Bin.entity", "Text.entity", "txt");
        EXPECT_EQ(0, toText.exitCode);
        EXPECT_EQ("", toText.standardError);
        EXPECT_EQ(text, folder.ReadBytes("Text.entity"));
    }

    INSTANTIATE_TEST_SUITE_P(EntityRecordConversion, HandWrittenRecordFile,
                             ::testing::ValuesIn(Kvar::Test::HandWrittenEntityFiles()),
                             [](const ::testing::TestParamInfo<std::filesystem::path>& info)
                             { return info.param.stem().string(); });

    TEST(EntityRecordConversion, ATypeWithoutARecordWritesNothingAndFails)
    {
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
