/*
 * Checks g_Directories in two groups. Data folder indices give a bare relative name and touch no
 * disk, while asking for a user folder's path also makes the folder below the root taken from
 * KVAR_USER_DATA_ROOT. The tests point that variable into a temporary folder, so what gets made
 * can be looked up there, and a ReportCapture holds the reports that an index outside 0 to 31
 * causes.
 */
#include "Engine/File/Directories.h"

#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    TEST(DirectoriesTest, DataFoldersAreTheirNames)
    {
        ReportCapture capture;
        TempFolder folder;
        ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", folder.Native("appdata").c_str());
        const std::pair<int, const char16_t*> dataFolders[] = {
            {3, u"Font"},     {4, u"Mesh"},   {5, u"Textures"}, {6, u"Particle"}, {7, u"PipelineEffect"},
            {8, u"String"},   {9, u"Sound"},  {10, u"Movie"},   {11, u"Window"},  {12, u"GameInfo"},
            {25, u"Galaxy"},  {28, u"TextureAnimations"},       {0, u""},
        };
        for (const auto& [index, name] : dataFolders)
        {
            EXPECT_EQ(std::u16string(g_Directories.GetPath(index).Get()), name);
            EXPECT_EQ(g_Directories.GetInfo(index).m_Kind, Directories::DATA_FOLDER);
        }
        // Nothing was created for them.
        EXPECT_FALSE(folder.Exists("appdata"));
        capture.ExpectNone();
    }

    TEST(DirectoriesTest, UserFoldersAreMadeBelowTheRootOnFirstUse)
    {
        ReportCapture capture;
        TempFolder folder;
        ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", folder.Native("appdata").c_str());
        // The path texts use backslashes while the folder on disk is looked up with forward
        // slashes, so both spellings must name the same place.
        const std::u16string product = folder.Path("appdata") + u"\\Pellimor Games\\Quorvath\\";
        const std::pair<int, const char*> userFolders[] = {
            {1, "MiniDump"},
            {2, "Setting"},
            {13, "ScreenShot"},
            {15, "Save-SinglePlayer"},
            {22, "AutoRecord-MultiPlayer"},
            {27, "Skelder"},
            {30, "Mods-1.0"},
            {31, "Cache"},
        };
        for (const auto& [index, name] : userFolders)
        {
            // The lookup has to come before the Exists check, since GetPath is what makes the
            // folder.
            EXPECT_EQ(std::u16string(g_Directories.GetPath(index).Get()), product + ToSystemPath(name));
            EXPECT_TRUE(folder.Exists(std::string("appdata/Pellimor Games/Quorvath/") + name));
            EXPECT_EQ(g_Directories.GetInfo(index).m_Kind, Directories::USER_FOLDER);
        }
        EXPECT_EQ(Directories::Index::Mods, 30);
        capture.ExpectNone();
    }

    TEST(DirectoriesTest, IndexOutsideTheTableIsReported)
    {
        ReportCapture capture;
        EXPECT_TRUE(g_Directories.GetPath(32).IsEmpty());
        // The report text is the condition that failed, and the result is an empty path: 32 is one
        // past the end, -1 one before the start.
        capture.Expect({u"i < MAX_SIZE"});
        EXPECT_TRUE(g_Directories.GetPath(-1).IsEmpty());
        capture.Expect({u"i >= 0"});
    }
}
