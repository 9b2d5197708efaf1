/*
 * Checks how a definition name compares, copies and passes through text and binary archives, and
 * how a list of names does the same. A name carries its text and a cached index, -1 while
 * unresolved, and most rules here are about which of the two counts. The helpers build archive
 * bytes by hand, so malformed input can be tried, and reports are captured so that a test can say
 * exactly what a bad read may complain about.
 */
#include "Game/Entity/EntityDefName.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        const std::string BINARY_HEADER("BIN\n", 4);

        // Copies the value in the machine's own byte order, without swapping.
        std::string Int32(int32_t value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // A binary string: its length, then its UTF-16 units.
        std::string BinaryString(const std::u16string& text)
        {
            // The length counts UTF-16 units, not bytes, and no terminator follows: "A" becomes
            // the number 1 and two bytes of text, six bytes in all.
            std::string bytes = Int32(int32_t(text.size()));
            bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
            return bytes;
        }

        // A file holding these bytes, read as an archive for the test's life.
        class ArchiveFile
        {
        public:
            // The bytes have to be on disk before the archive is opened, and the archive stays
            // open until this object goes.
            explicit ArchiveFile(const std::string& bytes)
            {
                m_Folder.WriteBytes("file", bytes);
                m_pArchive = m_Archives.OpenForRead(m_Folder.Path("file").c_str(), false);
            }
            // Closed here, while the archive system and the folder still exist. Closing can itself
            // raise a report, so a test that counts reports ends this object's scope first.
            ~ArchiveFile() { m_Archives.CloseArchive(m_pArchive); }
            FileArchive& Get() { return *m_pArchive; }

        private:
            Test::TempFolder m_Folder;
            FileArchiveSystem m_Archives;
            FileArchive* m_pArchive = nullptr;
        };

        // Writes through fn into a text file and returns its bytes.
        template <class Fn>
        std::string WriteText(Fn fn)
        {
            Test::TempFolder folder;
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForWrite(folder.Path("out").c_str(), ArchiveForm::Text, false);
            fn(*archive);
            // The archive is closed before the file is read back, so that the bytes are complete.
            archives.CloseArchive(archive);
            return folder.ReadBytes("out");
        }

        // Sets the index by hand in place of a lookup; no definition has to exist for it.
        EntityDefName Named(const char16_t* text, int index)
        {
            EntityDefName name(text);
            name.SetCachedIndex(index);
            return name;
        }
    }

    TEST(EntityDefName, ComparesIndicesWhenBothAreResolvedAndExactTextOtherwise)
    {
        struct Case
        {
            const char* what;
            const char16_t* aText;
            int aIndex;
            const char16_t* bText;
            int bIndex;
            bool isEqual;
        };
        // Two resolved names compare by index alone, so 3 and 4 differ even with the same text.
        // Otherwise the text decides, case included. Equality therefore doesn't carry over:
        // unresolved "Frigate_A" equals "Frigate_A" at 3, which equals "frigate_a" at 3, yet the
        // first and last differ.
        const Case cases[] = {
            {"resolved to one definition, case differs", u"Frigate_A", 3, u"frigate_a", 3, true},
            {"resolved to two definitions, same text", u"Frigate_A", 3, u"Frigate_A", 4, false},
            {"unresolved, case differs", u"Frigate_A", -1, u"frigate_a", -1, false},
            {"unresolved, same text", u"Frigate_A", -1, u"Frigate_A", -1, true},
            {"one resolved, case differs", u"Frigate_A", 3, u"frigate_a", -1, false},
            {"one resolved, same text", u"Frigate_A", -1, u"Frigate_A", 7, true},
            {"both empty", u"", -1, u"", -1, true},
        };
        for (const Case& c : cases)
        {
            const EntityDefName a = Named(c.aText, c.aIndex);
            const EntityDefName b = Named(c.bText, c.bIndex);
            EXPECT_EQ(c.isEqual, a == b) << c.what;
            // Asked both ways round, because in some rows only one side is resolved.
            EXPECT_EQ(c.isEqual, b == a) << c.what;
            EXPECT_EQ(!c.isEqual, a != b) << c.what;
            EXPECT_EQ(c.aIndex, a.GetCachedIndex()) << c.what << ": a comparison resolves neither side";
            EXPECT_EQ(c.bIndex, b.GetCachedIndex()) << c.what;
        }
    }

    TEST(EntityDefName, CopiesKeepTheIndexAndReadsForgetIt)
    {
        Kvar::Test::ReportCapture capture;
        const EntityDefName resolved = Named(u"Frigate_A", 5);
        EntityDefName copy(resolved);
        EXPECT_EQ(5, copy.GetCachedIndex());
        EntityDefName assigned;
        assigned = resolved;
        EXPECT_EQ(5, assigned.GetCachedIndex());
        EXPECT_STREQ("Frigate_A", Kvar::Test::Narrow(assigned.GetText()).c_str());

        ArchiveFile file(TEXT_HEADER + "name \"Frigate_A\"\r\n");
        assigned.Read(u"name", file.Get());
        // The index is dropped although the text read is the same as before. An index kept from
        // the old text could point at another definition.
        EXPECT_EQ(-1, assigned.GetCachedIndex());
        EXPECT_TRUE(assigned == copy) << "same text, one side unresolved";
        capture.ExpectNone();
    }

    TEST(EntityDefName, InvalidReadsAsTheEmptyNameAndIsWrittenEmpty)
    {
        Kvar::Test::ReportCapture capture;
        // Starts with a text, so that an empty result shows the read replaced it.
        EntityDefName name(u"Previous");
        ArchiveFile file(TEXT_HEADER + "name \"Invalid\"\r\n");
        name.Read(u"name", file.Get());
        EXPECT_FALSE(name.IsValid());
        EXPECT_STREQ("", Kvar::Test::Narrow(name.GetText()).c_str());
        // The word isn't kept: a file that said "Invalid" is written back with an empty string.
        EXPECT_EQ(TEXT_HEADER + "name \"\"\r\n", WriteText([&](Archive& a) { name.Write(u"name", a); }));

        // Only the exact text: another spelling is a name like any other.
        ArchiveFile other(TEXT_HEADER + "name \"invalid\"\r\n");
        name.Read(u"name", other.Get());
        EXPECT_TRUE(name.IsValid());
        capture.ExpectNone();
    }

    TEST(EntityDefName, HoldsSeventyNineCharacters)
    {
        // The buffer holds 80 units including the terminator: a length of 79 passes the check
        // length < 80, while 80 fails it and is cut to 79.
        const std::u16string longest(79, u'N');
        const std::u16string tooLong(80, u'N');
        {
            Kvar::Test::ReportCapture capture;
            EntityDefName name(longest.c_str());
            EXPECT_EQ(longest, name.GetText());
            ArchiveFile file(BINARY_HEADER + BinaryString(longest));
            EntityDefName read;
            read.Read(u"name", file.Get());
            EXPECT_EQ(longest, read.GetText());
            capture.ExpectNone();
        }
        {
            Kvar::Test::ReportCapture capture;
            EntityDefName name(tooLong.c_str());
            EXPECT_EQ(longest, name.GetText()) << "cut to the capacity, never past it";
            // The constructor raises two reports for a single text that is too long, unlike the
            // archive reads below, which raise one.
            capture.ExpectWhat({u"GetLength( source ) < destination.m_BufferSize", u"! FAILED( hr )"});
        }
        // The same 80 characters come once as text and once as binary, since both forms must cut
        // and report alike.
        for (const std::string& bytes :
             {TEXT_HEADER + "name \"" + std::string(80, 'N') + "\"\r\n", BINARY_HEADER + BinaryString(tooLong)})
        {
            Kvar::Test::ReportCapture capture;
            ArchiveFile file(bytes);
            EntityDefName read;
            read.Read(u"name", file.Get());
            EXPECT_EQ(longest, read.GetText());
            // What failed, once, in words.
            const std::vector<std::u16string> reports = capture.TakeWhats();
            ASSERT_EQ(1u, reports.size());
            EXPECT_NE(std::u16string::npos, reports[0].find(u"FileArchive string longer than its 79 characters."))
                << Kvar::Test::Narrow(reports[0]);
        }
    }

    TEST(EntityDefNameDynamicVector, RoundTripsAndReadsAMissingCountAsEmpty)
    {
        Kvar::Test::ReportCapture capture;
        EntityDefNameDynamicVector names;
        names.Add(EntityDefName(u"FrigateA"));
        // An empty name is an element like any other and must not be dropped on the way.
        names.Add(EntityDefName(u""));
        names.Add(EntityDefName(u"Buff_Long_Name"));
        Kvar::Test::ExpectArchiveRoundTrip(names, u"upgrades");
        capture.ExpectNone();

        // The list writes no label of its own, only the count and then one line for each name.
        EXPECT_EQ(TEXT_HEADER + "count 2\r\nentityDefName \"FrigateA\"\r\nentityDefName \"\"\r\n",
                  WriteText(
                      [](Archive& a)
                      {
                          EntityDefNameDynamicVector two;
                          two.Add(EntityDefName(u"FrigateA"));
                          two.Add(EntityDefName(u""));
                          two.Write(a);
                      }));

        // The list holds four names now, so the size of 0 below shows that a read drops the old
        // ones even when the count is missing.
        names.Add(EntityDefName(u"Old"));
        {
            // The missing key is said at the latest when the file closes.
            ArchiveFile file(TEXT_HEADER + "other 1\r\n");
            names.Read(file.Get());
            EXPECT_EQ(0, names.Size());
        }
        // Taken after the block has closed the file, so a report raised on closing is counted too.
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(0u, reports[0].find(u"Text FileArchive missing Label.")) << Kvar::Test::Narrow(reports[0]);
    }

    TEST(EntityDefNameDynamicVector, RefusesACountTheInputCannotHold)
    {
        struct Case
        {
            const char* what;
            std::string bytes;
        };
        // In the first row six bytes follow the count, far too few for a billion names. The last
        // row does hold one good name, but the list must still end up empty: a refused count gives
        // no partial result.
        const Case cases[] = {
            {"binary, a billion names in eight bytes", BINARY_HEADER + Int32(1000000000) + BinaryString(u"A")},
            {"binary, negative", BINARY_HEADER + Int32(-1) + BinaryString(u"A")},
            {"text, more names than lines", TEXT_HEADER + "count 3\r\nentityDefName \"A\"\r\n"},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            ArchiveFile file(c.bytes);
            EntityDefNameDynamicVector names;
            // Put in beforehand, so that a size of 0 means the list was emptied and not merely
            // left alone.
            names.Add(EntityDefName(u"Old"));
            names.Read(file.Get());
            EXPECT_EQ(0, names.Size()) << c.what;
            // The failure stays visible on the archive, so a caller can tell a refused list from
            // one that is really empty.
            EXPECT_TRUE(file.Get().HasReadFailed()) << c.what;
            const std::vector<std::u16string> reports = capture.TakeWhats();
            ASSERT_EQ(1u, reports.size()) << c.what;
            EXPECT_EQ(0u, reports[0].find(u"Invalid count 'count'")) << Kvar::Test::Narrow(reports[0]);
        }
    }
}
