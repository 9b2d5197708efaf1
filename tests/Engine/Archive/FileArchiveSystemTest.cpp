/*
 * Checks how an archive's form is told from a file's leading bytes, and how the archive system
 * opens, counts and closes archives. Each test pairs a report capture with a set of test files:
 * bytes go into the file "archive", the system under test reads them back through its path, and
 * the capture is compared with the reports expected. The capture is declared before the files, so
 * it is destroyed after them and is still alive during their teardown.
 */
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"

#include "ArchiveTestFiles.h"
#include "Support/ArchiveReports.h"
#include "Support/ReportCapture.h"
#include "Support/ShownPath.h"

#include <gtest/gtest.h>

namespace Kvar
{
    // The rows fix the rule: an optional byte-order mark, then TXT directly followed by a line end
    // or the end of the file, or else BIN directly followed by a line feed. Everything else is
    // Unknown, including a valid header that starts on a later line.
    TEST(FileArchiveSystem, RecognisesTheFormFromTheFirstBytes)
    {
        struct Row
        {
            const char* name;
            // A plain literal converts only up to its first zero byte, so the binary header row
            // holds five bytes, BIN, the line feed and 01. A row that needs bytes beyond a zero
            // must pass an explicit length.
            std::string bytes;
            ArchiveForm form;
        };
        const Row rows[] = {
            {"byte-order mark and TXT", "\xEF\xBB\xBFTXT\r\nkey 1\r\n", ArchiveForm::Text},
            {"text before TXT", "xxTXT\r\n", ArchiveForm::Unknown},
            {"BIN before TXT", "BINTXT\r\n", ArchiveForm::Unknown},
            {"TXT twice", "TXTTXT\r\n", ArchiveForm::Unknown},
            {"a damaged byte-order mark", "\xEF\xAB\xBFTXT\r\n", ArchiveForm::Unknown},
            {"spaces after TXT", "TXT \t\r\n", ArchiveForm::Unknown},
            {"a bare line feed", "TXT\nkey 1\n", ArchiveForm::Text},
            // Anything after the header is no header.
            {"text after TXT", "xxTXTyy\r\n", ArchiveForm::Unknown},
            {"a word after TXT", "\xEF\xBB\xBFTXT x\r\n", ArchiveForm::Unknown},
            {"a control byte after TXT", "\xEF\xBB\xBFTXT\x01\r\n", ArchiveForm::Unknown},
            {"TXT only on a later line", "header\r\nTXT\r\n", ArchiveForm::Unknown},
            {"the binary header", "BIN\n\x01\x00\x00\x00", ArchiveForm::Binary},
            {"BIN and no line feed", "BINARY looking text\r\nTXT\r\n", ArchiveForm::Unknown},
            {"lower case is no header", "bin\ntxt\n", ArchiveForm::Unknown},
            {"three bytes", "TXT", ArchiveForm::Text},
            {"an empty file", "", ArchiveForm::Unknown},
            {"not text", "\xFF\xFE\x00\x01TXT\r\n", ArchiveForm::Unknown},
        };
        for (const Row& row : rows)
        {
            // Detection only looks: a file too short or not text is said by
            // the reader that finds no form, once.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            files.Folder().WriteBytes("archive", row.bytes);
            EXPECT_EQ(row.form, FileArchiveSystem::DetectForm(files.Path().c_str())) << row.name;
            capture.ExpectNone();
        }
    }

    // Covers three failures: a file that can't be opened, an empty one and one with a wrong
    // header. Each expectation lists only the report of the step just before it.
    TEST(FileArchiveSystem, AFileOfNoKnownFormGivesNoArchive)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        const std::u16string missing = files.Folder().Path("missing");
        EXPECT_EQ(nullptr, files.Archives().OpenForRead(missing.c_str(), false));
        // Once, with the system's reason; a file that does not open has no form to detect.
        capture.Expect({u"Failed to Open File: '" + Kvar::Test::ShownPath(missing) + u"'\nNo such file or directory\n"});

        EXPECT_EQ(nullptr, files.Read(""));
        capture.Expect({Kvar::Test::UnknownFormReport(files.Path(), u"nothing (the file is empty)")});
        // A space stands where the line feed should be, so BIN alone isn't enough. The file has
        // nine bytes and the report shows the first eight, leaving out 05.
        EXPECT_EQ(nullptr, files.Read("BIN \x01\x02\x03\x04\x05"));
        capture.Expect({Kvar::Test::UnknownFormReport(files.Path(), u"42 49 4E 20 01 02 03 04")});
        EXPECT_EQ(0, files.Archives().GetArchiveCount());
    }

    TEST(FileArchiveSystem, WrittenHeadersAreRecognised)
    {
        Kvar::Test::ReportCapture capture;
        struct Row
        {
            ArchiveForm form;
            std::string header;
        };
        const Row rows[] = {
            {ArchiveForm::Text, "\xEF\xBB\xBF\x54\x58\x54\x0D\x0A"},
            {ArchiveForm::Binary, std::string("\x42\x49\x4E\x0A", 4)},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Write(row.form);
            ASSERT_NE(nullptr, archive);
            // Nothing is written between opening and finishing, so the file's bytes are the header
            // alone: eight for text, four for binary.
            EXPECT_EQ(row.header, files.Finish(archive));
            EXPECT_EQ(row.form, FileArchiveSystem::DetectForm(files.Path().c_str()));
            archive = files.Archives().OpenForRead(files.Path().c_str(), false);
            ASSERT_NE(nullptr, archive);
            // Opening has already consumed the header, so a file that holds only a header has
            // nothing left to read.
            EXPECT_FALSE(archive->HasUnreadInput());
            files.Close(archive);
        }
    }

    TEST(FileArchiveSystem, CountsOpenArchivesAndClosesEachOnce)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Write(ArchiveForm::Binary);
        files.Close(archive);
        for (int i = 0; i < 100; ++i)
        {
            archive = files.Archives().OpenForRead(files.Path().c_str(), false);
            ASSERT_NE(nullptr, archive);
            // Staying at 1 on every pass shows that earlier opens leave nothing behind in the
            // count.
            EXPECT_EQ(1, files.Archives().GetArchiveCount());
            files.Close(archive);
            // Close clears the caller's variable, which is what makes the repeated close below
            // harmless.
            EXPECT_EQ(nullptr, archive);
            EXPECT_EQ(0, files.Archives().GetArchiveCount());
        }
        // The second close through the same variable finds NULL and does nothing.
        files.Close(archive);
        EXPECT_EQ(0, files.Archives().GetArchiveCount());
    }

    TEST(FileArchiveSystem, AnUnknownFormMakesNothing)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        File* file = g_FileSystem.Open(files.Path().c_str(), FileAccess::Write, FileTranslation::Binary);
        ASSERT_NE(nullptr, file);
        FileArchiveSystem::WriteHeader(file, ArchiveForm(7));
        EXPECT_EQ(nullptr, files.Archives().CreateArchive(false, file, ArchiveForm(7)));
        // One report comes from WriteHeader and one from CreateArchive, as each rejects the form
        // by itself.
        capture.Expect({u"false", u"false"});
        EXPECT_EQ(0, files.Archives().GetArchiveCount());
        // No archive was made to take over the file, so the test closes it here, before its bytes
        // are read back.
        g_FileSystem.Close(file);
        EXPECT_EQ("", files.Folder().ReadBytes("archive"));
    }
}
