/*
 * Pins the binary file form down to its bytes: values are written and the finished file compared
 * with bytes spelled out by hand, or files made by hand are read and the values, reports, checksum
 * and failure flag compared. The form stores no keys, so a reader has to ask for values in the
 * order and with the types they were written. Damaged files show two things apart: whether the
 * read counts as failed, and whether the archive still stands at the start of the next value.
 * Offsets in the expected reports count from the start of the file, so the first value is at 4,
 * after the header.
 */
#include "Engine/Archive/BinaryFileArchive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Platform/TextConversion.h"

#include "ArchiveTestFiles.h"
#include "EverythingRecord.h"
#include "Support/ArchiveReports.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>

namespace Kvar::BinaryFileArchiveTests
{
    namespace
    {
        // Put before the bytes of the files made here. It takes four bytes, which is why a first
        // value is reported at offset 4 and one after an int at 8.
        const std::string HEADER("BIN\n", 4);

        // Takes ints so that values above 0x7F can be listed without a narrowing error; the cast
        // then keeps the low eight bits. Zero bytes stay in the string, as push_back counts them
        // like others.
        std::string Bytes(std::initializer_list<int> bytes)
        {
            std::string result;
            for (int b : bytes)
            {
                result.push_back(char(b));
            }
            return result;
        }

        // Copies the value as it lies in memory, so the result has the machine's byte order. The
        // rows below that spell ints out, such as 1 as 01 00 00 00, expect the lowest byte first.
        std::string Int32(int32_t value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // The two numbers count whole items, not bytes. A float of which two bytes remain is 1
        // asked and 0 read; three string units of which two remain are 3 asked and 2 read.
        std::u16string ShortRead(const std::u16string& path, int asked, int read)
        {
            return u"Failed to Read File '" + Kvar::Test::ShownPath(path) + u"'. desired read bytes = " +
                   Platform::ToUtf16(std::to_string(asked).c_str()) + u", actual read bytes = " +
                   Platform::ToUtf16(std::to_string(read).c_str()) + u".";
        }
    }

    TEST(BinaryFileArchive, GoldenValueBytes)
    {
        struct Row
        {
            const char* name;
            std::function<void(Archive&)> write;
            std::string expected;
        };
        // Widths follow the type: one byte for a bool, four for an int, a float or bits, eight for
        // a double. A string is a four-byte count of UTF-16 units, then two bytes a unit with no
        // terminator, so the single unit 0x00E9 gives count 1 and E9 00. The -0.0f in the vector
        // ends in 0x80, which shows that the sign of zero is kept.
        const Row rows[] = {
            {"int 1", [](Archive& a) { a.WriteInt(u"k", 1); }, Bytes({0x01, 0x00, 0x00, 0x00})},
            {"int -2", [](Archive& a) { a.WriteInt(u"k", -2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
            {"unsigned max", [](Archive& a) { a.WriteUnsignedInt(u"k", 4294967295u); }, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
            {"bits ignore their count", [](Archive& a) { a.WriteBits(u"k", 5u, 3); }, Bytes({0x05, 0x00, 0x00, 0x00})},
            {"float 1.0", [](Archive& a) { a.WriteFloat(u"k", 1.0f); }, Bytes({0x00, 0x00, 0x80, 0x3F})},
            {"double 1.0", [](Archive& a) { a.WriteDouble(u"k", 1.0); },
             Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F})},
            {"true", [](Archive& a) { a.WriteBool(u"k", true); }, Bytes({0x01})},
            {"false", [](Archive& a) { a.WriteBool(u"k", false); }, Bytes({0x00})},
            {"string ab", [](Archive& a) { a.WriteString(u"k", u"ab"); },
             Bytes({0x02, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00})},
            {"empty string", [](Archive& a) { a.WriteString(u"k", u""); }, Bytes({0x00, 0x00, 0x00, 0x00})},
            {"string beyond ASCII", [](Archive& a) { a.WriteString(u"k", u"\u00E9"); },
             Bytes({0x01, 0x00, 0x00, 0x00, 0xE9, 0x00})},
            {"vector: x, y, z", [](Archive& a) { a.WriteVector3(u"k", Vector3(1.0f, 2.0f, -0.0f)); },
             Bytes({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80})},
            {"colour: red, green, blue, alpha", [](Archive& a) { a.WriteColor(u"k", Color(1.0f, 0.0f, 0.0f, 2.0f)); },
             Bytes({0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x40})},
            {"rectangle: the four edges", [](Archive& a) { a.WriteIntRect(u"k", Rectangle(10, 20, 110, 70)); },
             Int32(10) + Int32(20) + Int32(110) + Int32(70)},
            {"point", [](Archive& a) { a.WriteIntPoint(u"k", Point(-5, 7)); }, Int32(-5) + Int32(7)},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Write(ArchiveForm::Binary);
            ASSERT_NE(nullptr, archive);
            row.write(*archive);
            // Finish closes the archive before it reads the file back, so the comparison sees the
            // whole file. The expected bytes leave no room for a key or a trailer.
            EXPECT_EQ(HEADER + row.expected, files.Finish(archive)) << row.name;
        }
    }

    TEST(BinaryFileArchive, RunningCheckSumOfIntSevenAndTrueIsEight)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(HEADER + Int32(7) + Bytes({1}));
        ASSERT_NE(nullptr, archive);
        int i = 0;
        bool b = false;
        archive->ReadInt(u"i", i);
        archive->ReadBool(u"b", b);
        // The int adds its value and true adds one: 7 + 1 = 8. The header adds nothing. The sum
        // has to be asked for before Close, which takes the archive away.
        EXPECT_EQ(8u, archive->GetCheckSum());
        files.Close(archive);
    }

    TEST(FileArchives, TheFormsChecksumsDifferOnlyByStringsAndColours)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Everything fromText;
        const uint32_t textSum = Kvar::Test::ReadArchiveFile(Kvar::Test::EVERYTHING_TEXT, fromText, u"Everything", false);
        // Written from the record just read out of the text, so both files hold the same values
        // and a difference between the sums can come from the form alone.
        const std::string binary = Kvar::Test::WriteArchiveFile(fromText, u"Everything", ArchiveForm::Binary, false);
        Kvar::Test::Everything fromBinary;
        const uint32_t binarySum = Kvar::Test::ReadArchiveFile(binary, fromBinary, u"Everything", false);
        // Each string gets its own variable starting at zero, so neither sum can carry over into
        // the other.
        uint32_t name = 0;
        uint32_t inner = 0;
        const Color& c = fromText.m_Color;
        const uint32_t colour = CalculateCheckSum(c.r) + CalculateCheckSum(c.g) + CalculateCheckSum(c.b) +
                                CalculateCheckSum(c.a);
        // The text sum leaves out the two strings and the four colour channels, the binary sum has
        // them. Adding them to the text sum must give the binary one; the unsigned additions wrap,
        // so their order does not matter.
        EXPECT_EQ(textSum + CalculateStringCheckSum(name, u"Hello W\u00F6rld") +
                      CalculateStringCheckSum(inner, u"inner") + colour,
                  binarySum);
    }

