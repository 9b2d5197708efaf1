/*
 * Checks how data files are looked up through enabled mods, search paths and the source tree, and
 * how the list of mods is edited, applied and summed. The fixture builds a small tree in a
 * temporary folder, points the user data root at it and moves the working directory inside it, so
 * the lookups under test run on real files. The order matters throughout: the first place that
 * holds a file wins, and a mod's place in the list changes both the lookup and the checksum.
 * Misuse and misses are compared through captured report texts.
 */
#include "Engine/File/DataFileSystem.h"

#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The order of the members matters. The environment variable takes its value from
        // m_Folder, so the folder comes first, and the file system under test comes last, when the
        // variable is already set.
        class DataFileSystemTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                const std::string mods = "appdata/Pellimor Games/Quorvath/Mods-1.0/";
                m_Folder.WriteBytes(mods + "A/Mesh/ship.mesh", "A");
                m_Folder.WriteBytes(mods + "B/Mesh/ship.mesh", "B");
                m_Folder.WriteBytes(mods + "B/Mesh/onlyB.mesh", "BB");
                // The contents of C and D matter only for their length: the checksum test adds up
                // 10, 5 and 7 bytes for C, and 3 and 1 for D.
                m_Folder.WriteBytes(mods + "C/GameInfo/g1", "0123456789");
                m_Folder.WriteBytes(mods + "C/GameInfo/sub/g2", "01234");
                m_Folder.WriteBytes(mods + "C/Mesh/m", "0123456");
                m_Folder.WriteBytes(mods + "D/GameInfo/g", "012");
                // Long on purpose: 100 bytes would plainly show in D's total of 4 if hidden files
                // were counted.
                m_Folder.WriteBytes(mods + "D/Mesh/.hidden", std::string(100, 'h'));
                m_Folder.WriteBytes(mods + "D/Mesh/m", "0");
                m_Folder.WriteBytes("search1/Mesh/search.mesh", "1");
                m_Folder.WriteBytes("search1/Mesh/deep/below.mesh", "22");
                // The same file name as in search1 but with other contents, so a lookup shows
                // which search path came first.
                m_Folder.WriteBytes("search2/Mesh/search.mesh", "333");
                m_Folder.WriteBytes("search2/Mesh/second.mesh", "4");
                m_Folder.WriteBytes("DataSource/Mesh/x/y/z/deep.mesh", "5");
                m_Folder.WriteBytes("DataSource/Mesh/.hidden/secret.mesh", "6");
                // Differs in case from the name the tests ask for.
                m_Folder.WriteBytes("DataSource/Mesh/Ship.MESH", "7");
                m_Folder.MakeFolder("run/bin");
                // Two folders deep, so that the relative path ..\..\DataSource leads to the
                // DataSource folder written above.
                m_pWorkingDirectory = std::make_unique<ScopedWorkingDirectory>(m_Folder.Native("run/bin"));
                m_ModsFolder = m_Folder.Path("appdata") + u"\\Pellimor Games\\Quorvath\\Mods-1.0";
            }

            void TearDown() override
            {
                // Ends the stay in run/bin before the members are destroyed, as Windows does not
                // remove a folder that is the current directory.
                m_pWorkingDirectory.reset();
            }

            // Turns a miss into a marker text, so that hits and misses can be compared in the same
            // way. The final false asks for no report on a miss.
            std::u16string Find(const char16_t* subPath, const char16_t* fileName)
            {
                FixedString<260> path;
                if (!m_DataFileSystem.FindDataFile(subPath, path, fileName, false))
                {
                    return u"(not found)";
                }
                return path.Get();
            }

            TempFolder m_Folder;
            ScopedEnvironmentVariable m_Root{"KVAR_USER_DATA_ROOT", m_Folder.Native("appdata").c_str()};
            std::unique_ptr<ScopedWorkingDirectory> m_pWorkingDirectory;
            std::u16string m_ModsFolder;
            DataFileSystem m_DataFileSystem;
        };
    }

    TEST_F(DataFileSystemTest, ModsFirstThenSearchPathsThenTheSourceTree)
    {
        ReportCapture capture;
        m_DataFileSystem.EnableMod(u"A");
        m_DataFileSystem.EnableMod(u"B");
        m_DataFileSystem.AddSearchPath(m_Folder.Path("search1").c_str());
        m_DataFileSystem.AddSearchPath(m_Folder.Path("search2").c_str());

        // A and B both hold this file; A was enabled first and wins. The next name is missing from
        // A, so the lookup goes on to B.
        EXPECT_EQ(Find(u"Mesh", u"ship.mesh"), m_ModsFolder + u"\\A\\Mesh\\ship.mesh");
        EXPECT_EQ(Find(u"Mesh", u"onlyB.mesh"), m_ModsFolder + u"\\B\\Mesh\\onlyB.mesh");
        EXPECT_EQ(Find(u"Mesh", u"search.mesh"), m_Folder.Path("search1") + u"\\Mesh\\search.mesh");
        EXPECT_EQ(Find(u"Mesh", u"second.mesh"), m_Folder.Path("search2") + u"\\Mesh\\second.mesh");
        // Only the source tree is searched below the sub-path folder.
        EXPECT_EQ(Find(u"Mesh", u"deep.mesh"), u"..\\..\\DataSource\\\\Mesh\\x\\y\\z\\deep.mesh");
        // This file exists, but in search1/Mesh/deep, one folder below where a search path is
        // looked at. The next one lies in the source tree under a folder whose name begins with a
        // dot, which is passed over.
        EXPECT_EQ(Find(u"Mesh", u"below.mesh"), u"(not found)");
        EXPECT_EQ(Find(u"Mesh", u"secret.mesh"), u"(not found)");

        // Puts A behind B, so the same lookup now ends in B.
        m_DataFileSystem.MoveModDown(0);
        EXPECT_EQ(Find(u"Mesh", u"ship.mesh"), m_ModsFolder + u"\\B\\Mesh\\ship.mesh");
        m_DataFileSystem.DisableMod(u"B");
        m_DataFileSystem.DisableMod(u"A");
        EXPECT_EQ(m_DataFileSystem.GetEnabledModCount(), 0);
        // Files named in another case than on disk are found too.
        EXPECT_EQ(Find(u"mesh", u"SHIP.mesh"), u"..\\..\\DataSource\\\\mesh\\SHIP.mesh");
        capture.ExpectNone();
    }

    // A folder's search paths leave with it, its sub-folders' too; a folder
    // whose name only begins with it stays, and only a removal counts as a
    // change to the lookups.
    TEST_F(DataFileSystemTest, SearchPathsBelowAFolderAreRemovedAndNoOthers)
    {
        ReportCapture capture;
        m_DataFileSystem.AddSearchPath(m_Folder.Path("search1").c_str());
        m_DataFileSystem.AddSearchPath((m_Folder.Path("search1") + u"\\deeper").c_str());
        m_DataFileSystem.AddSearchPath(m_Folder.Path("search2").c_str());
        // Shows that search1 answers first while it is still listed, so the different answer after
        // its removal means something.
        ASSERT_EQ(Find(u"Mesh", u"search.mesh"), m_Folder.Path("search1") + u"\\Mesh\\search.mesh");
        const uint64_t changes = m_DataFileSystem.GetLookUpChangeCount();

        // The folder name "search" is the beginning of "search1" as text but is no parent of it,
        // so nothing is removed and the count stays.
        m_DataFileSystem.RemoveSearchPathsBelow(m_Folder.Path("search").c_str());
        EXPECT_EQ(m_DataFileSystem.GetLookUpChangeCount(), changes);
        m_DataFileSystem.RemoveSearchPathsBelow(m_Folder.Path("search1").c_str());
        // Two paths leave here, search1 and its sub-folder, yet the count goes up by one: it
        // counts the removal, not the paths.
        EXPECT_EQ(m_DataFileSystem.GetLookUpChangeCount(), changes + 1);

        EXPECT_EQ(Find(u"Mesh", u"search.mesh"), m_Folder.Path("search2") + u"\\Mesh\\search.mesh");
        EXPECT_EQ(Find(u"Mesh", u"second.mesh"), m_Folder.Path("search2") + u"\\Mesh\\second.mesh");
        FixedString<260> last;
        // No file of this name exists. The call gives the place where it would be looked for in
        // the last search path, which is now search2.
        ASSERT_TRUE(m_DataFileSystem.GetLastDataFileCandidate(u"Mesh", last, u"new.mesh"));
        EXPECT_EQ(std::u16string(last.Get()), m_Folder.Path("search2") + u"\\Mesh\\new.mesh");
        capture.ExpectNone();
    }

    TEST_F(DataFileSystemTest, MissIsReportedWhenAsked)
    {
        ReportCapture capture;
        FixedString<260> path;
        // The same miss twice: the last argument alone decides whether it is reported.
        EXPECT_FALSE(m_DataFileSystem.FindDataFile(u"Mesh", path, u"nope.mesh", false));
        capture.ExpectNone();
        EXPECT_FALSE(m_DataFileSystem.FindDataFile(u"Mesh", path, u"nope.mesh", true));
        capture.Expect({u"Failed to find data file 'nope.mesh'. (SubPath = Mesh)\n"});
    }

    // A path past 260 characters is found whole where the caller can hold
    // it, and refused whole (never cut to another name) where it cannot.
    TEST_F(DataFileSystemTest, ALongDataPathIsFoundOrRefusedWhole)
    {
        // 120 + 1 + 120 characters make 241, which together with the temporary folder and the file
        // name goes past 260.
        const std::string longFolder = std::string(120, 'a') + "/" + std::string(120, 'b');
        m_Folder.WriteBytes("long/" + longFolder + "/Mesh/far.mesh", "L");
        m_Folder.WriteBytes("DataSource/Mesh/" + longFolder + "/" + std::string(60, 'c') + "/tree.mesh", "T");
        // The same folder again, spelled with backslashes as the file system under test returns
        // it.
        const std::u16string searchPath = m_Folder.Path("long") + u"\\" + std::u16string(120, u'a') + u"\\" +
                                          std::u16string(120, u'b');
        m_DataFileSystem.AddSearchPath(searchPath.c_str());
        const std::u16string expected = searchPath + u"\\Mesh\\far.mesh";
        // Guards the test itself: with a shorter path the narrow lookup below would succeed and
        // prove nothing.
        ASSERT_GT(expected.size(), 260u);

        ReportCapture capture;
        FixedString<1024> wide;
        ASSERT_TRUE(m_DataFileSystem.FindDataFile(u"Mesh", wide, u"far.mesh", true));
        EXPECT_EQ(std::u16string(wide.Get()), expected);
        // Also covers the walk down through the source tree, where the path grows folder by folder
        // past the same length.
        ASSERT_TRUE(m_DataFileSystem.FindDataFile(u"Mesh", wide, u"tree.mesh", true));
        EXPECT_EQ(std::u16string(wide.Get()), u"..\\..\\DataSource\\\\Mesh\\" + std::u16string(120, u'a') + u"\\" +
                                                  std::u16string(120, u'b') + u"\\" + std::u16string(60, u'c') +
                                                  u"\\tree.mesh");
        capture.ExpectNone();

        // Starts with some text to show that a refusal empties the result and leaves no old path
        // behind.
        FixedString<260> narrow(u"before");
        EXPECT_FALSE(m_DataFileSystem.FindDataFile(u"Mesh", narrow, u"far.mesh", false));
        EXPECT_TRUE(narrow.IsEmpty());
        const std::string length = std::to_string(expected.size());
        // Reported although the call asked for no report of a miss: the file was found, only its
        // path does not fit. The 259 is the capacity of 260 less the terminating zero.
        capture.Expect({u"The data file '" + expected + u"' has a path of " +
                        std::u16string(length.begin(), length.end()) +
                        u" characters, more than the 259 this use holds; it is not used.\n"});
    }

    TEST_F(DataFileSystemTest, ModListOperations)
    {
        ReportCapture capture;
        DataFileSystem& mods = m_DataFileSystem;
        EXPECT_FALSE(mods.HaveEnabledModsChanged());
        mods.EnableMod(u"One");
        mods.EnableMod(u"Two");
        mods.EnableMod(u"Three");
        EXPECT_TRUE(mods.HaveEnabledModsChanged());
        // Applying makes the present list the one that later changes are measured against, so the
        // changed mark clears.
        mods.ApplyModList();
        EXPECT_TRUE(mods.IsModListApplied());
        EXPECT_FALSE(mods.HaveEnabledModsChanged());

        // Moving the first up (or the last down) changes nothing but still counts as a change.
        mods.MoveModUp(0);
        mods.MoveModDown(2);
        EXPECT_TRUE(mods.HaveEnabledModsChanged());
        EXPECT_EQ(std::u16string(mods.GetEnabledMod(0).Get()), u"One");
        EXPECT_EQ(std::u16string(mods.GetEnabledMod(2).Get()), u"Three");
        // Swaps the third with the second: One, Two, Three becomes One, Three, Two.
        mods.MoveModUp(2);
        EXPECT_EQ(std::u16string(mods.GetEnabledMod(1).Get()), u"Three");
        EXPECT_EQ(std::u16string(mods.GetEnabledMod(2).Get()), u"Two");

        EXPECT_TRUE(mods.IsModEnabled(u"Two"));
        // Mod names are compared by exact case. Disabling "two" therefore matches nothing, and the
        // count stays at 3.
        EXPECT_FALSE(mods.IsModEnabled(u"two"));
        mods.DisableMod(u"two");
        EXPECT_EQ(mods.GetEnabledModCount(), 3);
        mods.DisableMod(u"One");
        // The entries behind the removed one move up, so an index taken before DisableMod may name
        // another mod afterwards.
        EXPECT_EQ(std::u16string(mods.GetEnabledMod(0).Get()), u"Three");
        EXPECT_EQ(std::u16string(mods.GetEnabledMod(1).Get()), u"Two");

        mods.ApplyModList();
        // The second call in a row finds nothing changed since the first, and the applied mark
        // reads false after it.
        mods.ApplyModList();
        EXPECT_FALSE(mods.IsModListApplied());

        // Out of range: reported, nothing moves, nothing is read outside the list.
        mods.MoveModUp(5);
        capture.Expect({u"i < m_CurrentSize"});
        // With two mods left, index 2 is the first one past the end; the answer is an empty name.
        EXPECT_TRUE(mods.GetEnabledMod(2).IsEmpty());
        capture.Expect({u"i < m_CurrentSize"});
        EXPECT_TRUE(mods.GetAvailableMod(-1).IsEmpty());
        capture.Expect({u"i >= 0"});
        mods.AddAvailableMod(u"Four");
        EXPECT_EQ(std::u16string(mods.GetAvailableMod(0).Get()), u"Four");
        // The available mods are a list of their own: adding one there leaves the enabled count
        // alone.
        EXPECT_EQ(mods.GetEnabledModCount(), 2);
    }

    TEST_F(DataFileSystemTest, ChecksumsWeighModsByTheirPlace)
    {
        EXPECT_EQ(m_DataFileSystem.GetModsCheckSum(), 0);
        // The source tree has files under Mesh too, but with no search path added the sum is 0.
        EXPECT_EQ(m_DataFileSystem.GetSearchPathFolderSize(u"Mesh"), 0);

        // C: GameInfo 10 + 5, Mesh 7 = 22. D: GameInfo 3, Mesh 1 (the hidden file does not count) = 4.
        m_DataFileSystem.EnableMod(u"C");
        m_DataFileSystem.EnableMod(u"D");
        // The weights start at 1 for the first mod: 22 + 8 is 30. After the swap below it is 4 +
        // 44, or 48, so two lists with the same mods in another order give different sums.
        EXPECT_EQ(m_DataFileSystem.GetModsCheckSum(), 22 * 1 + 4 * 2);
        m_DataFileSystem.MoveModUp(1);
        EXPECT_EQ(m_DataFileSystem.GetModsCheckSum(), 4 * 1 + 22 * 2);

        m_DataFileSystem.AddSearchPath(m_Folder.Path("search1").c_str());
        m_DataFileSystem.AddSearchPath(m_Folder.Path("search2").c_str());
        // The sum does go into sub-folders: 1 and 2 bytes from search1, the second out of
        // Mesh/deep, and 3 and 1 from search2 make 7. A lookup through a search path would not
        // find that deeper file.
        EXPECT_EQ(m_DataFileSystem.GetSearchPathFolderSize(u"Mesh"), 1 + 2 + 3 + 1);
        EXPECT_EQ(m_DataFileSystem.GetModsFolder().Get(), m_ModsFolder);
    }
}
