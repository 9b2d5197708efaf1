/*
 * Tests that ArchiveFileWriter replaces a file as a whole or leaves it alone. The writer puts its
 * output in a temporary file beside the destination, and the new contents take over the
 * destination's name only when the write is committed. The tests use either the one-call
 * WriteObject or a writer object whose archive is filled before Commit, then compare the bytes,
 * the folder listing and the number of open archives. The listing shows stray temporary files, and
 * the archive count shows an archive left open. Links, pipes, permissions and taken temporary
 * names are set up on the real file system, in a temporary folder.
 */
#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Support/ReportCapture.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A single short string, so the complete file can be predicted byte for byte in either
        // form.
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

        // As many numbers as it is given, one line each: files of any size.
        class Ledger : public Archivable
        {
        public:
            std::vector<int> m_Values;

            // Left empty because the ledger's files are compared as bytes and not loaded again.
            void Read(Archive&) override {}
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                for (const int& value : m_Values)
                {
                    io.Int(u"v", value);
                }
            }
        };

        // Has no archive header, so it can't be confused with anything the writer produces.
        const std::string OLD_CONTENT = "what was there before";

        // The names in the folder, sorted: a writer must leave no temporary file.
        std::vector<std::string> ListFolder(const Kvar::Test::TempFolder& folder)
        {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Native()))
            {
                names.push_back(entry.path().filename().string());
            }
            // A directory iterator returns entries in no set order, so they are sorted before
            // being compared with a fixed list.
            std::sort(names.begin(), names.end());
            return names;
        }

        // The exact text form of a Note: byte order mark and tag, the object's name on its own
        // line, then the key indented by one tab.
        std::string TextFile(const std::string& text)
        {
            return "\xEF\xBB\xBFTXT\r\nNote\r\n\ttext \"" + text + "\"\r\n";
        }

        // Temporary names a test can plant things under: "~vxplanted<attempt>.tmp".
        void PlantableName(int attempt, FixedString<32>& name)
        {
            // Attempt 0 gives "~vxplanted0.tmp". The names must be predictable so that a test can
            // occupy them before the writer tries them.
            FormatInto(name, u"~vxplanted%d.tmp", attempt);
        }

        // The name source is a static setting that outlives any one writer. Clearing it in the
        // destructor keeps the predictable names out of later tests, even when an ASSERT leaves
        // the test early.
        class ScopedNameSource
        {
        public:
            explicit ScopedNameSource(ArchiveFileWriter::NameSource source) { ArchiveFileWriter::SetNameSource(source); }
            ~ScopedNameSource() { ArchiveFileWriter::SetNameSource(nullptr); }
        };

        // Writes through the one-call path, which opens, fills and commits in one go; the result
        // is false when any of that fails.
        bool WriteNote(FileArchiveSystem& archives, const std::u16string& destination, const char16_t* text = u"hello")
        {
            Note note;
            note.m_Text = text;
            return ArchiveFileWriter::WriteObject(archives, destination.c_str(), ArchiveForm::Text, u"Note", note,
                                                  false);
        }

        // Uses lstat, which describes a link itself and not its target. With stat, a link and the
        // file it points to would look the same to the tests below.
        struct stat StatusOf(const std::string& native)
        {
            struct stat info = {};
            EXPECT_EQ(0, ::lstat(native.c_str(), &info)) << native;
            return info;
        }
    }

    TEST(ArchiveFileWriter, WritesTheWholeFileAndNothingElse)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        // The first round creates the file and the second replaces longer or shorter old content,
        // so leftovers of the old bytes would show in the comparison.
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
        // WriteObject has to close the archive it opened; the system would still count one that
        // was left open.
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(ArchiveFileWriter, AFileLargerThanTheWriteBufferIsWrittenWhole)
    {
        // The buffer grows from a few kilobytes to its full size, then goes
        // out in full-buffer writes: nothing held at each step may be lost.
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        Ledger ledger;
        std::string text = "\xEF\xBB\xBFTXT\r\nLedger\r\n";
        std::string binary("BIN\n", 4);
        for (int i = 0; i < 400000; ++i)
        {
            // Spreads the values over -1000000 to 1000002; the unsigned product wraps by
            // definition. For i = 0 the value is -1000000, for i = 1 it is 431780 - 1000000 =
            // -568220. The varying number of digits makes text lines of different lengths, so they
            // meet the buffer's end at different points.
            const int value = int((uint32_t(i) * 2654435761u) % 2000003u) - 1000000;
            ledger.m_Values.push_back(value);
            text += "\tv " + std::to_string(value) + "\r\n";
            binary.append(reinterpret_cast<const char*>(&value), 4);
        }
        // 400000 values of 4 bytes and the 4-byte header make 1600004 bytes, above the 1048576 of
        // the buffer. Fewer values could leave the full-buffer writes untested.
        ASSERT_GT(binary.size(), size_t(1) << 20); // the write buffer's full size
        EXPECT_TRUE(ArchiveFileWriter::WriteObject(archives, folder.Path("ledger.txt").c_str(), ArchiveForm::Text,
                                                   u"Ledger", ledger, false));
        // Compared inside EXPECT_TRUE, so a mismatch does not print files of over a megabyte.
        EXPECT_TRUE(text == folder.ReadBytes("ledger.txt"));
        EXPECT_TRUE(ArchiveFileWriter::WriteObject(archives, folder.Path("ledger.bin").c_str(), ArchiveForm::Binary,
                                                   u"Ledger", ledger, false));
        EXPECT_TRUE(binary == folder.ReadBytes("ledger.bin"));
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
            // The inner scope ends the writer's life before the folder is checked, so its cleanup
            // is part of what is tested.
            ArchiveFileWriter writer(archives, destination.c_str(), ArchiveForm::Text, false);
            ASSERT_NE(nullptr, writer.GetArchive());
            Note note;
            // Text strings are stored between double quotes, so a value holding one is refused by
            // the text form.
            note.m_Text = u"say \"hi\"";
            writer.GetArchive()->WriteObject(u"Note", note);
            // The archive remembers the failed string, and Commit turns it into a refusal to
            // replace the destination.
            EXPECT_FALSE(writer.Commit());
            // The user's name for the file, not the temporary one.
            capture.Expect({u"Text FileArchive cannot store the string value of this label: it holds a double quote, "
                            u"a line break or a broken surrogate pair; the write fails.\n\nLabel: text\nValue: say "
                            u"\"hi\"\nWriting: " +
                            Kvar::Test::ShownPath(destination) + u"\n"});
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
            // The object is written without error and only Commit is left out. The destructor must
            // therefore discard the temporary file and close the archive by itself.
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
        FileArchiveSystem archives;
        Note note;

        // A missing folder: the temporary file cannot be made; the report
        // names the destination and says why.
        const std::u16string missing = folder.Path("missing/note.txt");
        {
            // A failed opening shows as a null archive, so callers have to test GetArchive before
            // using it. Commit may still be called then and returns false.
            ArchiveFileWriter writer(archives, missing.c_str(), ArchiveForm::Text, false);
            EXPECT_EQ(nullptr, writer.GetArchive());
            EXPECT_FALSE(writer.Commit());
            capture.Expect({u"Failed to Open File: '" + Kvar::Test::ShownPath(missing) + u"'\n" + std::u16string(GetSystemErrorString(ENOENT)) +
                            u"\n"});
        }

        // The missing folder is not created on the way either.
        EXPECT_EQ(std::vector<std::string>{}, ListFolder(folder));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    // A folder part of any length the system takes: the temporary file
    // beside the destination is named in full, never cut to another name.
    TEST(ArchiveFileWriter, ALongDestinationFolderIsWritten)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        // Each part is 200 characters, below the usual limit of 255 for one name, while the whole
        // path is long: 3 * 200 + 2 slashes + "/note.txt" is 611 characters before the temporary
        // folder's own path is added.
        const std::string deep = std::string(200, 'f') + "/" + std::string(200, 'g') + "/" + std::string(200, 'h');
        folder.MakeFolder(deep);
        const std::u16string path = folder.Path(deep + "/note.txt");
        ASSERT_GT(path.size(), 600u);
        Note note;
        note.m_Text = u"far down";
        // The second round also replaces the text file of the first with a binary one at the same
        // path.
        for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            ASSERT_TRUE(ArchiveFileWriter::WriteObject(archives, path.c_str(), form, u"Note", note, false));
            Note read;
            // No form is passed for reading; the archive system works it out from the file.
            FileArchive* archive = archives.OpenForRead(path.c_str(), false);
            ASSERT_NE(nullptr, archive);
            archive->ReadObject(u"Note", read);
            EXPECT_FALSE(archive->HasReadFailed());
            archives.CloseArchive(archive);
            EXPECT_TRUE(read.m_Text == u"far down");
            std::vector<std::string> names;
            // ListFolder looks only at the top folder, and the temporary file would be in the
            // deepest one.
            for (const auto& entry : std::filesystem::directory_iterator(folder.Native(deep)))
            {
                names.push_back(entry.path().filename().string());
            }
            EXPECT_EQ(std::vector<std::string>{"note.txt"}, names);
        }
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
        // Replacing a name needs write permission on its folder, not on the file, so a read-only
        // mode would not by itself stop a rename. The writer has to honour it separately.
        g_FileSystem.SetFileReadOnly(path.c_str(), true);
        FileArchiveSystem archives;
        Note note;
        EXPECT_FALSE(ArchiveFileWriter::WriteObject(archives, path.c_str(), ArchiveForm::Text, u"Note", note, false));
        capture.Expect({u"Failed to Open File: '" + Kvar::Test::ShownPath(path) + u"'\n"});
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
        // Closed before the rewrite, so the note lives only in memory when its source file is
        // replaced.
        archives.CloseArchive(archive);

        EXPECT_TRUE(ArchiveFileWriter::WriteObject(archives, path.c_str(), ArchiveForm::Binary, u"Note", note, false));
        // 4 bytes of header, the count 5 in 4 bytes and 5 UTF-16 units in 10 bytes make 18. The
        // length is given because the string would otherwise end at the first zero byte.
        EXPECT_EQ(std::string("BIN\n\5\0\0\0h\0e\0l\0l\0o\0", 18), folder.ReadBytes("note.txt"));
    }
}

