/*
 * Checks how a versioned file decides between reading what is on disk and replacing it. Load reads
 * a file whose version is accepted and leaves its bytes alone; a missing, unrecognisable or old
 * file is first written from the values in memory and then read. If that write fails, Load returns
 * false and reads nothing. The tests follow these paths through the reports, the bytes in a
 * temporary folder, and the versions handed to ReadVersioned.
 */
#include "Engine/Archive/VersionedFileArchive.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveReports.h"
#include "Support/ReportCapture.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The defaults are what a newly created file contains, so CURRENT has to change together
        // with them.
        struct CameraValues
        {
            int m_Zoom = 5;
            float m_Speed = 2.5f;
            FixedString<16> m_Mode = u"orbit";

            template <class IO>
            void Transfer(IO& io)
            {
                // Reading and writing both run through this one list, so their order and labels
                // cannot drift apart.
                io.Int(u"zoom", m_Zoom);
                io.Float(u"speed", m_Speed);
                io.String(u"mode", m_Mode);
            }
        };

        // A versioned file of version 34 around a set of values; it records
        // the versions its reads were given.
        class CameraFile : public VersionedFileArchive
        {
        public:
            // The values are held by reference and have to outlive the file object. Tests change
            // them from outside before a load or save and look at them afterwards.
            CameraFile(FileArchiveSystem& archives, const std::u16string& path, CameraValues& values,
                       ArchiveForm form = ArchiveForm::Text)
                : VersionedFileArchive(archives, path.c_str(), 34, form), m_Values(values)
            {
            }

            // Files before version 30 are old; the newer ones are all read
            // (the kind of rule the user settings use for legacy files).
            bool m_AcceptNewerVersions = false;
            // One entry for each call of ReadVersioned, so it shows how often the file was read as
            // well as with which version.
            std::vector<int> m_VersionsRead;

        private:
            bool IsOldVersion(int versionFromFile) const override
            {
                // With the flag set, 31 is accepted while 29 and -1 are old. Without it the base
                // class decides, for which 33 is old and 34 is not.
                return m_AcceptNewerVersions ? versionFromFile < 30 : VersionedFileArchive::IsOldVersion(versionFromFile);
            }
            void ReadVersioned(Archive& archive, int versionFromFile) override
            {
                m_VersionsRead.push_back(versionFromFile);
                ArchiveReader io{archive};
                m_Values.Transfer(io);
            }
            void WriteVersioned(Archive& archive) override
            {
                ArchiveWriter io{archive};
                m_Values.Transfer(io);
            }

            CameraValues& m_Values;
        };

        std::string TextFile(const char* body)
        {
            return std::string("\xEF\xBB\xBF"
                               "TXT\r\n") +
                   body;
        }

        // The exact bytes written for default CameraValues: floats have six decimals and strings
        // are quoted. Tests compare whole files with it, so a change of format shows up here
        // first.
        const std::string CURRENT = TextFile("Version 34\r\n"
                                             "zoom 5\r\n"
                                             "speed 2.500000\r\n"
                                             "mode \"orbit\"\r\n");

        // Puts the path, in the form reports show it, in place of the first %s; the format has to
        // contain one.
        std::u16string Message(const char16_t* format, const std::u16string& path)
        {
            const std::u16string text(format);
            const size_t at = text.find(u"%s");
            return text.substr(0, at) + Kvar::Test::ShownPath(path) + text.substr(at + 2);
        }
    }

    TEST(VersionedFileArchive, AMissingFileIsCreatedAndReadBack)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        const std::u16string path = folder.Path("camera.setting");
        CameraValues values;
        CameraFile file(archives, path, values);
        EXPECT_TRUE(file.Load());
        capture.Expect({Message(u"%s not found... New Version being created.\n", path)});
        EXPECT_EQ(CURRENT, folder.ReadBytes("camera.setting"));
        // The file is read once after it was created, and its own new version is passed on.
        EXPECT_EQ(std::vector<int>{34}, file.m_VersionsRead);
        EXPECT_EQ(5, values.m_Zoom);
        // The archives opened for writing and for reading back have both been given up by the time
        // Load returns.
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(VersionedFileArchive, ACurrentFileIsReadAndLeftAsItIs)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        // All three values differ from the defaults, so neither a skipped read nor a rewrite could
        // pass unnoticed.
        const std::string stored = TextFile("Version 34\r\n"
                                            "zoom 9\r\n"
                                            "speed 0.500000\r\n"
                                            "mode \"free\"\r\n");
        folder.WriteBytes("camera.setting", stored);
        CameraValues values;
        CameraFile file(archives, folder.Path("camera.setting"), values);
        EXPECT_TRUE(file.Load());
        EXPECT_EQ(9, values.m_Zoom);
        EXPECT_EQ(0.5f, values.m_Speed);
        EXPECT_EQ(std::u16string(u"free"), std::u16string(values.m_Mode.Get()));
        EXPECT_EQ(stored, folder.ReadBytes("camera.setting"));
    }

    // An old file is written anew from the current values, then read; the
    // read is still told the version the file had.
    TEST(VersionedFileArchive, OldFilesAreRewritten)
    {
        struct Row
        {
            const char* name;
            std::string stored;
            bool acceptNewer;
            int versionRead;
            bool missingLabel; // the text form reports the missing "Version" first
        };
        // A version that is absent or not a number is passed on as -1. The stored zoom of 1
        // differs from the 5 in memory, which shows later whether old content got through.
        const Row rows[] = {
            {"another version", TextFile("Version 33\r\nzoom 1\r\n"), false, 33, false},
            {"no version line", TextFile("zoom 1\r\nspeed 9.000000\r\n"), false, -1, true},
            // -1 is below every version, also where only older ones are old.
            {"no version line, newer versions read", TextFile("zoom 1\r\n"), true, -1, true},
            {"older than the oldest read", TextFile("Version 29\r\nzoom 1\r\n"), true, 29, false},
            {"an unreadable version", TextFile("Version many\r\nzoom 1\r\n"), false, -1, false},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            const std::u16string path = folder.Path("camera.setting");
            folder.WriteBytes("camera.setting", row.stored);
            CameraValues values;
            CameraFile file(archives, path, values);
            // Has to be set before Load, which asks IsOldVersion while it runs.
            file.m_AcceptNewerVersions = row.acceptNewer;
            EXPECT_TRUE(file.Load()) << row.name;
            std::vector<std::u16string> reports = capture.TakeTexts();
            ASSERT_FALSE(reports.empty()) << row.name;
            // The decision to replace the file is reported last, after any trouble with reading
            // the version. It is taken off here so that what remains is that trouble alone.
            EXPECT_EQ(Message(u"Detected old version of %s... New Version being created.\n", path), reports.back())
                << row.name;
            reports.pop_back();
            if (row.missingLabel)
            {
                ASSERT_EQ(1u, reports.size()) << row.name;
                // rfind with position 0 tests whether the report starts with this text; the rest
                // of it is not compared in full.
                EXPECT_EQ(0u, reports[0].rfind(u"Text FileArchive missing Label.", 0)) << row.name;
                EXPECT_NE(std::u16string::npos, reports[0].find(u"Label: Version\n")) << row.name;
            }
            else if (!reports.empty())
            {
                // Reached only by a row that left a further report. Versions 33 and 29 are read
                // without trouble and leave none; "Version many" has its label but no number, so
                // the value is what fails.
                EXPECT_EQ((std::vector<std::u16string>{Kvar::Test::TextReadFailure(
                              u"Text FileArchive could not read the value.", path, u"Version", 2, u"Version many\n")}),
                          reports)
                    << row.name;
            }
            EXPECT_EQ(CURRENT, folder.ReadBytes("camera.setting")) << row.name;
            // For the first row this is 33, although the file on disk says 34 by the time it is
            // read.
            EXPECT_EQ(std::vector<int>{row.versionRead}, file.m_VersionsRead) << row.name;
            // The file was rewritten from memory before the read, so the stored 1 never arrives.
            EXPECT_EQ(5, values.m_Zoom) << row.name;
        }
    }

    TEST(VersionedFileArchive, ANewerVersionIsReadWhereTheSubclassAcceptsIt)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        // 31 is not the current version 34, but it is not below 30 either, so with the flag set
        // the file counts as usable.
        const std::string stored = TextFile("Version 31\r\nzoom 7\r\nspeed 1.000000\r\nmode \"x\"\r\n");
        folder.WriteBytes("camera.setting", stored);
        CameraValues values;
        CameraFile file(archives, folder.Path("camera.setting"), values);
        file.m_AcceptNewerVersions = true;
        EXPECT_TRUE(file.Load());
        EXPECT_EQ(std::vector<int>{31}, file.m_VersionsRead);
        EXPECT_EQ(7, values.m_Zoom);
        EXPECT_EQ(stored, folder.ReadBytes("camera.setting"));
    }

    TEST(VersionedFileArchive, AnUnrecognisableFileIsReplaced)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        const std::u16string path = folder.Path("camera.setting");
        // Starts with neither the text nor the binary header, so opening it fails before a version
        // could be looked for.
        folder.WriteBytes("camera.setting", "garbage\r\n");
        CameraValues values;
        CameraFile file(archives, path, values);
        EXPECT_TRUE(file.Load());
        // "garbage" and its CR
        capture.Expect({Kvar::Test::UnknownFormReport(path, u"67 61 72 62 61 67 65 0D"),
                        Message(u"%s failed to open... New Version being created.\n", path)});
        EXPECT_EQ(CURRENT, folder.ReadBytes("camera.setting"));
        // No version was found in the old bytes, so the read gets the one just written, unlike the
        // -1 for a text file without a version line.
        EXPECT_EQ(std::vector<int>{34}, file.m_VersionsRead);
    }

    TEST(VersionedFileArchive, ABinaryFileCutInsideItsVersionIsOld)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        const std::u16string path = folder.Path("camera.bin");
        // The length is given because the literal contains a zero byte, where a plain conversion
        // would stop. Four header bytes are followed by two of the version's four. Hex 22 is 34,
        // so if the missing bytes were taken as zeros, the file would pass for current.
        folder.WriteBytes("camera.bin", std::string("BIN\n\x22\x00", 6));
        CameraValues values;
        CameraFile file(archives, path, values, ArchiveForm::Binary);
        EXPECT_TRUE(file.Load());
        capture.Expect({Kvar::Test::BinaryReadFailure(u"Failed to Read File '" + Kvar::Test::ShownPath(path) +
                                                          u"'. desired read bytes = 1, actual read bytes = 0.",
                                                      path, u"Version", 4),
                        Message(u"Detected old version of %s... New Version being created.\n", path)});
        EXPECT_EQ(std::vector<int>{-1}, file.m_VersionsRead);
        const std::string rewritten = folder.ReadBytes("camera.bin");
        int32_t version = 0;
        // Four header bytes and four of the version; with fewer, the copy below would read past
        // the end.
        ASSERT_GE(rewritten.size(), 8u);
        std::memcpy(&version, rewritten.data() + 4, 4);
        EXPECT_EQ(34, version);
    }

    TEST(VersionedFileArchive, SavingTwiceGivesTheSameBytes)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        CameraValues values;
        // 0.1 has no exact binary form, so this value depends on being formatted the same way both
        // times.
        values.m_Speed = 0.1f;
        CameraFile file(archives, folder.Path("camera.setting"), values);
        EXPECT_TRUE(file.Save());
        const std::string first = folder.ReadBytes("camera.setting");
        // The second save has to replace the content; appending to it would double the file.
        EXPECT_TRUE(file.Save());
        EXPECT_EQ(first, folder.ReadBytes("camera.setting"));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(VersionedFileArchive, AFileThatCannotBeWrittenEndsTheLoadWithoutReading)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        // A plain file where the folder should be: nothing can be created below it.
        folder.WriteBytes("blocked", "x");
        // The backslash acts as a folder separator, as the "Not a directory" in the expected
        // report shows.
        const std::u16string path = folder.Path("blocked") + u"\\camera.setting";
        CameraValues values;
        // Differs from the default 5, so a reset of the values would be noticed as well as a read.
        values.m_Zoom = 11;
        CameraFile file(archives, path, values);
        EXPECT_FALSE(file.Load());
        // The missing file is reported first, and the failure to open comes from the attempt to
        // create it.
        capture.Expect({Message(u"%s not found... New Version being created.\n", path),
                        u"Failed to Open File: '" + Kvar::Test::ShownPath(path) + u"'\nNot a directory\n"});
        // After a failed write there is nothing to read, so ReadVersioned must not be called and
        // the values stay as they were.
        EXPECT_TRUE(file.m_VersionsRead.empty());
        EXPECT_EQ(11, values.m_Zoom);
        // The failed opening must not leave an archive counted as open.
        EXPECT_EQ(0, archives.GetArchiveCount());
    }
}
