/*
 * Checks the text side of File: UTF-16 text goes out as UTF-8 behind a byte order mark with CR LF
 * line ends, and comes back a line at a time. ReadLine tells through its LineResult how a line
 * ended; GetString turns this into a bool and a report, and keeps the caller's buffer when it has
 * no line to give. Many tests work with exact bytes on disk, so reader and writer are checked
 * apart; later ones compare round trips and the readers with each other. Written files are closed
 * before their bytes are looked at.
 */
#include "Engine/File/FileSystem.h"

#include "Support/ReportCapture.h"
#include "Support/SanitizerBuild.h"
#include "Support/TempFolder.h"
#include "Support/ShownPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Reports are compared as whole texts, so this must match the wording in the engine to the
        // last character; a change there needs the same change here.
        const std::u16string MISSING_LINE_BREAK_TEXT =
            u"\n\nThis is a mostly harmless error message usually caused by forgetting to hit enter at the end of an "
            u"archive file.\nIt is only here to verify that the buffer given to read the string is big enough to "
            u"hold the string read from the file.\nIf there is no \\n character then this particular bug can't be "
            u"properly detected.\n\nto fix - put a newline at the end of this file.\n";

        std::u16string MissingLineBreakReport(const std::u16string& fileName)
        {
            return u"Missing \\n in " + ShownPath(fileName) + MISSING_LINE_BREAK_TEXT;
        }

        std::u16string ErrorReport(const std::u16string& fileName)
        {
            return u"File GetString - Error Encountered. [ File = " + ShownPath(fileName) + u" ]\n";
        }

        std::string Utf8(const std::u16string& text)
        {
            return Narrow(text);
        }

        struct Line
        {
            std::u16string text;
            File::LineResult result;
        };

        // Collects lines until Nothing. The capacity counts UTF-16 units with the terminating
        // zero, so a line part holds at most capacity - 1 of them: 3 for a capacity of 4. Lines
        // without a line break are collected too, as NoLineBreak is just another result here.
        std::vector<Line> ReadAllLines(File* file, int capacity)
        {
            std::vector<Line> lines;
            std::vector<char16_t> buffer(size_t(capacity), u'#');
            for (;;)
            {
                int length = -1;
                const File::LineResult result = file->ReadLine(buffer.data(), capacity, length);
                if (result == File::LineResult::Nothing)
                {
                    return lines;
                }
                EXPECT_EQ(std::char_traits<char16_t>::length(buffer.data()), size_t(length));
                lines.push_back({std::u16string(buffer.data(), size_t(length)), result});
            }
        }

        class FileTextTest : public ::testing::Test
        {
        protected:
            // Text passes through %s, so a percent sign in it is not taken as a format. The result
            // of WriteText counts the UTF-16 units given, not bytes: the mark and the added CRs
            // are not in it. Closing comes before reading back, since text may still be buffered.
            std::string WriteWithFile(const std::u16string& text)
            {
                File* file = m_FileSystem.Open(m_Folder.Path("out.txt").c_str(), FileAccess::Write, FileTranslation::Text);
                EXPECT_NE(file, nullptr);
                if (file != nullptr)
                {
                    EXPECT_EQ(file->WriteText(u"%s", text.c_str()), int(text.size()));
                    m_FileSystem.Close(file);
                }
                return m_Folder.ReadBytes("out.txt");
            }

            // Puts the bytes on disk untouched and opens them for reading. The caller checks for
            // null and closes the file; a further call writes the same in.txt again.
            File* OpenBytes(const std::string& bytes, FileTranslation translation = FileTranslation::Text)
            {
                m_Folder.WriteBytes("in.txt", bytes);
                return m_FileSystem.Open(m_Folder.Path("in.txt").c_str(), FileAccess::Read, translation);
            }

            TempFolder m_Folder;
            FileSystem m_FileSystem;
        };
    }

    TEST_F(FileTextTest, WrittenTextStartsWithByteOrderMarkAndEndsLinesWithCrLf)
    {
        File* file = m_FileSystem.Open(m_Folder.Path("header.txt").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        // Four units are counted, though eight bytes reach the disk: three for the mark, TXT, and
        // two for the line end.
        EXPECT_EQ(file->WriteText(u"TXT\n"), 4);
        m_FileSystem.Close(file);
        EXPECT_EQ(m_Folder.ReadBytes("header.txt"), "\xEF\xBB\xBF" "TXT\r\n");
    }

    TEST_F(FileTextTest, WritesUtf8OfEveryPlane)
    {
        // e-acute, the euro sign and a character outside the basic plane (a surrogate pair).
        const std::u16string text = u"a\u00E9\u20AC\U0001F600\tq\"z\n";
        // The surrogate pair must come out as one sequence of four bytes, F0 9F 98 80, and not as
        // two sequences of three. Tab and quotes pass unchanged.
        EXPECT_EQ(WriteWithFile(text), "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\tq\"z\r\n");
    }

    TEST_F(FileTextTest, FormatsLikeTheStringLibraryAndWritesLongTexts)
    {
        File* file = m_FileSystem.Open(m_Folder.Path("f.txt").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        // 20 units: the tab, 13 letters, a space, four digits and the line feed. The second text,
        // 5000 + 3 units, shows that long formatted texts are not cut.
        EXPECT_EQ(file->WriteText(u"\t%s %d\n", u"MaxHullPoints", 1500), 20);
        const std::u16string longText(5000, u'x');
        EXPECT_EQ(file->WriteText(u"%s=%d\n", longText.c_str(), 7), 5003);
        m_FileSystem.Close(file);
        EXPECT_EQ(m_Folder.ReadBytes("f.txt"), "\xEF\xBB\xBF\tMaxHullPoints 1500\r\n" + std::string(5000, 'x') + "=7\r\n");
    }

    TEST_F(FileTextTest, AcceptsFilesWithOrWithoutMarkAndEitherLineEnd)
    {
        struct Case
        {
            const char* name;
            std::string bytes;
        };
        const Case cases[] = {
            {"mark and CR LF", "\xEF\xBB\xBF" "TXT\r\nkey 3\r\n"},
            {"no mark, CR LF", "TXT\r\nkey 3\r\n"},
            {"mark, bare LF", "\xEF\xBB\xBF" "TXT\nkey 3\n"},
            {"no mark, bare LF", "TXT\nkey 3\n"},
            {"mixed line ends", "TXT\r\nkey 3\n"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            File* file = OpenBytes(c.bytes);
            ASSERT_NE(file, nullptr);
            const std::vector<Line> lines = ReadAllLines(file, 1024);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].text, u"TXT\n");
            EXPECT_EQ(lines[1].text, u"key 3\n");
            EXPECT_EQ(lines[1].result, File::LineResult::Complete);
            m_FileSystem.Close(file);
            capture.ExpectNone();
        }
    }

    TEST_F(FileTextTest, KeepsLoneCarriageReturnsAndMarksThatAreNotAtTheStart)
    {
        File* file = OpenBytes("a\rb\r\n\xEF\xBB\xBFz\r\r\n");
        ASSERT_NE(file, nullptr);
        const std::vector<Line> lines = ReadAllLines(file, 1024);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, u"a\rb\n");
        // A CR goes only when a line feed follows directly, so of the two in z CR CR LF the first
        // stays. A mark inside the text is an ordinary character, U+FEFF.
        EXPECT_EQ(lines[1].text, u"\uFEFFz\r\n");
        m_FileSystem.Close(file);
    }

    TEST_F(FileTextTest, BinaryTranslationKeepsMarkAndCarriageReturns)
    {
        File* file = OpenBytes("\xEF\xBB\xBF" "a\r\n", FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        const std::vector<Line> lines = ReadAllLines(file, 1024);
        ASSERT_EQ(lines.size(), 1u);
        // Binary switches off the mark and line end handling, but the bytes are still decoded as
        // UTF-8: the mark becomes the single unit U+FEFF.
        EXPECT_EQ(lines[0].text, u"\uFEFFa\r\n");
        m_FileSystem.Close(file);
    }

    TEST_F(FileTextTest, CharacterOutsideTheBasicPlaneRoundTripsAsSurrogatePair)
    {
        const std::u16string text = u"name \"\U0001F680\U00010348\"\n";
        WriteWithFile(text);
        File* file = m_FileSystem.Open(m_Folder.Path("out.txt").c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        char16_t buffer[64];
        EXPECT_FALSE(file->GetString(buffer, 64));
        EXPECT_EQ(std::u16string(buffer), text);
        // U+1F680 less 0x10000 is 0xF680: its upper ten bits, 0x3D, make 0xD83D and its lower ten,
        // 0x280, make 0xDE80. Six units, the word name, a space and a quote, stand before it.
        EXPECT_EQ(buffer[6], 0xD83D);
        EXPECT_EQ(buffer[7], 0xDE80);
        m_FileSystem.Close(file);
    }

    TEST_F(FileTextTest, LoneSurrogateIsWrittenAsReplacementAndFailsTheWrite)
    {
        ReportCapture capture;
        File* file = m_FileSystem.Open(m_Folder.Path("s.txt").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        // Spelled as a number because a character escape may not name a surrogate. The lone half
        // becomes U+FFFD, EF BF BD on disk, and the rest is still written; -1 tells that the text
        // was changed, not that nothing was written.
        const char16_t loneLow[] = {u'a', 0xDC00, u'b', 0};
        EXPECT_EQ(file->WriteText(u"%s", loneLow), -1);
        capture.Expect({u"result >= 0"});
        EXPECT_TRUE(file->HasError());
        const char16_t highThenText[] = {0xD800, u'c', 0};
        EXPECT_EQ(file->WriteText(u"%s", highThenText), -1);
        capture.Expect({u"result >= 0"});
        // A pair split over two writes is still one character.
        const char16_t high[] = {0xD83D, 0};
        const char16_t low[] = {0xDE00, u'\n', 0};
        // The first half is held back and still counts as one unit written, so PutText gives no
        // error here; the next call joins it with its second half.
        EXPECT_EQ(file->PutText(high), 1);
        EXPECT_EQ(file->PutText(low), 2);
        // A first half still waiting when the file closes is replaced.
        EXPECT_EQ(file->PutText(high), 1);
        m_FileSystem.Close(file);
        capture.ExpectNone();
        EXPECT_EQ(m_Folder.ReadBytes("s.txt"),
                  "\xEF\xBB\xBF" "a\xEF\xBF\xBD" "b" "\xEF\xBF\xBD" "c" "\xF0\x9F\x98\x80\r\n" "\xEF\xBF\xBD");
    }

    TEST_F(FileTextTest, InvalidUtf8ReportsAndKeepsTheLineBuffer)
    {
        // 0x64 is the letter d, given as an escape since a plain d after \xFF would be read as a
        // further hex digit.
        const char* const badLines[] = {
            "b\xFF\x64\n",         // not a UTF-8 byte
            "\x80\n",               // a continuation byte alone
            "\xC0\xAF\n",           // an overlong form
            "\xED\xA0\x80\n",       // an encoded surrogate
            "ab\xE2\x82\n",         // a sequence cut short by the line end
        };
        for (const char* bad : badLines)
        {
            SCOPED_TRACE(bad);
            ReportCapture capture;
            File* file = OpenBytes(std::string("good\n") + bad + "next\n");
            ASSERT_NE(file, nullptr);
            FixedString<32> line;
            EXPECT_FALSE(file->GetString(line));
            EXPECT_EQ(std::u16string(line.Get()), u"good\n");
            // True means that no line was delivered, for a bad line as for the end of the file;
            // here the report tells them apart. The whole line is given up, even its good first
            // bytes, and the buffer keeps the text of the call before.
            EXPECT_TRUE(file->GetString(line));
            capture.Expect({ErrorReport(m_Folder.Path("in.txt"))});
            EXPECT_EQ(std::u16string(line.Get()), u"good\n");
            // The bad line is passed over; reading goes on after it.
            EXPECT_FALSE(file->GetString(line));
            EXPECT_EQ(std::u16string(line.Get()), u"next\n");
            EXPECT_TRUE(file->GetString(line));
            m_FileSystem.Close(file);
            capture.ExpectNone();
        }
    }

    TEST_F(FileTextTest, SequenceCutByTheEndOfFileIsAnError)
    {
        ReportCapture capture;
        File* file = OpenBytes("x\xE2\x82");
        ASSERT_NE(file, nullptr);
        char16_t buffer[16] = u"before";
        EXPECT_TRUE(file->GetString(buffer, 16));
        capture.Expect({ErrorReport(m_Folder.Path("in.txt"))});
        EXPECT_EQ(std::u16string(buffer), u"before");
        m_FileSystem.Close(file);
    }

    TEST_F(FileTextTest, OverLongLineIsServedInPartsWithOneReportPerCut)
    {
        ReportCapture capture;
        File* file = OpenBytes("abcde\r\nlast");
        ASSERT_NE(file, nullptr);
        char16_t buffer[4];
        // A capacity of 4 takes three units and the zero. abcde CR LF comes as abc and de plus
        // line feed, last as las and t. The three parts that do not end in a line feed are
        // reported, yet GetString still answers false for them.
        EXPECT_FALSE(file->GetString(buffer, 4));
        EXPECT_EQ(std::u16string(buffer), u"abc");
        capture.Expect({MissingLineBreakReport(m_Folder.Path("in.txt"))});
        EXPECT_FALSE(file->GetString(buffer, 4));
        EXPECT_EQ(std::u16string(buffer), u"de\n");
        capture.ExpectNone();
        // The last line has no line break: reported too.
        EXPECT_FALSE(file->GetString(buffer, 4));
        EXPECT_EQ(std::u16string(buffer), u"las");
        capture.Expect({MissingLineBreakReport(m_Folder.Path("in.txt"))});
        EXPECT_FALSE(file->GetString(buffer, 4));
        EXPECT_EQ(std::u16string(buffer), u"t");
        capture.Expect({MissingLineBreakReport(m_Folder.Path("in.txt"))});
        // Nothing more: true, no report, the buffer as it was.
        EXPECT_TRUE(file->GetString(buffer, 4));
        EXPECT_EQ(std::u16string(buffer), u"t");
        m_FileSystem.Close(file);
    }

    TEST_F(FileTextTest, SurrogatePairCutByTheCapacityContinuesOnTheNextLine)
    {
        File* file = OpenBytes("a\xF0\x9F\x98\x80" "b\n");
        ASSERT_NE(file, nullptr);
        // Capacity 3 leaves room for two units, so the pair is cut in the middle. Its second half
        // must be kept until the next call, and only the parts joined together are valid text.
        const std::vector<Line> lines = ReadAllLines(file, 3);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].text, (std::u16string{u'a', 0xD83D}));
        EXPECT_EQ(lines[0].result, File::LineResult::NoLineBreak);
        EXPECT_EQ(lines[1].text, (std::u16string{0xDE00, u'b'}));
        EXPECT_EQ(lines[1].result, File::LineResult::NoLineBreak);
        EXPECT_EQ(lines[2].text, u"\n");
        EXPECT_EQ(lines[2].result, File::LineResult::Complete);
        m_FileSystem.Close(file);
    }

    // Lines of every length and kind of character, across many buffer
    // refills, one line far longer than the buffer, CR LF pairs split between
    // two reads: reading gives back exactly the text that was written. The
    // file buffer holds 128 KB: the long line takes some 520 KB of UTF-8 and
    // the file 1.5 MB, under the sanitizers 170 KB and 700 KB.
    TEST_F(FileTextTest, LargeFileRoundTripsThroughWriteAndRead)
    {
        const size_t longLine = UNDER_SANITIZERS ? 100000 : 300000;
        const size_t fileUnits = UNDER_SANITIZERS ? 400000 : 900000;
        std::mt19937 random(20240607);
        const char16_t alphabet[] = {u'a', u'Z', u' ', u'\t', u'"', u'\r', 0x00E9, 0x20AC, 0xFFFD, 0x4E2D};
        std::vector<std::u16string> lines;
        std::u16string all;
        size_t total = 0;
        while (total < fileUnits)
        {
            // The 41st line is the long one. It is sure to come: 40 short lines have at most 399
            // units each, 15960 together, far below fileUnits.
            const size_t length = lines.size() == 40 ? longLine : random() % 200;
            std::u16string line;
            for (size_t i = 0; i < length; ++i)
            {
                if (random() % 50 == 0)
                {
                    // One step adds two units here, so a line can be twice as long as length says.
                    // The read further down allows for this with longLine * 2 + 100.
                    line += u"\U0001F600";
                }
                else
                {
                    line += alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))];
                }
            }
            // A line's own CR before its line feed would read as part of the line end.
            if (!line.empty() && line.back() == u'\r')
            {
                line.back() = u'x';
            }
            line += u'\n';
            total += line.size();
            all += line;
            lines.push_back(std::move(line));
        }

        File* file = m_FileSystem.Open(m_Folder.Path("big.txt").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        for (const std::u16string& line : lines)
        {
            ASSERT_EQ(file->PutText(line.c_str(), int(line.size())), int(line.size()));
        }
        m_FileSystem.Close(file);

        std::string expected = "\xEF\xBB\xBF";
        std::u16string withCrLf;
        // Rebuilds the expected file without help from File. CRs in the middle of a line are
        // content and stay; only a line feed gets one put in front.
        for (char16_t c : all)
        {
            if (c == u'\n')
            {
                withCrLf += u'\r';
            }
            withCrLf += c;
        }
        expected += Utf8(withCrLf);
        ASSERT_EQ(m_Folder.ReadBytes("big.txt"), expected);

        file = m_FileSystem.Open(m_Folder.Path("big.txt").c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        const std::vector<Line> read = ReadAllLines(file, int(longLine * 2 + 100));
        m_FileSystem.Close(file);
        ASSERT_EQ(read.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
        {
            ASSERT_EQ(read[i].text, lines[i]) << "line " << i;
            ASSERT_EQ(read[i].result, File::LineResult::Complete);
        }

        // The same file in small pieces gives the same text.
        file = m_FileSystem.Open(m_Folder.Path("big.txt").c_str(), FileAccess::Read, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        std::u16string joined;
        // Six units at a time cuts lines and surrogate pairs at changing places; the units must
        // still join up to the same text, with nothing lost or doubled at a cut.
        for (const Line& piece : ReadAllLines(file, 7))
        {
            joined += piece.text;
        }
        m_FileSystem.Close(file);
        EXPECT_EQ(joined, all);
    }

    TEST_F(FileTextTest, TextWriteOnBinaryFileIsReportedButStillWritten)
    {
        ReportCapture capture;
        File* file = m_FileSystem.Open(m_Folder.Path("b.bin").c_str(), FileAccess::Write, FileTranslation::Binary);
        ASSERT_NE(file, nullptr);
        // Two units go out as three bytes, C3 A9 and a bare line feed: no mark and no CR for a
        // binary file. The failed check is only reported, it does not stop the write.
        EXPECT_EQ(file->WriteText(u"%s\n", u"\u00E9"), 2);
        capture.Expect({u"translation == FileTranslation::Text"});
        m_FileSystem.Close(file);
        EXPECT_EQ(m_Folder.ReadBytes("b.bin"), "\xC3\xA9\n");
    }

    TEST_F(FileTextTest, ReadingAFileOpenedForWritingIsAnError)
    {
        ReportCapture capture;
        File* file = m_FileSystem.Open(m_Folder.Path("w.txt").c_str(), FileAccess::Write, FileTranslation::Text);
        ASSERT_NE(file, nullptr);
        char16_t buffer[8] = u"keep";
        EXPECT_TRUE(file->GetString(buffer, 8));
        capture.Expect({ErrorReport(m_Folder.Path("w.txt"))});
        EXPECT_EQ(std::u16string(buffer), u"keep");
        m_FileSystem.Close(file);
    }
}

namespace Kvar::Test
{
    // The UTF-8 line read takes plain ASCII lines in wide steps and everything
    // else through the decoding scan; both must give what the UTF-16 read
    // gives. Short lines of every length, either line end, non-ASCII and bad
    // bytes at any offset of a step, across several buffer refills and at
    // capacities that cut lines.
    TEST_F(FileTextTest, Utf8LinesAgreeWithTheDecodedLines)
    {
        std::mt19937 random(31337);
        std::string bytes = "\xEF\xBB\xBF";
        // 600000 bytes is more than four times the 128 KB file buffer, so reading has to refill it
        // several times.
        while (bytes.size() < 600000)
        {
            const size_t length = random() % 4 == 0 ? random() % 90 : random() % 40;
            for (size_t i = 0; i < length; ++i)
            {
                // One step in a hundred is special on average, a quarter of those the bad 0xFF.
                // The rest are characters from ! to z, which hold no line feed, so line ends come
                // only from the statement after this loop.
                const unsigned pick = random() % 400;
                // Now and then a byte that is not UTF-8: the whole line is an error.
                bytes += pick == 0   ? "\xC3\xA9"
                         : pick == 1 ? "\xE2\x82\xAC"
                         : pick == 2 ? "\r"
                         : pick == 3 ? "\xFF"
                                     : std::string(1, char('!' + random() % 90));
            }
            bytes += random() % 3 == 0 ? "\n" : "\r\n";
        }
        bytes += "no line feed at the end";
        m_Folder.WriteBytes("lines.txt", bytes);

        // 1024 holds the longest line, 89 characters and a line feed, in one piece; 33 and 9 cut
        // lines, and then the readers must cut at the same places.
        for (const int capacity : {1024, 33, 9})
        {
            File* narrow = m_FileSystem.Open(m_Folder.Path("lines.txt").c_str(), FileAccess::Read, FileTranslation::Text);
            File* wide = m_FileSystem.Open(m_Folder.Path("lines.txt").c_str(), FileAccess::Read, FileTranslation::Text);
            ASSERT_NE(narrow, nullptr);
            ASSERT_NE(wide, nullptr);
            // The capacity counts UTF-16 units for the UTF-8 read too, or the cuts would differ.
            // One unit needs at most three bytes in UTF-8, a pair only four for two units, so
            // three times the capacity and a zero is enough.
            std::vector<char> utf8(size_t(capacity) * 3 + 1, '#');
            std::vector<char16_t> utf16(size_t(capacity), u'#');
            int errors = 0;
            // A third reader takes each line where it stands in the buffer
            // when the file can hand it out, and reads it otherwise.
            File* inPlace = m_FileSystem.Open(m_Folder.Path("lines.txt").c_str(), FileAccess::Read, FileTranslation::Text);
            ASSERT_NE(inPlace, nullptr);
            int taken = 0;
            for (int line = 0;; ++line)
            {
                int bytesRead = -1;
                int units = -1;
                const File::LineResult narrowResult = narrow->ReadLineUtf8(utf8.data(), capacity, bytesRead);
                const File::LineResult wideResult = wide->ReadLine(utf16.data(), capacity, units);
                ASSERT_EQ(narrowResult, wideResult) << "capacity " << capacity << " line " << line;
                const char* text = nullptr;
                int bytesInPlace = -1;
                std::vector<char> copy(size_t(capacity) * 3 + 1, '#');
                // A line that TakeBufferedLine hands out stands for Complete. If it took a cut, a
                // bad or no line, the comparison of results below would fail; when it declines,
                // the line must still be unread, as ReadLineUtf8 then fetches it.
                File::LineResult inPlaceResult = File::LineResult::Complete;
                if (inPlace->TakeBufferedLine(capacity, text, bytesInPlace))
                {
                    ++taken;
                    // Eight bytes past the line can be read (the sanitizers check it).
                    char after[8];
                    std::memcpy(after, text + bytesInPlace, sizeof(after));
                }
                else
                {
                    inPlaceResult = inPlace->ReadLineUtf8(copy.data(), capacity, bytesInPlace);
                    text = copy.data();
                }
                ASSERT_EQ(wideResult, inPlaceResult) << "capacity " << capacity << " line " << line;
                if (wideResult == File::LineResult::Nothing)
                {
                    break;
                }
                if (wideResult == File::LineResult::Error)
                {
                    ++errors;
                    continue;
                }
                const std::string expected = Utf8(std::u16string(utf16.data(), size_t(units)));
                ASSERT_EQ(std::string(utf8.data(), size_t(bytesRead)), expected)
                    << "capacity " << capacity << " line " << line;
                ASSERT_EQ(utf8[size_t(bytesRead)], 0);
                ASSERT_EQ(std::string(text, size_t(bytesInPlace)), expected) << "capacity " << capacity << " line " << line;
            }
            // Agreement proves little if bad lines or lines taken from the buffer hardly came up,
            // so both counts need a lower bound.
            EXPECT_GT(errors, 100);
            EXPECT_GT(taken, 1000);
            m_FileSystem.Close(narrow);
            m_FileSystem.Close(wide);
            m_FileSystem.Close(inPlace);
        }
    }
}

namespace Kvar::Test
{
    TEST_F(FileTextTest, ASmallFileIsReadWholeWhateverItsSizeAtOpening)
    {
        // A file's read buffer is sized to the file when it is opened: tiny
        // files, and a file that grows afterwards (its new lines longer than
        // the whole file was), still read whole.
        ReportCapture capture;
        for (const std::string bytes : {"a", "a\n", "\xEF\xBB\xBF", "\xEF\xBB\xBF" "b", "ab\r\ncd"})
        {
            File* file = OpenBytes(bytes);
            ASSERT_NE(file, nullptr);
            std::string back;
            for (const Line& line : ReadAllLines(file, 64))
            {
                back += Utf8(line.text) + "|";
            }
            m_FileSystem.Close(file);
            // The bars show where lines end. A mark alone is no line at all, and a last line
            // without a line feed is one but causes no report, because ReadLine gives that as a
            // result.
            const std::string expected = bytes == "a"                      ? "a|"
                                         : bytes == "a\n"                   ? "a\n|"
                                         : bytes == "\xEF\xBB\xBF"            ? ""
                                         : bytes == "\xEF\xBB\xBF" "b"        ? "b|"
                                                                              : "ab\n|cd|";
            EXPECT_EQ(back, expected) << bytes;
        }
        capture.ExpectNone();

        File* file = OpenBytes("x\n");
        ASSERT_NE(file, nullptr);
        const std::string longLine(5000, 'y');
        // The file grows from 2 to 5005 bytes after it was opened. It still begins with x and a
        // line feed, so bytes already buffered would stay right, and the second line of 5001 units
        // must get through a buffer sized for the small file.
        m_Folder.WriteBytes("in.txt", "x\n" + longLine + "\nz\n");
        const std::vector<Line> lines = ReadAllLines(file, 8000);
        m_FileSystem.Close(file);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(Utf8(lines[1].text) == longLine + "\n") << lines[1].text.size() << " units";
        EXPECT_EQ(Utf8(lines[2].text), "z\n");
        capture.ExpectNone();
    }
}