namespace Kvar
{
    TEST(ArchiveFileWriter, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("secret/kept", OLD_CONTENT);
        folder.MakeFolder("shared");
        // The first names a writer tries: a link to a file, a link to where a
        // file would be made, a file of someone else's.
        folder.MakeLink("shared/~vxplanted0.tmp", folder.Native("secret/kept"));
        // The target does not exist. An ordinary creating open would follow the link and make
        // "secret/made"; an exclusive one fails on the link itself.
        folder.MakeLink("shared/~vxplanted1.tmp", folder.Native("secret/made"));
        folder.WriteBytes("shared/~vxplanted2.tmp", OLD_CONTENT);
        // The writer now tries numbered names from 0 up. Names 0 to 2 are taken, so it moves on to
        // a later one.
        const ScopedNameSource names(PlantableName);
        FileArchiveSystem archives;

        EXPECT_TRUE(WriteNote(archives, folder.Path("shared/note.txt")));
        EXPECT_EQ(TextFile("hello"), folder.ReadBytes("shared/note.txt"));
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("secret/kept"));
        EXPECT_FALSE(folder.Exists("secret/made"));
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("shared/~vxplanted2.tmp"));
        // The planted entries are still there, and the name the writer did use is gone, as that
        // file became note.txt. In byte order '~' sorts after the letters.
        EXPECT_EQ((std::vector<std::string>{"note.txt", "~vxplanted0.tmp", "~vxplanted1.tmp", "~vxplanted2.tmp"}),
                  [&folder] {
                      // Lists the subfolder, which ListFolder does not enter.
                      std::vector<std::string> names;
                      for (const auto& entry : std::filesystem::directory_iterator(folder.Native("shared")))
                      {
                          names.push_back(entry.path().filename().string());
                      }
                      std::sort(names.begin(), names.end());
                      return names;
                  }());

        // When every name is taken the writer gives up, saying why.
        for (int attempt = 3; attempt < ArchiveFileWriter::MAX_NAME_ATTEMPTS; ++attempt)
        {
            folder.MakeLink("shared/~vxplanted" + std::to_string(attempt) + ".tmp", folder.Native("secret/kept"));
        }
        const std::u16string destination = folder.Path("shared/other.txt");
        EXPECT_FALSE(WriteNote(archives, destination));
        // The reason given is that of the last obstacle, a name that already exists, while the
        // path is the destination the caller asked for.
        capture.Expect({u"Failed to Open File: '" + Kvar::Test::ShownPath(destination) + u"'\n" +
                        std::u16string(GetSystemErrorString(EEXIST)) + u"\n"});
        EXPECT_FALSE(folder.Exists("shared/other.txt"));
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("secret/kept"));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(ArchiveFileWriter, OnlyARegularFileIsReplaced)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.MakeFolder("folder");
        folder.MakeLink("link-to-folder", "folder");
        folder.MakeLink("dangling", "nothing");
        // Opening a pipe for writing normally waits for a reader, so a writer that opened the
        // destination to examine it could hang here.
        ASSERT_EQ(0, ::mkfifo(folder.Native("pipe").c_str(), 0600));
        struct Case
        {
            std::u16string destination;
            std::string native; // empty: not in the folder
            mode_t type;
        };
        // Two of the cases are links, and they are refused because neither leads to a regular
        // file. A link to a regular file is replaced, as the next test shows.
        const Case cases[] = {
            {folder.Path("folder"), folder.Native("folder"), S_IFDIR},
            {folder.Path("link-to-folder"), folder.Native("link-to-folder"), S_IFLNK},
            {folder.Path("dangling"), folder.Native("dangling"), S_IFLNK},
            {folder.Path("pipe"), folder.Native("pipe"), S_IFIFO},
            {u"\\dev\\null", "/dev/null", S_IFCHR},
        };
        FileArchiveSystem archives;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.native);
            EXPECT_FALSE(WriteNote(archives, c.destination));
            capture.Expect({u"Failed to Open File: '" + Kvar::Test::ShownPath(c.destination) +
                            u"'\nIt is not a regular file, so it is not replaced.\n"});
            // The entry must still be of its old type: the mask keeps only the type bits of the
            // mode, and lstat reports a link as a link.
            EXPECT_EQ(c.type, StatusOf(c.native).st_mode & S_IFMT);
        }
        // Nothing was created through the dangling link.
        EXPECT_FALSE(folder.Exists("nothing"));
        EXPECT_EQ((std::vector<std::string>{"dangling", "folder", "link-to-folder", "pipe"}), ListFolder(folder));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    TEST(ArchiveFileWriter, TheDestinationIsReplacedNotWrittenThrough)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;

        // Its permissions stay, whatever the creation mask would give.
        for (const mode_t permissions : {mode_t(0600), mode_t(0640), mode_t(0664)})
        {
            SCOPED_TRACE(permissions);
            folder.WriteBytes("private.txt", OLD_CONTENT);
            // chmod sets the bits exactly, whereas a new file's bits are cut by the creation mask.
            // With a mask of 022, for example, 0664 would come out as 0644 unless the writer
            // restored it.
            ASSERT_EQ(0, ::chmod(folder.Native("private.txt").c_str(), permissions));
            EXPECT_TRUE(WriteNote(archives, folder.Path("private.txt")));
            EXPECT_EQ(TextFile("hello"), folder.ReadBytes("private.txt"));
            const struct stat info = StatusOf(folder.Native("private.txt"));
            // 07777 keeps the permission bits along with set-user-ID, set-group-ID and sticky, and
            // drops the file type.
            EXPECT_EQ(permissions, info.st_mode & 07777);
            EXPECT_EQ(::geteuid(), info.st_uid);
        }

        // Its owner and group stay where the system lets a process give a
        // file away (the superuser); elsewhere they are this user's.
        if (::geteuid() == 0)
        {
            // The file is removed at the end of this block, so the folder listing below is the
            // same for the superuser and for other users.
            folder.WriteBytes("owned.txt", OLD_CONTENT);
            // Numeric ids need no matching accounts; they only have to differ from those of the
            // running process.
            ASSERT_EQ(0, ::chown(folder.Native("owned.txt").c_str(), 4321, 8765));
            EXPECT_TRUE(WriteNote(archives, folder.Path("owned.txt")));
            const struct stat info = StatusOf(folder.Native("owned.txt"));
            EXPECT_EQ(4321u, info.st_uid);
            EXPECT_EQ(8765u, info.st_gid);
            ::unlink(folder.Native("owned.txt").c_str());
        }

        // A link becomes the file; its target keeps what it held.
        folder.WriteBytes("target.txt", OLD_CONTENT);
        folder.MakeLink("link.txt", "target.txt");
        EXPECT_TRUE(WriteNote(archives, folder.Path("link.txt")));
        // lstat sees a regular file under the link's name, so the link itself was replaced and not
        // followed.
        EXPECT_TRUE(S_ISREG(StatusOf(folder.Native("link.txt")).st_mode));
        EXPECT_EQ(TextFile("hello"), folder.ReadBytes("link.txt"));
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("target.txt"));

        // Another hard link keeps the old content.
        folder.WriteBytes("first.txt", OLD_CONTENT);
        // Both names now refer to one file. Writing into it in place would change what second.txt
        // shows; putting a new file under first.txt separates the two.
        ASSERT_EQ(0, ::link(folder.Native("first.txt").c_str(), folder.Native("second.txt").c_str()));
        EXPECT_TRUE(WriteNote(archives, folder.Path("first.txt")));
        EXPECT_EQ(TextFile("hello"), folder.ReadBytes("first.txt"));
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("second.txt"));

        // The name as written, beside one that differs in case.
        folder.WriteBytes("sample.txt", OLD_CONTENT);
        // Needs a file system that tells case apart. The writer must not settle on the existing
        // "sample.txt" as a match for the name it was given.
        EXPECT_TRUE(WriteNote(archives, folder.Path("SAMPLE.txt")));
        EXPECT_EQ(TextFile("hello"), folder.ReadBytes("SAMPLE.txt"));
        EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("sample.txt"));

        // Uppercase letters sort before lowercase in byte order, so SAMPLE.txt comes first. The
        // list also proves that none of the replacements left a temporary file.
        EXPECT_EQ((std::vector<std::string>{"SAMPLE.txt", "first.txt", "link.txt", "private.txt", "sample.txt",
                                            "second.txt", "target.txt"}),
                  ListFolder(folder));
        EXPECT_EQ(0, archives.GetArchiveCount());
    }
}
