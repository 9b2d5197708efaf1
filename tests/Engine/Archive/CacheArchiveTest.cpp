/*
 * Captures calls on a CacheArchive into a file, replays that file into another archive, and
 * compares the bytes, traces or reports with what is expected. Capture, ReplayInto and
 * WriteDirectly produce the byte strings to compare, while U32 and Text build expected or damaged
 * cache files by hand. A capture is opened, written and closed before its file is replayed,
 * because closing appends the final end tag that a clean replay needs. Later tests cover cut and
 * damaged files, over-long strings, calls made out of turn and a missing file.
 */
#include "Engine/Archive/CacheArchive.h"

#include "ArchiveTestFiles.h"
#include "EverythingRecord.h"
#include "Support/ReportCapture.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace Kvar
{
    namespace
    {
        // Copies the value in the machine's own byte order. Tags, counts and 32-bit values in the
        // hand-built files go through here.
        std::string U32(uint32_t value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // A label or string as the cache stores it: the count, the units, a 0 unit.
        std::string Text(const std::u16string& text)
        {
            // The count leaves out the closing 0 unit, but the appended bytes include it, which
            // c_str() guarantees is there. For u"count" that gives 4 bytes holding 5, then 6 units
            // of 2 bytes: 16 bytes in total.
            std::string bytes = U32(uint32_t(text.size()));
            bytes.append(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
            return bytes;
        }

        // Captures what write does into a cache file and returns its bytes.
        std::string Capture(Kvar::Test::TempFolder& folder, const std::function<void(Archive&)>& write)
        {
            CacheArchive cache;
            EXPECT_TRUE(cache.Open(folder.Path("cache").c_str()));
            write(cache);
            // Close has to come before the read: it writes the final end tag, so the returned
            // bytes end with U32(1).
            cache.Close();
            return folder.ReadBytes("cache");
        }

        // Replays a cache file of these bytes into a fresh file of the form.
        std::string ReplayInto(const std::string& cache, ArchiveForm form, bool exactFloats, bool expectClean = true)
        {
            Kvar::Test::ArchiveTestFiles files;
            files.Folder().WriteBytes("cache", cache);
            FileArchive* archive = files.Write(form, exactFloats);
            EXPECT_NE(nullptr, archive);
            // EXPECT_NE records a failure but lets the function run on, so this check is what
            // prevents the dereference below.
            if (archive == nullptr)
            {
                return {};
            }
            // The form and the float setting belong to the destination, not to the cache, so one
            // capture can serve several calls with different settings.
            EXPECT_EQ(expectClean, CacheArchive::Replay(files.Folder().Path("cache").c_str(), *archive));
            return files.Finish(archive);
        }

        // The yardstick for ReplayInto: the same file set-up, but the record goes straight into
        // the archive. The label has to match the one used in the captures, or the byte comparison
        // fails on it. The record is not const because Write is a non-const method.
        std::string WriteDirectly(Archivable& record, ArchiveForm form, bool exactFloats)
        {
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Write(form, exactFloats);
            EXPECT_NE(nullptr, archive);
            if (archive == nullptr)
            {
                return {};
            }
            archive->WriteObject(u"Everything", record);
            return files.Finish(archive);
        }

        // Writes no values, so its capture is just a begin tag, its label and an end tag.
        class Empty : public Archivable
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };
    }

    TEST(CacheArchive, GoldenEntries)
    {
        struct Row
        {
            const char* name;
            std::function<void(Archive&)> write;
            std::string expected; // before the final end tag
        };
        // The object row's lambda holds this by reference, so it has to stay alive until the loop
        // below has run.
        Kvar::Test::Inner inner;
        inner.m_Count = 3;
        inner.m_Name = u"x";
        // An entry is a tag, a label and a value. The first row takes 4 bytes for tag 3, 16 for
        // the label and 4 for the value 5: 24 bytes, and 28 in the file once the final end tag
        // follows.
        const Row rows[] = {
            {"int 5 under count", [](Archive& a) { a.WriteInt(u"count", 5); }, U32(3) + Text(u"count") + U32(5)},
            {"unsigned", [](Archive& a) { a.WriteUnsignedInt(u"u", 7u); }, U32(2) + Text(u"u") + U32(7)},
            {"bits: the count is dropped", [](Archive& a) { a.WriteBits(u"b", 5u, 3); }, U32(2) + Text(u"b") + U32(5)},
            {"bool: one byte", [](Archive& a) { a.WriteBool(u"v", true); }, U32(6) + Text(u"v") + std::string(1, '\1')},
            {"string: the label's form", [](Archive& a) { a.WriteString(u"s", u"ab"); }, U32(7) + Text(u"s") + Text(u"ab")},
            {"rectangle: the four edges", [](Archive& a) { a.WriteIntRect(u"r", Rectangle(1, 2, 3, 4)); },
             U32(14) + Text(u"r") + U32(1) + U32(2) + U32(3) + U32(4)},
            {"an object: begin, its entries, end", [&](Archive& a) { a.WriteObject(u"o", inner); },
             U32(0) + Text(u"o") + U32(3) + Text(u"count") + U32(3) + U32(7) + Text(u"name") + Text(u"x") + U32(1)},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            // The object row's file ends with two end tags: the first closes the object, the
            // second comes from Close.
            EXPECT_EQ(row.expected + U32(1), Capture(folder, row.write)) << row.name;
        }
    }

    TEST(CacheArchive, AReplayEqualsTheDirectWriteInEveryForm)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Everything record = Kvar::Test::Everything::Sample();
        Kvar::Test::TempFolder folder;
        const std::string cache = Capture(folder, [&](Archive& a) { a.WriteObject(u"Everything", record); });
        // Ties the result to the golden text first. The comparisons below would not notice a
        // change that altered the direct and the replayed write alike.
        EXPECT_EQ(std::string(Kvar::Test::EVERYTHING_TEXT), ReplayInto(cache, ArchiveForm::Text, false));
        for (const bool exact : {false, true})
        {
            // Two forms and two float settings make four comparisons from the same captured bytes.
            for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                EXPECT_EQ(WriteDirectly(record, form, exact), ReplayInto(cache, form, exact))
                    << (form == ArchiveForm::Text ? "text" : "binary") << (exact ? ", exact" : "");
            }
        }
    }

    TEST(CacheArchive, TopLevelObjectsReplayInOrderAndAnEmptyOneIsItsLabelAlone)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Inner first;
        first.m_Count = 1;
        Empty empty;
        Kvar::Test::TempFolder folder;
        const std::string cache = Capture(folder, [&](Archive& a) {
            a.WriteObject(u"first", first);
            a.WriteObject(u"empty", empty);
            a.WriteInt(u"last", 2);
        });
        // The missing TAB before "empty" and "last" shows that the replay returned to the top
        // level after each object. If an end tag were lost, the later labels would be indented.
        EXPECT_EQ(std::string("\xEF\xBB\xBF"
                              "TXT\r\n"
                              "first\r\n"
                              "\tcount 1\r\n"
                              "\tname \"\"\r\n"
                              "empty\r\n"
                              "last 2\r\n"),
                  ReplayInto(cache, ArchiveForm::Text, false));
    }

    // The replay makes exactly the calls of the capture: the trace of a
    // replay into a trace archive equals the trace of writing directly.
    TEST(CacheArchive, AReplayMakesTheCapturedCalls)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Everything record = Kvar::Test::Everything::Sample();
        Kvar::Test::TempFolder folder;
        // The returned bytes are not needed here; what counts is the file left in the folder,
        // which Replay reads below.
        Capture(folder, [&](Archive& a) { a.WriteObject(u"Everything", record); });
        Kvar::Test::TraceArchive direct;
        direct.WriteObject(u"Everything", record);
        Kvar::Test::TraceArchive replayed;
        EXPECT_TRUE(CacheArchive::Replay(folder.Path("cache").c_str(), replayed));
        // The cache keeps no bit counts: a bits write comes back as an
        // unsigned int. A single-line value is only the writes it makes.
        std::vector<Kvar::Test::TraceEntry> expected;
        // Each entry is taken by copy so that it can be edited into the form the cache is able to
        // give back, leaving the direct trace as it was.
        for (Kvar::Test::TraceEntry entry : direct.GetTrace())
        {
            if (entry.operation == u"SingleLine" || entry.operation == u"EndSingleLine")
            {
                // Just the two wrapper entries go. The int that Level writes between them stays in
                // the expected list.
                continue;
            }
            if (entry.operation == u"Bits")
            {
                entry.operation = u"UnsignedInt";
                entry.bitCount = 0;
            }
            expected.push_back(entry);
        }
        EXPECT_EQ("", Kvar::Test::FirstDifference(expected, replayed.GetTrace()));
        // An assertion rather than an expectation, because the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(expected.size(), replayed.GetTrace().size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(expected[i].bits, replayed.GetTrace()[i].bits) << i;
            EXPECT_EQ(expected[i].text, replayed.GetTrace()[i].text) << i;
        }
    }

    // A capture cut anywhere (a full disk, a crash) ends its replay with one
    // report: no endless loop on the last tag, no reads past the file.
    TEST(CacheArchive, EveryTruncatedCacheFileEndsItsReplayWithOneReport)
    {
        Kvar::Test::Everything record = Kvar::Test::Everything::Sample();
        std::string cache;
        {
            // The inner scope ends the life of this capture and folder before the loop makes its
            // own; the bytes live on in the string.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            cache = Capture(folder, [&](Archive& a) { a.WriteObject(u"Everything", record); });
        }
        // The full size is left out, since that is the clean case. Cutting exactly the last 4
        // bytes leaves nothing but complete entries, yet the replay still has to fail because the
        // final end tag is gone.
        for (size_t cut = 0; cut < cache.size(); ++cut)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("cache", cache.substr(0, cut));
            Kvar::Test::TraceArchive destination;
            EXPECT_FALSE(CacheArchive::Replay(folder.Path("cache").c_str(), destination)) << cut;
            // The text is the same for each cut, even inside a value: with cut 2, half of the
            // first tag is present, yet 0 is reported as read.
            capture.Expect({u"Failed to Read File '" + Kvar::Test::ShownPath(folder.Path("cache")) +
                            u"'. desired read bytes = 1, actual read bytes = 0.\n"});
        }
    }

    TEST(CacheArchive, DamagedCacheFilesEndTheReplay)
    {
        struct Row
        {
            const char* name;
            std::string bytes;
            std::vector<std::u16string> reports; // "short" stands for the short-read report
            size_t calls;                        // calls that reached the destination
            // What Replay returns. It is not the same as having no reports: the last row gives one
            // report and still counts as clean.
            bool clean;
        };
        std::string deep;
        // One begin entry more than the limit, without any end tags. The first MAX_DEPTH objects
        // reach the destination and the extra one is refused.
        for (int i = 0; i < CacheArchive::MAX_DEPTH + 1; ++i)
        {
            deep += U32(0) + Text(u"o");
        }
        // The unknown tag 16 stops the replay after the first int, so the valid bytes behind it
        // are not used. The huge label count is reported first, and then the file runs out while
        // the label is being read, so its int never arrives. With the 300-unit label the value and
        // the end tag are still found in their places, which is why that row goes through.
        const Row rows[] = {
            {"unknown tag", U32(3) + Text(u"a") + U32(1) + U32(16) + Text(u"b") + U32(1), {u"false"}, 1, false},
            {"a label count beyond the file", U32(3) + U32(0xFFFFFFFFu) + U32(5),
             {u"length <= MAX_TEXT_LENGTH", u"short"}, 0, false},
            {"nesting beyond the limit", deep, {u"depth < MAX_DEPTH"}, size_t(CacheArchive::MAX_DEPTH), false},
            // A label too long for the replay's buffer is cut, and the replay goes on.
            {"a 300-unit label", U32(3) + Text(std::u16string(300, u'k')) + U32(5) + U32(1),
             {u"length <= MAX_TEXT_LENGTH"}, 1, true},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("cache", row.bytes);
            Kvar::Test::TraceArchive destination;
            const bool clean = CacheArchive::Replay(folder.Path("cache").c_str(), destination);
            EXPECT_EQ(row.clean, clean) << row.name;
            std::vector<std::u16string> expected;
            for (const std::u16string& report : row.reports)
            {
                // The message contains the path of the current folder, which differs between rows,
                // so the table can hold just a placeholder.
                expected.push_back(report == u"short" ? u"Failed to Read File '" + Kvar::Test::ShownPath(folder.Path("cache")) +
                                                            u"'. desired read bytes = 1, actual read bytes = 0.\n"
                                                      : report);
            }
            EXPECT_EQ(expected, capture.TakeTexts()) << row.name;
            size_t calls = 0;
            for (const Kvar::Test::TraceEntry& entry : destination.GetTrace())
            {
                // Ends of objects are not counted, so the nesting row compares begun objects
                // alone.
                calls += entry.operation != u"EndObject" ? 1 : 0;
            }
            EXPECT_EQ(row.calls, calls) << row.name;
        }
    }

    TEST(CacheArchive, AStringOfMoreThan255UnitsIsCutWhereItIsRecorded)
    {
        // 255 units is the longest string that is kept whole; 256 is the first length that is cut.
        for (const size_t length : {255, 256})
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder folder;
            const std::u16string text(length, u'x');
            CacheArchive cache;
            ASSERT_TRUE(cache.Open(folder.Path("cache").c_str()));
            cache.WriteString(u"s", text.c_str());
            EXPECT_EQ(length > 255, cache.HasWriteFailed());
            // Close also returns the outcome of the earlier writes: with 256 units it gives false,
            // although the file it leaves can be replayed.
            EXPECT_EQ(length == 255, cache.Close());
            if (length > 255)
            {
                capture.Expect({u"GetLength( source ) < destination.m_BufferSize", u"! FAILED( hr )"});
            }
            Kvar::Test::TraceArchive destination;
            // The cut string is stored as a well-formed entry, so the replay is clean for both
            // lengths and yields 255 units each time.
            EXPECT_TRUE(CacheArchive::Replay(folder.Path("cache").c_str(), destination));
            ASSERT_EQ(1u, destination.GetTrace().size());
            EXPECT_EQ(std::u16string(255, u'x'), destination.GetTrace()[0].text);
        }
    }

    TEST(CacheArchive, OpeningClosingAndReadingOutOfTurn)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        const std::u16string path = folder.Path("cache");
        {
            CacheArchive cache;
            EXPECT_FALSE(cache.Close());
            capture.Expect({u"writeFile != NULL"});
            // Writing before Open is reported and marks the capture as failed. Nothing of it
            // reaches the file checked at the end.
            cache.WriteInt(u"i", 1);
            capture.Expect({u"writeFile != NULL"});
            EXPECT_TRUE(cache.HasWriteFailed());

            ASSERT_TRUE(cache.Open(path.c_str()));
            EXPECT_FALSE(cache.HasWriteFailed()) << "a new capture starts clean";
            // The refused second Open must leave the running capture alone: the entry written next
            // still ends up in the file.
            EXPECT_FALSE(cache.Open(path.c_str()));
            capture.Expect({u"writeFile == NULL"});
            cache.WriteInt(u"kept", 4);

            // Start values that differ from zero, so that a read which cleared its target would
            // show up. The three reads produce two reports between them, and the variables keep
            // their values.
            int i = 3;
            float f = 2.0f;
            unsigned int bits = 6;
            cache.ReadInt(u"i", i);
            cache.ReadFloat(u"f", f);
            cache.ReadBits(u"b", bits, 3);
            capture.Expect({u"false", u"false"});
            EXPECT_EQ(3, i);
            EXPECT_EQ(2.0f, f);
            EXPECT_EQ(6u, bits);
            EXPECT_TRUE(cache.HasReadFailed());
            // Destroyed while open: reported, and the file still ends properly.
        }
        capture.Expect({u"writeFile == NULL"});
        // The one entry written while the file was open, followed by the end tag that the
        // destructor added.
        EXPECT_EQ(U32(3) + Text(u"kept") + U32(4) + U32(1), folder.ReadBytes("cache"));

        // A read-only capture left behind is replaced.
        ASSERT_EQ(0, std::system(("chmod a-w '" + folder.Native("cache") + "'").c_str()));
        CacheArchive again;
        ASSERT_TRUE(again.Open(path.c_str()));
        EXPECT_TRUE(again.Close());
        // A capture without entries is the end tag alone, 4 bytes. Nothing of the earlier "kept"
        // entry remains.
        EXPECT_EQ(U32(1), folder.ReadBytes("cache"));
    }

    TEST(CacheArchive, AMissingCacheFileReplaysNothing)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        const std::u16string path = folder.Path("missing");
        Kvar::Test::TraceArchive destination;
        // Two reports come from the one failed open: the system's error text, then the failed
        // check on the file. The destination receives no calls.
        EXPECT_FALSE(CacheArchive::Replay(path.c_str(), destination));
        capture.Expect({u"Failed to Open File: '" + Kvar::Test::ShownPath(path) + u"'\nNo such file or directory\n", u"file != 0"});
        EXPECT_TRUE(destination.GetTrace().empty());
    }
}