    // Once, naming the key and where its value starts: every value after the
    // first that the file ends before would only say the same.
    TEST(BinaryFileArchive, ATruncatedFileIsReportedOnceWithWhere)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        // The int takes offsets 4 to 7, and the two bytes left at 8 and 9 are half of the float
        // that is asked for next.
        FileArchive* archive = files.Read(HEADER + Int32(1) + Bytes({0xAA, 0xBB}));
        ASSERT_NE(nullptr, archive);
        int first = 0;
        // A pattern with four different bytes, so that the check below can tell which of them the
        // short read replaced. In memory it is 44 33 22 11; AA BB over the first two gives AA BB
        // 22 11, which is 0x1122BBAA.
        float cut = std::bit_cast<float>(0x11223344u);
        int missing = 77;
        bool flag = true;
        archive->ReadInt(u"first", first);
        capture.ExpectNone();
        EXPECT_FALSE(archive->HasReadFailed());
        archive->ReadFloat(u"cut", cut);
        archive->ReadInt(u"missing", missing);
        archive->ReadBool(u"flag", flag);
        // Three reads fail but one report comes, for the first of them. Offset 8 is where the
        // float starts, not where the bytes ran out.
        capture.Expect({Kvar::Test::BinaryReadFailure(ShortRead(files.Path(), 1, 0), files.Path(), u"cut", 8)});
        EXPECT_EQ(1, first);
        // The bytes the file still held replace the value's first bytes.
        EXPECT_EQ(0x1122BBAAu, std::bit_cast<uint32_t>(cut));
        // Values asked for after the file has ended keep what they held, unlike the cut float,
        // which is partly overwritten.
        EXPECT_EQ(77, missing);
        EXPECT_TRUE(flag);
        EXPECT_TRUE(archive->HasReadFailed());
        files.Close(archive);
    }

