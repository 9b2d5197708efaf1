/*
 * Checks how the tool answers bad command lines. Two tests start it as a process and compare exit
 * code and output; the last calls the entry point directly, because the texture system's global
 * can be read only in the same process.
 */
#include "Engine/Render/Texture/TextureSystem.h"
#include "Support/ProcessRun.h"
#include "Vextrel/ConversionTool.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace Kvar
{
    namespace
    {
        Test::ProcessResult RunTool(const std::vector<std::string>& arguments)
        {
            return Test::RunProcess(VEXTREL_PATH, arguments);
        }
    }

    TEST(CommandLine, TooFewArgumentsPrintTheUsage)
    {
        for (const auto& arguments : std::vector<std::vector<std::string>>{{}, {"mesh"}, {"mesh", "a.mesh"}})
        {
            const Kvar::Test::ProcessResult run = RunTool(arguments);
            // An exit status keeps the low eight bits, so the -1 that Run returns for too few
            // arguments shows as 255.
            EXPECT_EQ(255, run.exitCode);
            EXPECT_EQ("Usage: vextrel type src dest [format]\n"
                      "\t-type can be mesh, particle, brushes, entity\n"
                      "\t-format can be txt, bin. defaults to bin\n",
                      run.standardOutput);
        }
    }

    TEST(CommandLine, TypeWordsAreExact)
    {
        for (const char* word : {"Mesh", "Particle", "ENTITY", "brush", "", "\xC3\xA9t\xC3\xA9"})
        {
            const Kvar::Test::ProcessResult run = RunTool({word, "src", "dest"});
            EXPECT_EQ(255, run.exitCode) << word;
            EXPECT_EQ(std::string(word) + " is an unknown convert type", run.standardOutput);
        }
    }

    TEST(CommandLine, TheTextureFolderIsSetBeforeTheArgumentsAreRead)
    {
        // Cleared first, so that a folder left by earlier code in this process cannot satisfy the
        // last check.
        g_TextureSystem.SetTextureFolder(u"");
        std::FILE* out = std::tmpfile();
        ASSERT_NE(nullptr, out);
        // The program's name alone is too few arguments, yet the folder must be set.
        const char16_t* const arguments[] = {u"vextrel"};
        EXPECT_EQ(-1, ConversionTool::Run(1, arguments, out));
        std::fclose(out);
        EXPECT_TRUE(g_TextureSystem.GetTextureFolder() == u"Textures");
    }
}
