#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Kvar
{
    namespace
    {
        class Note : public Archivable
        {
        public:
            FixedString<64> m_Text;

            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
                Transfer(io);
            }
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                Transfer(io);
            }

        private:
            template <class IO>
            void Transfer(IO& io)
            {
                io.String(u"text", m_Text);
            }
        };

        const std::string OLD_CONTENT = "what was there before";

        // The names in the folder, sorted: a writer must leave no temporary file.
        std::vector<std::string> ListFolder(const Kvar::Test::TempFolder& folder)
        {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Native()))
            {
                names.push_back(entry.path().filename().string());
            }
            std::sort(names.begin(), names.end());
            return names;
        }

        std::string TextFile(const std::string& text)
        {
            return "\xEF\xBB\xBFTXT\r\nNote\r\n\ttext \"" + text + "\"\r\n";
        }
    }

    TEST(ArchiveFileWriter, WritesTheWholeFileAndNothingElse)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        for (const bool exists : {false, true})
        {
            if (exists)
            {
                folder.WriteBytes("note.txt", OLD_CONTENT);
            }
            Note note;
            note.m_Text = u"hello";
            EXPECT_TRUE(ArchiveFileWriter::WriteObject(archives, folder.Path("note.txt").c_str(), ArchiveForm::Text,
                                                       u"Note", note, false));
            EXPECT_EQ(TextFile("hello"), folder.ReadBytes("note.txt"));
            EXPECT_EQ(std::vector<std::string>{"note.txt"}, ListFolder(folder));
        }
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(ArchiveFileWriter, AFailedWriteLeavesTheDestinationAsItWas)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("note.txt", OLD_CONTENT);
        FileArchiveSystem archives;
        const std::u16string destination = folder.Path("note.txt");
        {
            ArchiveFileWriter writer(archives, destination.c_str(), ArchiveForm::Text, false);
            const std::u16string temporaryPath = writer.GetTemporaryPath();
            ASSERT_NE(nullptr, writer.GetArchive());
            Note note;
            note.m_Text = u"say \"hi\"";
            writer.GetArchive()->WriteObject(u"Note", note);
            EXPECT_FALSE(writer.Commit());
            capture.Expect({u"Text FileArchive cannot store a double quote, a line break or a broken surrogate pair "
                            u"in a string; it was written altered.\n\nFile: " +
                            temporaryPath + u"\nLabel: text\n"});
        }
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("note.txt"));
        EXPECT_EQ(std::vector<std::string>{"note.txt"}, ListFolder(folder));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(ArchiveFileWriter, AWriterDroppedWithoutCommitChangesNothing)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("note.txt", OLD_CONTENT);
        FileArchiveSystem archives;
        {
            ArchiveFileWriter writer(archives, folder.Path("note.txt").c_str(), ArchiveForm::Binary, false);
            Note note;
            writer.GetArchive()->WriteObject(u"Note", note);
        }
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("note.txt"));
        EXPECT_EQ(std::vector<std::string>{"note.txt"}, ListFolder(folder));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(ArchiveFileWriter, ADestinationThatCannotBeMadeFails)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.MakeFolder("taken.txt");
        FileArchiveSystem archives;
        Note note;

        // A missing folder: the temporary file cannot be opened.
        const std::u16string missing = folder.Path("missing/note.txt");
        {
            ArchiveFileWriter writer(archives, missing.c_str(), ArchiveForm::Text, false);
            EXPECT_EQ(nullptr, writer.GetArchive());
            EXPECT_FALSE(writer.Commit());
            capture.Expect({u"Failed to Open File: '" + std::u16string(writer.GetTemporaryPath()) +
                            u"'\nNo such file or directory\n"});
        }

        // A folder of that name: everything is written, the rename is refused.
        const std::u16string taken = folder.Path("taken.txt");
        EXPECT_FALSE(ArchiveFileWriter::WriteObject(archives, taken.c_str(), ArchiveForm::Text, u"Note", note, false));
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(0u, reports[0].find(u"Failed to replace '" + taken + u"' with the file just written: "))
            << Kvar::Test::Narrow(reports[0]);

        // A folder too long for the temporary name is refused before anything is made.
        const std::u16string tooLong = folder.Path(std::string(240, 'f') + "/n");
        EXPECT_FALSE(
            ArchiveFileWriter::WriteObject(archives, tooLong.c_str(), ArchiveForm::Text, u"Note", note, false));
        capture.Expect({u"Failed to Open File: '" + tooLong + u"'\nThe path is too long to write.\n"});

        EXPECT_EQ(std::vector<std::string>{"taken.txt"}, ListFolder(folder));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(ArchiveFileWriter, AReadOnlyDestinationIsNotReplaced)
    {
        if (::geteuid() == 0)
        {
            GTEST_SKIP() << "permission checks do not hold for the superuser";
        }
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("note.txt", OLD_CONTENT);
        const std::u16string path = folder.Path("note.txt");
        g_FileSystem.SetFileReadOnly(path.c_str(), true);
        FileArchiveSystem archives;
        Note note;
        EXPECT_FALSE(ArchiveFileWriter::WriteObject(archives, path.c_str(), ArchiveForm::Text, u"Note", note, false));
        capture.Expect({u"Failed to Open File: '" + path + u"'\n"});
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("note.txt"));
        EXPECT_EQ(std::vector<std::string>{"note.txt"}, ListFolder(folder));
    }

    TEST(ArchiveFileWriter, AFileCanBeRewrittenFromItsOwnContents)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("note.txt", TextFile("hello"));
        FileArchiveSystem archives;
        const std::u16string path = folder.Path("note.txt");

        Note note;
        FileArchive* archive = archives.OpenForRead(path.c_str(), false);
        ASSERT_NE(nullptr, archive);
        archive->ReadObject(u"Note", note);
        archives.CloseArchive(archive);

        EXPECT_TRUE(ArchiveFileWriter::WriteObject(archives, path.c_str(), ArchiveForm::Binary, u"Note", note, false));
        EXPECT_EQ(std::string("BIN\n\5\0\0\0h\0e\0l\0l\0o\0", 18), folder.ReadBytes("note.txt"));
    }
}