    TEST(BinaryFileArchive, HostileStringCountsStayInsideTheBufferAndTheFile)
    {
        struct Row
        {
            const char* name;
            std::string body; // after the header: the string, then (mostly) an int 5
            std::u16string expected;
            // Separate from failed: a string can fail the file and still be passed over in full,
            // so that the int after it reads properly.
            bool followingIntReads;
            bool failed;
            // "%s" stands for the short-read report below; the last report of
            // a row that failed says where (the string, at offset 4).
            std::vector<std::u16string> reports;
        };
        const std::string ab = Bytes({0x61, 0x00, 0x62, 0x00});
        // The buffer takes 4 units, 3 characters and the terminator. With a count of 4 the units
        // are a, b, a, b: three are kept and the fourth is skipped, or the next int would start
        // two bytes early. The count of 0x7FFFFFFF is both too long for the buffer and beyond the
        // file, yet gives one report. With a zero unit all three units are consumed, but the text
        // ends at the zero.
        const Row rows[] = {
            {"fits", Int32(2) + ab + Int32(5), u"ab", true, false, {}},
            {"negative count reads as empty", Int32(-1) + Int32(5), u"", true, true,
             {u"Binary FileArchive string with a negative length."}},
            {"count at capacity is cut, the rest passed over", Int32(4) + ab + ab + Int32(5), u"aba", true, true,
             {u"Binary FileArchive string longer than its 3 characters."}},
            {"count far beyond the file, said once", Int32(0x7FFFFFFF) + ab, u"ab", false, true,
             {u"Binary FileArchive string longer than its 3 characters."}},
            {"units cut short", Int32(3) + ab, u"ab", false, true, {u"%s 3 2"}},
            {"no count", Bytes({0x01}), u"", false, true, {u"%s 1 0"}},
            {"a zero unit", Int32(3) + Bytes({0x61, 0x00, 0x00, 0x00, 0x62, 0x00}) + Int32(5), u"a", true, true,
             {u"Binary FileArchive string holds a NUL character."}},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(HEADER + row.body);
            ASSERT_NE(nullptr, archive);
            // Starts with a text of its own, so the rows that expect an empty string prove that
            // the buffer was cleared and not just left alone.
            FixedString<4> text(u"old");
            archive->ReadString(u"s", text.GetData(), 4);
            EXPECT_EQ(row.expected, std::u16string(text.Get())) << row.name;
            std::vector<std::u16string> expected;
            for (const std::u16string& report : row.reports)
            {
                // The short-read text holds the path, which is known once the row's file exists,
                // so the table carries just the numbers. From "%s 3 2" the part after the first
                // three characters is parsed into asked 3 and read 2.
                if (report.rfind(u"%s ", 0) == 0)
                {
                    const std::string numbers = Platform::ToUtf8(report.c_str() + 3);
                    int asked = 0;
                    int read = 0;
                    std::sscanf(numbers.c_str(), "%d %d", &asked, &read);
                    expected.push_back(ShortRead(files.Path(), asked, read));
                }
                else
                {
                    expected.push_back(report);
                }
            }
            if (row.failed)
            {
                // Needs at least one report in each row marked failed, as back() on an empty
                // vector is undefined.
                expected.back() = Kvar::Test::BinaryReadFailure(expected.back(), files.Path(), u"s", 4);
            }
            // Compared before the next int is read, so the reports are those of the string alone.
            EXPECT_EQ(expected, capture.TakeTexts()) << row.name;
            if (row.followingIntReads)
            {
                int after = 0;
                archive->ReadInt(u"after", after);
                EXPECT_EQ(5, after) << row.name;
            }
            EXPECT_EQ(row.failed, archive->HasReadFailed()) << row.name;
            files.Close(archive);
        }
    }

    TEST(BinaryFileArchive, ABoolIsAnyNonZeroByte)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(HEADER + Bytes({0x02, 0x00, 0xFF}));
        ASSERT_NE(nullptr, archive);
        // Each starts as the opposite of what its byte should give, so a read that left the value
        // alone would be noticed.
        bool values[3] = {false, true, false};
        for (bool& value : values)
        {
            archive->ReadBool(u"b", value);
        }
        EXPECT_TRUE(values[0]);
        EXPECT_FALSE(values[1]);
        EXPECT_TRUE(values[2]);
        // A true adds one whatever its byte was: 2, 0 and 0xFF add 1 + 0 + 1 = 2.
        EXPECT_EQ(2u, archive->GetCheckSum());
        files.Close(archive);
    }

    TEST(BinaryFileArchive, BitsReadAWholeUnsignedInt)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        // 0x12345 needs 17 bits but is read with a count of 5. Getting it back whole, and 9 after
        // it, shows that the count neither masks the value nor changes the four bytes taken.
        FileArchive* archive = files.Read(HEADER + Int32(0x12345) + Int32(9));
        ASSERT_NE(nullptr, archive);
        unsigned int bits = 0;
        int next = 0;
        archive->ReadBits(u"bits", bits, 5);
        archive->ReadInt(u"next", next);
        EXPECT_EQ(0x12345u, bits);
        EXPECT_EQ(9, next);
        files.Close(archive);
    }
}

namespace Kvar::BinaryFileArchiveTests
{
    // Bytes after the last value were written by something the reader does
    // not know: carried over without them, the file would lose them.
    TEST(BinaryFileArchive, FinishingFailsOnBytesNotRead)
    {
        for (size_t extra : {size_t(0), size_t(2)})
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            // The length 8 is given because the literal holds zero bytes, at which a plain
            // conversion to a string would end.
            FileArchive* archive = files.Read(std::string("BIN\n\x01\x00\x00\x00", 8) + std::string(extra, 'z'));
            ASSERT_NE(nullptr, archive);
            int value = 0;
            archive->ReadInt(u"value", value);
            // Asked after the last value and before closing: what counts as left over is whatever
            // lies behind the current position.
            EXPECT_EQ(extra == 0, archive->FinishRead());
            files.Close(archive);
            if (extra != 0)
            {
                // The key is empty because the bytes belong to no value. They start at 8, after
                // four bytes of header and four of int.
                capture.Expect({Kvar::Test::BinaryReadFailure(
                    u"Binary FileArchive holds 2 bytes after the last value, never read.", files.Path(), u"", 8)});
            }
        }
    }
}
