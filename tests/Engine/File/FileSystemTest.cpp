/*
 * Drives a FileSystem against real files in a temporary folder: opening and closing, questions
 * about files, listing and searching folders, and building path texts. Where a failure is
 * expected, a ReportCapture takes the reports, and Expect names the texts that must have come
 * since the check before. An opened File stays in its FileSystem's list until that same FileSystem
 * closes it or is destroyed, so tests pair Open with Close. The log file and the clock source are
 * shared beyond one FileSystem, and the tests that set them put the former one back.
 */
#include "Engine/File/FileSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/LocalTime.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The system's reason follows when there is one (an unknown mode has none).
        std::u16string OpenFailure(const std::u16string& name, const std::u16string& reason = u"")
        {
            // The name goes through ShownPath because reports spell paths that way. With no reason
            // the text ends after the quoted name, so a name x gives Failed to Open File: 'x' and
            // one line feed; a reason adds its own line.
            return u"Failed to Open File: '" + ShownPath(name) + u"'\n" + (reason.empty() ? u"" : reason + u"\n");
        }

        std::vector<std::u16string> Names(const FileSystem::FileInfoList& infos)
        {
            std::vector<std::u16string> names;
            for (const FileSystem::FileInfo& info : infos)
            {
                names.emplace_back(info.m_Name.Get());
            }
            return names;
        }

        // Permission checks do not hold for the superuser.
        bool IsSuperUser()
        {
            return ::geteuid() == 0;
        }
    }

    TEST(FileSystemTest, MissingFileGivesNullAndOneReport)
    {
        ReportCapture capture;
        TempFolder folder;
        FileSystem fileSystem;
        const std::u16string name = folder.Path("missing.txt");
        EXPECT_EQ(fileSystem.Open(name.c_str(), FileAccess::Read, FileTranslation::Text), nullptr);
        capture.Expect({OpenFailure(name, u"No such file or directory")});
        // A failed Open must not leave an entry behind, or the FileSystem would report a file left
        // open when it is destroyed.
        EXPECT_TRUE(fileSystem.GetOpenFiles().empty());

        // Neither a folder nor a file in a missing folder opens.
        EXPECT_EQ(fileSystem.Open(folder.Path().c_str(), FileAccess::Read, FileTranslation::Binary), nullptr);
        const std::u16string inMissing = folder.Path("no/such/file.txt");
        EXPECT_EQ(fileSystem.Open(inMissing.c_str(), FileAccess::Write, FileTranslation::Text), nullptr);
        // POSIX lets a folder be opened for reading, so the first failure takes more than the
        // system's plain open call to notice. The second shows that writing does not make the
        // folders above a new file. The reports come in the order of the calls.
        capture.Expect({OpenFailure(folder.Path(), u"Is a directory"), OpenFailure(inMissing, u"No such file or directory")});
    }

    TEST(FileSystemTest, UnknownModeIsReportedAndOpensNothing)
    {
        ReportCapture capture;
        TempFolder folder;
        FileSystem fileSystem;
        const std::u16string name = folder.Path("x.txt");
        EXPECT_EQ(fileSystem.Open(name.c_str(), static_cast<FileAccess>(2), FileTranslation::Text), nullptr);
        EXPECT_EQ(fileSystem.Open(name.c_str(), FileAccess::Write, static_cast<FileTranslation>(-1)), nullptr);
        capture.Expect({u"false", OpenFailure(name), u"false", OpenFailure(name)});
        // The second call asked for writing, so a file here would mean that the mode was checked
        // too late, after the file was made.
        EXPECT_FALSE(folder.Exists("x.txt"));
        EXPECT_TRUE(fileSystem.GetOpenFiles().empty());
    }

    // A file keeps its name whole, however long the path: a name cut short
    // would name another file in every report about it.
    TEST(FileSystemTest, ALongNameIsKeptWhole)
    {
        ReportCapture capture;
        TempFolder folder;
        // 275 characters in all, more than the 260 that the path buffers in these tests hold,
        // while the folder name of 120 and the file name of 154 stay within the 255 bytes that
        // common file systems allow for one name.
        const std::string relative = std::string(120, 'd') + "/" + std::string(150, 'f') + ".txt";
        folder.WriteBytes(relative, "long\n");
        const std::u16string name = folder.Path(relative);
        FileSystem fileSystem;
        File* file = fileSystem.Open(name.c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        capture.ExpectNone();
        EXPECT_EQ(std::u16string(file->GetName().Get()), name);
        fileSystem.Close(file);
    }

    TEST(FileSystemTest, OpenFilesListFollowsOpenAndCloseInAnyOrder)
    {
        TempFolder folder;
        folder.WriteBytes("same.txt", "x\n");
        FileSystem fileSystem;
        const std::u16string name = folder.Path("same.txt");
        // Closing the older entry first and then the newer one first covers removal from the front
        // and from the back of the list.
        for (bool closeFirstFirst : {true, false})
        {
            File* first = fileSystem.Open(name.c_str(), FileAccess::Read, FileTranslation::Text);
            File* second = fileSystem.Open(name.c_str(), FileAccess::Read, FileTranslation::Binary);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_NE(first, second);
            EXPECT_EQ(fileSystem.GetOpenFiles(), (std::vector<File*>{first, second}));
            EXPECT_EQ(std::u16string(first->GetName().Get()), name);
            EXPECT_EQ(second->GetTranslation(), FileTranslation::Binary);
            fileSystem.Close(closeFirstFirst ? first : second);
            EXPECT_EQ(fileSystem.GetOpenFiles(), (std::vector<File*>{closeFirstFirst ? second : first}));
            fileSystem.Close(closeFirstFirst ? second : first);
            EXPECT_TRUE(fileSystem.GetOpenFiles().empty());
        }
    }

    TEST(FileSystemTest, ClosingAFileThatIsNotOpenHereLeavesTheListAlone)
    {
        ReportCapture capture;
        TempFolder folder;
        folder.WriteBytes("a.txt", "a\n");
        FileSystem owner;
        FileSystem other;
        File* file = owner.Open(folder.Path("a.txt").c_str(), FileAccess::Read, FileTranslation::Text);
        File* kept = other.Open(folder.Path("a.txt").c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        ASSERT_NE(kept, nullptr);
        other.Close(file);
        capture.Expect({u"isOpen"});
        // Ownership is by FileSystem: other does not know the file, so Close reports isOpen and
        // changes nothing, neither its own list nor the file.
        EXPECT_EQ(other.GetOpenFiles(), (std::vector<File*>{kept}));
        other.Close(nullptr);
        capture.Expect({u"file != NULL"});
        // Still usable: it was not closed.
        char16_t line[8];
        // GetString answers false when it has delivered a line and true when it has not, so false
        // means here that the file can still be read.
        EXPECT_FALSE(file->GetString(line, 8));
        owner.Close(file);
        other.Close(kept);
    }

    TEST(FileSystemTest, FilesLeftOpenAtTheEndAreReportedAndStillWritten)
    {
        ReportCapture capture;
        TempFolder folder;
        {
            // The inner scope ends the FileSystem with its file still open. Its destructor must
            // report that, write out the buffered text, close the file and take it away as log
            // file, or the log would point to a File that is gone.
            FileSystem fileSystem;
            File* file = fileSystem.Open(folder.Path("left.txt").c_str(), FileAccess::Write, FileTranslation::Text);
            ASSERT_NE(file, nullptr);
            file->WriteText(u"kept\n");
            SetLogFile(file);
        }
        capture.Expect({u"openFiles.Size() == 0"});
        // The log file went with it; reports no longer reach it.
        EXPECT_EQ(SetLogFile(nullptr), nullptr);
        EXPECT_EQ(folder.ReadBytes("left.txt"), "\xEF\xBB\xBF" "kept\r\n");
    }

    TEST(FileSystemTest, NamesMatchFilesThatDifferOnlyInCase)
    {
        TempFolder folder;
        folder.WriteBytes("Data/Mesh/Ship.MESH", "m\n");
        FileSystem fileSystem;
        const std::u16string lower = folder.Path("data/mesh/ship.mesh");
        EXPECT_TRUE(fileSystem.DoesFileExist(lower.c_str(), false));
        File* file = fileSystem.Open(lower.c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        fileSystem.Close(file);

        // Writing reaches the existing file, or creates a new one in the existing folder.
        file = fileSystem.Open(folder.Path("DATA/MESH/SHIP.mesh").c_str(), FileAccess::Write, FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        file->Write("new", 3);
        fileSystem.Close(file);
        EXPECT_EQ(folder.ReadBytes("Data/Mesh/Ship.MESH"), "new");
        file = fileSystem.Open(folder.Path("DATA/mesh/Other.mesh").c_str(), FileAccess::Write, FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        fileSystem.Close(file);
        EXPECT_TRUE(folder.Exists("Data/Mesh/Other.mesh"));
    }

    TEST(FileSystemTest, FileQuestions)
    {
        TempFolder folder;
        folder.WriteBytes("five.bin", "12345");
        folder.MakeFolder("sub");
        folder.MakeLink("link.bin", folder.Native("five.bin"));
        folder.MakeLink("dangling.bin", folder.Native("none.bin"));
        folder.SetWriteTime("five.bin", 946684800); // 2000-01-01 00:00:00 UTC
        const FileSystem& fileSystem = g_FileSystem;

        EXPECT_TRUE(fileSystem.DoesFileExist(folder.Path("five.bin").c_str(), false));
        EXPECT_TRUE(fileSystem.DoesFileExist(folder.Path("link.bin").c_str(), false));
        // Links are followed: one to a file counts as that file, while one that leads nowhere does
        // not exist. A folder is not a file.
        EXPECT_FALSE(fileSystem.DoesFileExist(folder.Path("dangling.bin").c_str(), false));
        EXPECT_FALSE(fileSystem.DoesFileExist(folder.Path("sub").c_str(), false));
        EXPECT_FALSE(fileSystem.DoesFileExist(folder.Path("none.bin").c_str(), false));

        EXPECT_EQ(fileSystem.GetFileSize(folder.Path("five.bin").c_str()), 5u);
        // A size of 0 is also what an empty file gives; DoesFileExist is the call that tells the
        // two apart.
        EXPECT_EQ(fileSystem.GetFileSize(folder.Path("none.bin").c_str()), 0u);
        // File times count 100 ns steps from 1601.
        EXPECT_EQ(fileSystem.GetLastWriteTime(folder.Path("five.bin").c_str()).GetValue(), 125911584000000000ULL);
        // For five.bin the 946684800 seconds since 1970 gain the 11644473600 between 1601 and
        // 1970, and the sum 12591158400 times 10000000 steps a second gives the number above. A
        // time of 0 stands for no file.
        EXPECT_EQ(fileSystem.GetLastWriteTime(folder.Path("none.bin").c_str()).GetValue(), 0u);

        FindData data;
        ASSERT_TRUE(fileSystem.FindFileData(folder.Path("FIVE.BIN").c_str(), &data));
        EXPECT_EQ(std::u16string(data.m_Name.Get()), u"five.bin");
        EXPECT_EQ(data.m_Kind, FindData::Kind::File);
        EXPECT_EQ(data.m_Size, 5u);
        EXPECT_FALSE(fileSystem.FindFileData(folder.Path("none.bin").c_str(), &data));
    }

    TEST(FileSystemTest, CanWriteFileLeavesFilesAsTheyWere)
    {
        ReportCapture capture;
        TempFolder folder;
        folder.WriteBytes("keep.txt", "precious");
        folder.MakeFolder("sub");
        const FileSystem& fileSystem = g_FileSystem;

        EXPECT_TRUE(fileSystem.CanWriteFile(folder.Path("keep.txt").c_str()));
        EXPECT_EQ(folder.ReadBytes("keep.txt"), "precious");
        EXPECT_TRUE(fileSystem.CanWriteFile(folder.Path("new.txt").c_str()));
        // Asking about a name that does not exist must leave no empty file behind, though the
        // answer is yes as the folder can take one.
        EXPECT_FALSE(folder.Exists("new.txt"));
        EXPECT_FALSE(fileSystem.CanWriteFile(folder.Path("sub").c_str()));
        EXPECT_FALSE(fileSystem.CanWriteFile(folder.Path("none/new.txt").c_str()));
        if (!IsSuperUser())
        {
            fileSystem.SetFileReadOnly(folder.Path("keep.txt").c_str(), true);
            EXPECT_FALSE(fileSystem.CanWriteFile(folder.Path("keep.txt").c_str()));
        }
        // Unlike a failed Open, a no from CanWriteFile is only an answer and makes no report.
        capture.ExpectNone();
    }

    TEST(FileSystemTest, ReadOnlyAttributeComesAndGoes)
    {
        ReportCapture capture;
        TempFolder folder;
        folder.WriteBytes("r.txt", "r");
        FileSystem fileSystem;
        const std::u16string name = folder.Path("r.txt");
        FindData data;

        fileSystem.SetFileReadOnly(name.c_str(), true);
        ASSERT_TRUE(fileSystem.FindFileData(name.c_str(), &data));
        EXPECT_TRUE(data.m_IsReadOnly);
        if (!IsSuperUser())
        {
            EXPECT_EQ(fileSystem.Open(name.c_str(), FileAccess::Write, FileTranslation::Binary), nullptr);
            capture.Expect({OpenFailure(name, u"Permission denied")});
        }

        fileSystem.SetFileReadOnly(name.c_str(), false);
        ASSERT_TRUE(fileSystem.FindFileData(name.c_str(), &data));
        EXPECT_FALSE(data.m_IsReadOnly);
        File* file = fileSystem.Open(name.c_str(), FileAccess::Write, FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        fileSystem.Close(file);

        fileSystem.SetFileReadOnly(folder.Path("none.txt").c_str(), false);
        capture.Expect({u"bResult == TRUE"});
    }

    // Makes one tree that the folder tests share. The nine files below root hold 1 to 9 bytes, so
    // a wrong folder size hints at the file that was wrongly counted or left out. The members are
    // destroyed in reverse order, so the FileSystem goes before the folder it works in.
    class FindFilesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Folder.WriteBytes("root/a.galaxy", "1");
            m_Folder.WriteBytes("root/B.GALAXY", "22");
            m_Folder.WriteBytes("root/.hidden.galaxy", "333");
            m_Folder.WriteBytes("root/notes.txt", "4444");
            m_Folder.WriteBytes("root/.secret.txt", "55555");
            m_Folder.WriteBytes("root/sub/c.galaxy", "666666");
            m_Folder.WriteBytes("root/sub/deeper/d.Galaxy", "7777777");
            m_Folder.WriteBytes("root/.hiddensub/e.txt", "88888888");
            m_Folder.WriteBytes("root/z.galaxy.bak", "999999999");
            m_Folder.WriteBytes("outside/o.galaxy", "x");
            // Links to folders are not entered, whatever they point at.
            m_Folder.MakeLink("root/link", m_Folder.Native("outside"));
            // A link back to root: a search that followed it would go round without end.
            m_Folder.MakeLink("root/sub/loop", m_Folder.Native("root"));
            m_Folder.SetWriteTime("root/a.galaxy", 946684800);
        }

        TempFolder m_Folder;
        FileSystem m_FileSystem;
    };

    // Scan order is by character code and not by alphabet: the dot (0x2E) comes before B (0x42)
    // and B before a (0x61), and the content of sub follows as s is larger still.
    TEST_F(FindFilesTest, ByExtensionGivesBareNamesInScanOrder)
    {
        FileSystem::FileInfoList infos;
        // The match ignores case and looks at the last extension alone, so z.galaxy.bak is left
        // out. With 0 and false as the last two arguments, folder and extension are dropped from
        // the names.
        m_FileSystem.FindFiles(&infos, m_Folder.Path("root").c_str(), u".galaxy", true, 0, false);
        // Hidden files count when the extension is matched.
        EXPECT_EQ(Names(infos), (std::vector<std::u16string>{u".hidden", u"B", u"a", u"c", u"d"}));
        EXPECT_EQ(infos[2].m_LastWriteTime.GetValue(), 125911584000000000ULL);

        infos.clear();
        m_FileSystem.FindFiles(&infos, m_Folder.Path("root").c_str(), u".GALAXY", true, 1, true);
        const std::u16string root = m_Folder.Path("root");
        EXPECT_EQ(Names(infos), (std::vector<std::u16string>{root + u"\\.hidden.galaxy", root + u"\\B.GALAXY",
                                                             root + u"\\a.galaxy", root + u"\\sub\\c.galaxy",
                                                             root + u"\\sub\\deeper\\d.Galaxy"}));
    }

    TEST_F(FindFilesTest, EveryFileSkipsHiddenFilesButNotHiddenFolders)
    {
        FileSystem::FileInfoList infos;
        m_FileSystem.FindFiles(&infos, m_Folder.Path("root").c_str(), u".*", false, 1, true);
        const std::u16string root = m_Folder.Path("root");
        // Files and folders are walked in one common order, so the content of .hiddensub comes
        // first and that of sub stands between notes.txt and z.galaxy.bak.
        EXPECT_EQ(Names(infos), (std::vector<std::u16string>{root + u"\\.hiddensub\\e.txt", root + u"\\B.GALAXY",
                                                             root + u"\\a.galaxy", root + u"\\notes.txt",
                                                             root + u"\\sub\\c.galaxy",
                                                             root + u"\\sub\\deeper\\d.Galaxy",
                                                             root + u"\\z.galaxy.bak"}));
        // 8 + 2 + 1 + 4 + 6 + 7 + 9 bytes.
        EXPECT_EQ(m_FileSystem.GetFolderSize(m_Folder.Path("root").c_str()), 37u);
        // The size above counts the same files as this listing: all nine would give 45 bytes, less
        // 3 and 5 for the two hidden ones. A folder that is not there has size 0.
        EXPECT_EQ(m_FileSystem.GetFolderSize(m_Folder.Path("none").c_str()), 0u);
    }

    TEST_F(FindFilesTest, MissingOrEmptyFolderListsNothing)
    {
        ReportCapture capture;
        FileSystem::FileInfoList infos;
        m_FileSystem.FindFiles(&infos, m_Folder.Path("none").c_str(), u".galaxy", true, 0, false);
        EXPECT_TRUE(infos.empty());
        capture.ExpectNone();
        m_FileSystem.FindFiles(&infos, u"", u".galaxy", true, 0, false);
        capture.Expect({u"String::GetLength(directory) > 0"});
        m_FileSystem.FindFiles(nullptr, m_Folder.Path("root").c_str(), nullptr, true, 0, false);
        capture.Expect({u"pFileInfos != NULL", u"extension != NULL"});
        EXPECT_TRUE(infos.empty());
    }

    TEST_F(FindFilesTest, FolderTreeSearchGoesDepthFirstAndSkipsHiddenFolders)
    {
        m_Folder.WriteBytes("root/x/y/z/target.txt", "t");
        m_Folder.WriteBytes("root/b/twice.txt", "b");
        m_Folder.WriteBytes("root/a/deep/twice.txt", "a");
        m_Folder.WriteBytes("outside/only-outside.txt", "o");
        FixedString<260> result;
        const std::u16string root = m_Folder.Path("root");

        ASSERT_TRUE(m_FileSystem.FindFileInFolderTree(result, root.c_str(), u"target.txt"));
        EXPECT_EQ(std::u16string(result.Get()), root + u"\\x\\y\\z\\target.txt");
        ASSERT_TRUE(m_FileSystem.FindFileInFolderTree(result, root.c_str(), u"twice.txt"));
        // a/deep/twice.txt wins over b/twice.txt although it lies deeper, since a is searched to
        // its end before b; a search by levels would return the other.
        EXPECT_EQ(std::u16string(result.Get()), root + u"\\a\\deep\\twice.txt");
        ASSERT_TRUE(m_FileSystem.FindFileInFolderTree(result, root.c_str(), u"NOTES.TXT"));
        // The result carries the file name as it was asked for, where FindFileData gives the name
        // on disk.
        EXPECT_EQ(std::u16string(result.Get()), root + u"\\NOTES.TXT");
        // e.txt lies only in .hiddensub, which this search does not enter, unlike FindFiles.
        EXPECT_FALSE(m_FileSystem.FindFileInFolderTree(result, root.c_str(), u"e.txt"));
        EXPECT_FALSE(m_FileSystem.FindFileInFolderTree(result, root.c_str(), u"only-outside.txt"));
        EXPECT_FALSE(m_FileSystem.FindFileInFolderTree(result, m_Folder.Path("none").c_str(), u"a.txt"));
    }

    TEST(FileSystemPathTest, PathTexts)
    {
        struct Case
        {
            const char16_t* folder;
            const char16_t* name;
            const char16_t* joined;
        };
        // A backslash is put in between only when the folder is not empty and does not already end
        // in one or in a forward slash; separators inside the text stay as they are.
        const Case joins[] = {
            {u"Mesh", u"Ship.mesh", u"Mesh\\Ship.mesh"},
            {u"..\\..\\DataSource\\", u"a.txt", u"..\\..\\DataSource\\a.txt"},
            {u"", u"a.txt", u"a.txt"},
            {u"a/b/", u"c", u"a/b/c"},
        };
        for (const Case& c : joins)
        {
            FixedString<260> path;
            FileSystem::MakePath(path, c.folder, c.name);
            EXPECT_EQ(std::u16string(path.Get()), c.joined);
        }
        // The folder may be the result itself.
        FixedString<260> path(u"Mesh");
        // The folder argument points into the buffer that takes the result, so MakePath must not
        // clear or overwrite it before the folder text has been used.
        FileSystem::MakePath(path, path.Get(), u"x");
        EXPECT_EQ(std::u16string(path.Get()), u"Mesh\\x");

        // An extension starts at the last dot after the last separator: a.b\c has none, as its dot
        // belongs to the folder, and x.tar.gz loses only .gz. In save.save the same word before
        // the dot must stay.
        const char16_t* const splits[][3] = {
            // name, without extension, without folder
            {u"Mesh\\Ship.mesh", u"Mesh\\Ship", u"Ship.mesh"},
            {u"a.b\\c", u"a.b\\c", u"c"},
            {u"dir/x.tar.gz", u"dir/x.tar", u"x.tar.gz"},
            {u"C:\\save.save", u"C:\\save", u"save.save"},
            {u"plain", u"plain", u"plain"},
        };
        for (const auto& split : splits)
        {
            FixedString<260> result;
            FileSystem::RemoveExtension(result, split[0]);
            EXPECT_EQ(std::u16string(result.Get()), split[1]);
            FileSystem::RemoveFolder(result, split[0]);
            EXPECT_EQ(std::u16string(result.Get()), split[2]);
        }
    }

    TEST(FileSystemPathTest, TimeStampedNames)
    {
        DateTime march7;
        march7.m_Year = 2024;
        march7.m_Month = 3;
        march7.m_Day = 7;
        march7.m_Hour = 9;
        march7.m_Minute = 5;
        FixedString<260> name;
        FileSystem::MakeTimeStampedFileName(march7, name, u"Save", u".save", true);
        // Month, day, hour and minute are padded to two digits each, 3, 7, 9 and 5 giving
        // 03070905. The year is not in the name, so stamps repeat after a year. The dash goes with
        // the prefix and is left out when the prefix is empty.
        EXPECT_EQ(std::u16string(name.Get()), u"Save-03070905.save");
        FileSystem::MakeTimeStampedFileName(march7, name, u"", nullptr, false);
        EXPECT_EQ(std::u16string(name.Get()), u"03070905");

        // The clock is replaced beyond this test, so the former source is kept and put back right
        // after the one call that needs the fixed time.
        const Platform::LocalTimeSource previous = Platform::SetLocalTimeSource([](DateTime& now) {
            now = DateTime();
            now.m_Month = 12;
            now.m_Day = 31;
            now.m_Hour = 23;
            now.m_Minute = 59;
        });
        FileSystem::MakeEconomyStatsFileName(name);
        Platform::SetLocalTimeSource(previous);
        EXPECT_EQ(std::u16string(name.Get()), u"PlayerEconomy-12312359.stats");
    }

    TEST(FileSystemPathTest, SystemClockGivesAPlausibleLocalTime)
    {
        DateTime now;
        Platform::GetLocalTime(now);
        // Only ranges can be checked against a real clock. They still catch a year left as the C
        // library counts it, from 1900: 2024 would be 124.
        EXPECT_GE(now.m_Year, 2020);
        EXPECT_TRUE(now.m_Month >= 1 && now.m_Month <= 12);
        EXPECT_TRUE(now.m_Day >= 1 && now.m_Day <= 31);
        EXPECT_TRUE(now.m_DayOfWeek >= 0 && now.m_DayOfWeek <= 6);
        EXPECT_TRUE(now.m_Millisecond >= 0 && now.m_Millisecond <= 999);
    }

    TEST(FileSystemPathTest, UserFolderPathMakesItsLevels)
    {
        ReportCapture capture;
        TempFolder folder;
        ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", folder.Native("appdata").c_str());
        const FixedString<260> path = g_FileSystem.GetUserFolderPath(u"Quorvath\\Setting");
        EXPECT_EQ(std::u16string(path.Get()), folder.Path("appdata") + u"\\Pellimor Games\\Quorvath\\Setting");
        EXPECT_TRUE(folder.Exists("appdata/Pellimor Games/Quorvath/Setting"));
        capture.ExpectNone();

        // Only the first level and the whole sub-path are made.
        const FixedString<260> deep = g_FileSystem.GetUserFolderPath(u"Quorvath\\Missing\\Leaf");
        capture.Expect({u"br == TRUE"});
        // Leaf cannot be made as Missing is not there. The path is returned all the same, so a
        // caller cannot tell from it that the folder exists.
        EXPECT_EQ(std::u16string(deep.Get()), folder.Path("appdata") + u"\\Pellimor Games\\Quorvath\\Missing\\Leaf");
        EXPECT_FALSE(folder.Exists("appdata/Pellimor Games/Quorvath/Missing"));
    }

    TEST(FileSystemLogTest, DebugOutputLinesReachTheLogFile)
    {
        TempFolder folder;
        FileSystem fileSystem;
        File* log = fileSystem.Open(folder.Path("log.txt").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(log, nullptr);
        // The former log file is put back before log is closed, so later reports do not go to a
        // closed File.
        File* previous = SetLogFile(log);
        DebugPrint(u"", -1, u"first %d\n", 1);
        DebugPrint(u"", -1, u"second\n");
        SetLogFile(previous);
        fileSystem.Close(log);
        EXPECT_EQ(folder.ReadBytes("log.txt"), "\xEF\xBB\xBF" "first 1\r\nsecond\r\n");
    }
}
