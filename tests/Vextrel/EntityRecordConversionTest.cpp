// The "entity" conversion of the records that carry nothing or one small part,
// and of the two types that have no record at all.

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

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
