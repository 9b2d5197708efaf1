/*
 * Checks the text form of the archive by writing values to files and comparing the bytes, and by
 * reading hand-made files back key by key. A read test puts a header and some lines into a file,
 * asks for keys in order, then looks at the values, the failure flag and the captured reports. The
 * reader stays on a line until a key matches it, so one missing key leaves the following lines
 * readable. A bad value is reported during the read but a missing key only at the close, so checks
 * for missing keys follow files.Close. FinishRead, called before the close, judges whether keys
 * and lines matched over the whole file.
 */
#include "Engine/Archive/ArchiveFixedField.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/NumberText.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Render/Color.h"

#include "ArchiveTestFiles.h"
#include "EverythingRecord.h"
#include "Support/ShownPath.h"
#include "Support/ArchiveReports.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kvar::TextFileArchiveTests
{
    namespace
    {
        const std::string HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Builds the whole expected report, since captured texts are compared in full. Callers
        // pass the line with its "\n" already on it, and one more is added here, so a report on a
        // complete line ends in two line breaks.
        std::u16string MissingLabel(const std::u16string& path, const char16_t* label, int lineNumber,
                                    const std::u16string& line)
        {
            return u"Text FileArchive missing Label.\n\nFile: " + Kvar::Test::ShownPath(path) + u"\nLabel: " + label + u"\nLine Number:" +
                   Platform::ToUtf16(std::to_string(lineNumber).c_str()) + u"\nLine Contents:" + line + u"\n";
        }
    }

    // Compares the bytes of the whole file with a stored text, so a change in key order, number
    // format, indentation or line ends makes it fail, even where the reader would still accept the
    // result.
    TEST(TextFileArchive, WritesTheGoldenFile)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Everything sample = Kvar::Test::Everything::Sample();
        EXPECT_EQ(std::string(Kvar::Test::EVERYTHING_TEXT),
                  Kvar::Test::WriteArchiveFile(sample, u"Everything", ArchiveForm::Text, false));
    }

    // Sends the golden text through a record, the binary form, a second record and back to text.
    // Equal text at the end means that neither form dropped or altered anything the text can
    // express.
    TEST(TextFileArchive, GoldenTextThroughBinaryGivesTheGoldenTextAgain)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Everything fromText;
        Kvar::Test::ReadArchiveFile(Kvar::Test::EVERYTHING_TEXT, fromText, u"Everything", false);
        const std::string binary = Kvar::Test::WriteArchiveFile(fromText, u"Everything", ArchiveForm::Binary, false);
        // A separate record receives the binary data, so a value that the binary form failed to
        // carry cannot be covered up by what the first record already holds.
        Kvar::Test::Everything fromBinary;
        Kvar::Test::ReadArchiveFile(binary, fromBinary, u"Everything", false);
        EXPECT_EQ(std::string(Kvar::Test::EVERYTHING_TEXT),
                  Kvar::Test::WriteArchiveFile(fromBinary, u"Everything", ArchiveForm::Text, false));

        // What the text gives back: the rectangle from position and size, the
        // unsigned from -1, the colour from its packed value.
        EXPECT_EQ(110, fromBinary.m_Area.right);
        EXPECT_EQ(70, fromBinary.m_Area.bottom);
        EXPECT_EQ(4294967295u, fromBinary.m_Mask);
        // This is an exact comparison, not a near one: the decimal text has to parse to the very
        // float that the literal 0.1f gives.
        EXPECT_EQ(0.1f, fromBinary.m_Scale);
        EXPECT_TRUE(fromBinary.m_Name == u"Hello W\u00F6rld");
        EXPECT_EQ(Color::FromPacked(0x99ff3366u), fromBinary.m_Color);
    }

    TEST(FileArchives, EveryKindRoundTripsInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Everything sample = Kvar::Test::Everything::Sample();
        Kvar::Test::ExpectArchiveRoundTrip(sample, u"Everything");
        Kvar::Test::ExpectArchiveRoundTrip(sample, u"Everything", true);
    }

    // The reader compares "missing" with the line "count 3", finds no match and stays on that
    // line, so "count" and then "size" still find theirs.
    TEST(TextFileArchive, AMissingKeyCostsOnlyItself)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(HEADER + "count 3\r\nsize 4\r\n");
        ASSERT_NE(nullptr, archive);
        int missing = 9;
        int count = 0;
        int size = 0;
        archive->ReadInt(u"missing", missing);
        archive->ReadInt(u"count", count);
        archive->ReadInt(u"size", size);
        // On a missing key the caller's variable is left as it was, so a default set before the
        // read survives.
        EXPECT_EQ(9, missing);
        EXPECT_EQ(3, count);
        EXPECT_EQ(4, size);
        // A missing key is not a failed read, and adds nothing to the checksum.
        EXPECT_FALSE(archive->HasReadFailed());
        // An integer adds its own value to the checksum: 3 + 4 = 7. The 9 left in the unread
        // variable does not count.
        EXPECT_EQ(7u, archive->GetCheckSum());
        // Said, with the line the next key read, as the file closes: only
        // then is it known that the reading did not lose step with the file.
        capture.ExpectNone();
        files.Close(archive);
        // The report shows the line the reader stood on when the key missed, here the first one
        // after the header, not a place where the key ought to have been.
        capture.Expect({MissingLabel(files.Path(), u"missing", 2, u"count 3\n")});
    }

    // "coun" is a prefix of "count", so comparing only the label's characters would take the line
    // and lose it for the real key. The reader also has to find the end of the key where the label
    // ends.
    TEST(TextFileArchive, ALabelMatchesOnlyAWholeKey)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(HEADER + "count 3\r\n");
        ASSERT_NE(nullptr, archive);
        int value = -1;
        archive->ReadInt(u"coun", value);
        EXPECT_EQ(-1, value);
        archive->ReadInt(u"count", value);
        EXPECT_EQ(3, value);
        files.Close(archive);
        capture.Expect({MissingLabel(files.Path(), u"coun", 2, u"count 3\n")});
    }

    // Labels are asked for as UTF-16 while the file holds UTF-8, so the rows include letters of
    // two bytes and a character of four bytes, which is a surrogate pair in the label.
    TEST(TextFileArchive, LabelsMatchWholeKeysOfAnyCharacters)
    {
        struct Row
        {
            std::string lines;
            std::u16string label;
            // The value -1 can stand for a missing label because ReadInt leaves its argument alone
            // then, and the variable below starts at -1.
            int expected; // -1: the label is missing (reported)
        };
        // The literals with C3 9F are split before the "e" because a \x escape takes in every hex
        // digit that follows and would swallow the letter. In the row "count" nothing at all
        // follows the key, not even a line break, and that counts as a missing label, not as a
        // value that failed to parse.
        const Row rows[] = {
            {"count 3\r\n", u"count", 3},
            {"\t\tcount 3\n", u"count", 3},
            {"count 3\r\n", u"counts", -1},
            {"count\t3\r\n", u"count", 3},
            {"gr\xC3\xB6\xC3\x9F" "e 3\r\n", u"gr\u00F6\u00DFe", 3},
            {"gr\xC3\xB6\xC3\x9F" "e 3\r\n", u"gr\u00F6", -1},
            {"k\xF0\x9F\x98\x80 3\r\n", u"k\U0001F600", 3},
            {"two words 3\r\n", u"two words", 3},
            {"tab\tkey 3\r\n", u"tab\tkey", 3},
            // The last line without its line break.
            {"count 3", u"count", 3},
            {"count", u"count", -1},
            // A label never matches across the end of its line.
            {"k\n5 6\n", u"k\n5", -1},
            {"k\r\n5 6\r\n", u"k\n5", -1},
            {"", u"count", -1},
        };
        for (const Row& row : rows)
        {
            // Capture and files are made anew for each row, so the reports counted below belong to
            // this row alone.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(HEADER + row.lines);
            ASSERT_NE(nullptr, archive);
            int value = -1;
            archive->ReadInt(row.label.c_str(), value);
            EXPECT_EQ(row.expected, value) << row.lines;
            EXPECT_FALSE(archive->HasReadFailed()) << row.lines;
            // A missing label is said at the latest when the file is closed.
            files.Close(archive);
            // A last line without its break is reported by the file as well.
            size_t missingLabels = 0;
            // Takes all reports and allows two kinds, because rows without a final line break add
            // a report of their own. Expecting an exact list would need a separate case for those
            // rows.
            for (const std::u16string& report : capture.TakeTexts())
            {
                // A result of 0 from find means that the text begins with this headline; finding
                // it further inside does not count.
                missingLabels += report.find(u"Text FileArchive missing Label.") == 0 ? 1 : 0;
                EXPECT_TRUE(report.find(u"Text FileArchive missing Label.") == 0 || report.find(u"Missing \\n") == 0)
                    << row.lines;
            }
            EXPECT_EQ(row.expected == -1 ? 1u : 0u, missingLabels) << row.lines;
        }
    }

    // When the lines run out the reader stays on the last one, so a key that matches it can be
    // read again. A key that does not match it is treated as missing.
    TEST(TextFileArchive, PastTheEndTheLastLineIsServedAgain)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(HEADER + "a 1\r\nb 2\r\n");
        ASSERT_NE(nullptr, archive);
        int a = 0;
        int b = 0;
        int again = 0;
        int c = 5;
        archive->ReadInt(u"a", a);
        archive->ReadInt(u"b", b);
        archive->ReadInt(u"b", again);
        archive->ReadInt(u"c", c);
        EXPECT_EQ(1, a);
        EXPECT_EQ(2, b);
        // The second read of "b" gets 2 from the same line "b 2", with no third line in the file.
        EXPECT_EQ(2, again);
        EXPECT_EQ(5, c);
        // One key missing at the end is one missing key.
        EXPECT_TRUE(archive->FinishRead());
        files.Close(archive);
        capture.Expect({MissingLabel(files.Path(), u"c", 3, u"b 2\n")});

        // To a loader that reads a file whole, a second one means the file
        // was cut: it ends before its keys do. Said once.
        archive = files.Read(HEADER + "a 1\r\nb 2\r\n");
        ASSERT_NE(nullptr, archive);
        archive->ReadInt(u"a", a);
        archive->ReadInt(u"b", b);
        archive->ReadInt(u"c", c);
        // This second key missing at the end changes the verdict: with "c" alone the file was
        // whole with one key absent, with "d" as well it counts as cut short. The third one, "e",
        // adds no further report.
        archive->ReadInt(u"d", c);
        archive->ReadInt(u"e", c);
        // Missing keys by themselves do not set the failure flag, however many there are. The cut
        // is only judged in FinishRead, so a loader that never calls it would not learn of it
        // here.
        EXPECT_FALSE(archive->HasReadFailed());
        EXPECT_FALSE(archive->FinishRead());
        files.Close(archive);
        // The report names "c", the first key that found no line, together with the last line of
        // the file, number 3. It takes the place of the missing-label report.
        capture.Expect({Kvar::Test::TextReadFailure(u"Text FileArchive file ends before this label.", files.Path(),
                                                    u"c", 3, u"b 2\n")});
    }

    // A key whose line ends before a value fails the read. In "k\r\n345\r\n" the 345 belongs to
    // the next line and must not be taken as the value of "k".
    TEST(TextFileArchive, ValuesEndAtTheirLineWhateverFollows)
    {
        // Lines are read where they stand in the file's buffer: a value must
        // not run on into the next line, whichever line end the file uses.
        struct Row
        {
            std::string lines;
            int expected;
            // Tells a failed read from a missing label: both leave -1 in the variable, but here
            // the label matches and the flag must be set.
            bool failed;
        };
        const Row rows[] = {
            {"k 12\r\n345\r\n", 12, false},
            {"k 12\n345\n", 12, false},
            {"k\r\n345\r\n", -1, true},
            {"k\n345\n", -1, true},
            {"k \n7\n", -1, true},
            {"k 1234567\n89\n", 1234567, false},
            {"k 12345678\n9\n", 12345678, false},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(HEADER + row.lines);
            ASSERT_NE(nullptr, archive);
            int value = -1;
            float real = -1.0f;
            archive->ReadInt(u"k", value);
            EXPECT_EQ(row.expected, value) << row.lines;
            EXPECT_EQ(row.failed, archive->HasReadFailed()) << row.lines;
            // Cuts the body at its first CR or LF and adds a plain "\n", because a report shows
            // the line with that ending whichever one the file uses: "k\r\n345\r\n" is reported as
            // "k\n".
            const std::u16string firstLine =
                Platform::ToUtf16(row.lines.substr(0, row.lines.find_first_of("\r\n")).c_str()) + u"\n";
            const std::u16string failure = Kvar::Test::TextReadFailure(u"Text FileArchive could not read the value.",
                                                                       files.Path(), u"k", 2, firstLine);
            // The failure is expected before the close: a value that does not parse is reported at
            // once, unlike a missing label, which waits.
            if (row.failed)
            {
                capture.Expect({failure});
            }
            files.Close(archive);

            // The same for a float.
            archive = files.Read(HEADER + row.lines);
            ASSERT_NE(nullptr, archive);
            archive->ReadFloat(u"k", real);
            // The expected integers are below 2^24 = 16777216, so a float holds them exactly and
            // equality is a fair test. On a failed read the float keeps its -1, as the int does.
            EXPECT_EQ(float(row.expected), real) << row.lines;
            if (row.failed)
            {
                capture.Expect({failure});
            }
            files.Close(archive);
        }
    }

    // Serving the last line again has to work even when the line came from a later fill of the
    // buffer. The expected values cover all 40000 lines and then the repeat.
    TEST(TextFileArchive, TheLastLineIsServedAgainAfterTheFileRefilledItsBuffer)
    {
        // Far more lines than one buffer of the file holds, the last one
        // read from a later fill than most.
        Kvar::Test::ReportCapture capture;
        std::string text = HEADER;
        const int count = 40000;
        for (int i = 0; i < count; ++i)
        {
            // Line ends alternate between CRLF and LF, so both forms meet the refills. The tab
            // before the key has to be skipped when the label is matched.
            text += "\tvalue " + std::to_string(i) + (i % 2 == 0 ? "\r\n" : "\n");
        }
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(text);
        ASSERT_NE(nullptr, archive);
        uint32_t sum = 0;
        for (int i = 0; i < count; ++i)
        {
            int value = -1;
            archive->ReadInt(u"value", value);
            // An assertion that stops the test, because one lost line would put all later values
            // out of step and give thousands of failures.
            ASSERT_EQ(i, value);
            sum += uint32_t(i);
        }
        int again = -1;
        // The last line, "value 39999", is still there to be read once more after the loop.
        archive->ReadInt(u"value", again);
        EXPECT_EQ(count - 1, again);
        int missing = 5;
        archive->ReadInt(u"missing", missing);
        EXPECT_EQ(5, missing);
        EXPECT_FALSE(archive->HasReadFailed());
        // The repeated line counts again in the checksum. The values 0 to 39999 add up to
        // 799980000, and the second 39999 makes it 800019999, which still fits 32 bits.
        EXPECT_EQ(sum + uint32_t(count - 1), archive->GetCheckSum());
        files.Close(archive);
        // The header is line 1.
        capture.Expect({MissingLabel(files.Path(), u"missing", count + 1, u"\tvalue 39999\n")});
    }

    // In this mode a float's line carries its bit pattern beside the rounded text. The cases are
    // values that decimals would lose: NaN payloads, the sign of a zero and the subnormals.
    TEST(TextFileArchive, ExactModeKeepsEveryFloatBitForBit)
    {
        Kvar::Test::ReportCapture capture;
        const uint32_t floatBits[] = {
            0x80000000u, // -0.0
            0x00000001u, // smallest subnormal
            0x00400000u, // a subnormal
            0x7FC00001u, // quiet NaN with a payload
            0xFFA00005u, // signalling NaN, negative, with a payload
            0x7F800000u, // infinity
            0x3DCCCCCDu, // 0.1
            0x7F7FFFFFu, // largest float
        };
        // Negative zero, the smallest subnormal, a signalling NaN and 0.1, given as bits because a
        // literal cannot express the NaN.
        const uint64_t doubleBits[] = {0x8000000000000000u, 0x0000000000000001u, 0x7FF0000000000001u,
                                       0x3FB999999999999Au};
        Kvar::Test::ArchiveTestFiles files;
        // The second argument turns on the exact float form. The reader below is opened with the
        // same argument.
        FileArchive* writer = files.Write(ArchiveForm::Text, true);
        ASSERT_NE(nullptr, writer);
        for (uint32_t bits : floatBits)
        {
            const float value = std::bit_cast<float>(bits);
            writer->WriteFloat(u"f", value);
            // Puts the value and its negation side by side, so a vector component is tested with
            // both signs of each pattern, and 1.0 after them shows that neither disturbs its
            // neighbour.
            const Vector3 vector(value, -value, 1.0f);
            writer->WriteVector3(u"v", vector);
        }
        for (uint64_t bits : doubleBits)
        {
            writer->WriteDouble(u"d", std::bit_cast<double>(bits));
        }
        const std::string text = files.Finish(writer);
        // The rounded value is for people; the bits are the value.
        EXPECT_NE(std::string::npos, text.find("f 0.10 Bits=1036831949\r\n"));
        // The bits are printed as signed integers: -0.0 is 0x80000000 and appears as -2147483648,
        // its negation is 0, and 1.0 is 0x3F800000, which is 1065353216.
        EXPECT_NE(std::string::npos, text.find("v [ -0.00 0.00 1.00 ] Bits=[ -2147483648 , 0 , 1065353216 ]\r\n"));

        FileArchive* reader = files.Read(text, true);
        ASSERT_NE(nullptr, reader);
        for (uint32_t bits : floatBits)
        {
            float value = 0;
            Vector3 vector;
            reader->ReadFloat(u"f", value);
            reader->ReadVector3(u"v", vector);
            // Bits are compared, not floats, because a NaN is unequal to itself and -0.0 equals
            // 0.0. A float comparison would fail on the first and miss the second.
            EXPECT_EQ(bits, std::bit_cast<uint32_t>(value));
            EXPECT_EQ(bits, std::bit_cast<uint32_t>(vector.x));
            // Negating a float flips its top bit and nothing else, so the expected pattern is the
            // original with 0x80000000 toggled. That holds for the NaNs as well, whose payload has
            // to stay.
            EXPECT_EQ(bits ^ 0x80000000u, std::bit_cast<uint32_t>(vector.y));
        }
        for (uint64_t bits : doubleBits)
        {
            double value = 0;
            reader->ReadDouble(u"d", value);
            EXPECT_EQ(bits, std::bit_cast<uint64_t>(value));
        }
        EXPECT_FALSE(reader->HasReadFailed());
        // Shows that the reads used up the file: as many keys were asked for as were written, in
        // the same order.
        EXPECT_FALSE(reader->HasUnreadInput());
        files.Close(reader);
    }

    // Six decimals wherever they read back as the same value (every text
    // written so far keeps its bytes), and otherwise the decimals it takes:
    // no value is lost on its way through the text form.
    TEST(TextFileArchive, PlainModeKeepsSixDecimalsWhereTheyReadBack)
    {
        // About 1.4e-45. A single 1 in the 45th decimal place is already enough to read back as
        // this float, so the writer stops there.
        const float smallest = std::numeric_limits<float>::denorm_min();
        // With six decimals 1.0e-7 would become 0.000000 and read back as zero, so it gets a
        // seventh. 0.12345678 would become 0.123457, a different float, so it gets eight. 0.1
        // reads back from 0.100000 and keeps the padded form.
        const struct
        {
            float value;
            const char* text;
        } floats[] = {
            {0.1f, "0.100000"},
            {-2.5f, "-2.500000"},
            {-0.0f, "-0.000000"},
            {1.0e-7f, "0.0000001"},
            {-1.0e-7f, "-0.0000001"},
            {0.12345678f, "0.12345678"},
            {1.00000012f, "1.0000001"},
            {31.999998f, "31.999998"},
            {smallest, "0.000000000000000000000000000000000000000000001"},
            {std::numeric_limits<float>::infinity(), "inf"},
        };
        // For a double, 0.1 still reads back from six decimals, but its next neighbour upwards
        // differs only near the 17th decimal and needs all of them to stay distinct.
        const struct
        {
            double value;
            const char* text;
        } doubles[] = {
            {0.1, "0.100000"},
            {1.0e-7, "0.0000001"},
            {std::nextafter(0.1, 1.0), "0.10000000000000002"},
        };
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* writer = files.Write(ArchiveForm::Text);
        ASSERT_NE(nullptr, writer);
        // Grows in step with the writes, so the whole file is compared afterwards and an extra or
        // missing line is found as well as a wrong number.
        std::string expected = HEADER;
        for (const auto& row : floats)
        {
            writer->WriteFloat(u"f", row.value);
            expected += std::string("f ") + row.text + "\r\n";
        }
        for (const auto& row : doubles)
        {
            writer->WriteDouble(u"d", row.value);
            expected += std::string("d ") + row.text + "\r\n";
        }
        const std::string text = files.Finish(writer);
        EXPECT_EQ(expected, text);
        FileArchive* reader = files.Read(text);
        ASSERT_NE(nullptr, reader);
        uint32_t checkSum = 0;
        for (const auto& row : floats)
        {
            // Starts at 5, which is not in the table, so a read that left the variable alone could
            // not pass.
            float value = 5;
            reader->ReadFloat(u"f", value);
            // A comparison of bits, because -0.0 == 0.0 would hide a lost minus sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(row.value), std::bit_cast<uint32_t>(value)) << row.text;
            // The expected sum is built from the table's values, not from those read back, so a
            // wrong reading cannot agree with itself.
            checkSum += CalculateCheckSum(row.value);
        }
        for (const auto& row : doubles)
        {
            double value = 5;
            reader->ReadDouble(u"d", value);
            EXPECT_EQ(std::bit_cast<uint64_t>(row.value), std::bit_cast<uint64_t>(value)) << row.text;
            checkSum += CalculateCheckSum(row.value);
        }
        // The text form's checksum: each float's Fletcher value.
        EXPECT_EQ(checkSum, reader->GetCheckSum());
        // Passes only because each line written was asked for by a key. A line left over would
        // make it false.
        EXPECT_TRUE(reader->FinishRead());
        files.Close(reader);
    }

    // A NaN is written "nan" or "-nan", whatever its payload: it reads back
    // as a NaN of the same sign, its payload bits not kept.
    TEST(TextFileArchive, NaNKeepsItsSignButNotItsPayload)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* writer = files.Write(ArchiveForm::Text);
        ASSERT_NE(nullptr, writer);
        // One quiet NaN with a clear sign bit and one signalling NaN with the sign set, each with
        // a payload. The text has no room for the payload or for the quiet bit, only for the sign.
        writer->WriteFloat(u"f", std::bit_cast<float>(uint32_t(0x7FC01234)));
        writer->WriteFloat(u"f", std::bit_cast<float>(uint32_t(0xFFA00001)));
        const std::string text = files.Finish(writer);
        EXPECT_EQ(HEADER + "f nan\r\nf -nan\r\n", text);
        FileArchive* reader = files.Read(text);
        ASSERT_NE(nullptr, reader);
        float positive = 0;
        float negative = 0;
        reader->ReadFloat(u"f", positive);
        reader->ReadFloat(u"f", negative);
        // A NaN equals nothing, itself included, so its nature and its sign are tested apart.
        EXPECT_TRUE(std::isnan(positive) && !std::signbit(positive));
        EXPECT_TRUE(std::isnan(negative) && std::signbit(negative));
        EXPECT_TRUE(reader->FinishRead());
        files.Close(reader);
    }

    // Covers one malformed value for each kind of read. In every row the label matches, so the
    // fault is in the value and the read has to fail, not merely report a missing key.
    TEST(TextFileArchive, AValueThatDoesNotParseFailsTheRead)
    {
        struct Row
        {
            const char* line;
            // A lambda without captures converts to this plain function pointer, so one table can
            // hold reads of different types. Each lambda keeps its value local, since only the
            // failure matters.
            void (*read)(Archive&);
        };
        // The bracketed rows are each wrong in one way: two numbers for a three-part vector, three
        // for a four-part one, two for a rectangle that needs four, and round brackets where a
        // point needs square ones.
        const Row rows[] = {
            {"k abc\r\n", [](Archive& a) { int v = 0; a.ReadInt(u"k", v); }},
            {"k x\r\n", [](Archive& a) { float v = 0; a.ReadFloat(u"k", v); }},
            {"k MAYBE\r\n", [](Archive& a) { bool v = false; a.ReadBool(u"k", v); }},
            {"k [ 1 2 ]\r\n", [](Archive& a) { Vector3 v; a.ReadVector3(u"k", v); }},
            {"k [ 1 2 3 ]\r\n", [](Archive& a) { Quaternion v; a.ReadVector4(u"k", v); }},
            {"k zz\r\n", [](Archive& a) { Color v; a.ReadColor(u"k", v); }},
            {"k [ 1 , 2 ]\r\n", [](Archive& a) { Rectangle v; a.ReadIntRect(u"k", v); }},
            {"k ( 1 , 2 )\r\n", [](Archive& a) { Point v; a.ReadIntPoint(u"k", v); }},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(HEADER + row.line);
            ASSERT_NE(nullptr, archive);
            row.read(*archive);
            // Said once, in words, with where: no assertion beside it.
            const std::string line(row.line);
            // Removes the two characters of the row's CRLF and adds "\n", the form in which a
            // report shows a line.
            capture.Expect({Kvar::Test::TextReadFailure(u"Text FileArchive could not read the value.",
                                                                    files.Path(), u"k", 2,
                                                                    Platform::ToUtf16(line.substr(0, line.size() - 2).c_str()) + u"\n")});
            EXPECT_TRUE(archive->HasReadFailed()) << row.line;
            files.Close(archive);
        }
    }

    TEST(TextFileArchive, StringRules)
    {
        struct Row
        {
            // A std::string so that a row can hold a NUL. That row gives its length of 12
            // explicitly, because building from the literal alone would stop at the NUL.
            std::string line;
            // Counted in UTF-16 units with the terminator included. A capacity of 4 keeps "abc" of
            // "abcdef". With 3, "a" and a surrogate pair would need 4 units, so the pair is
            // dropped whole and "a" remains.
            int capacity;
            std::u16string expected;
            bool failed;
            // Holds only the headline of the last report. The loop turns it into the full text,
            // because file and line are not known until the row runs. An empty list means that
            // nothing may be reported.
            std::vector<std::u16string> reports;
        };
        // Whatever the string keeps, a string that does not stand alone
        // between its quotes, or does not fit, fails the read, said once with
        // where (the last report of each row, built below).
        const Row rows[] = {
            {"name \"h\xC3\xA9\xF0\x9F\x98\x80\"\r\n", 16, u"h\u00E9\U0001F600", false, {}},
            {"name \"spaced\"  \t\r\n", 16, u"spaced", false, {}},
            {"name \"first\" \"second\"\r\n", 16, u"first", true, {u"Text FileArchive value followed by other text."}},
            {"name x\"after\"\r\n", 16, u"after", true, {u"Text FileArchive value has other text before its string."}},
            {std::string("name \"a\0b\"\r\n", 12), 16, u"ab", true, {u"Text FileArchive string holds a NUL character."}},
            {"name \"abcdef\"\r\n", 4, u"abc", true,
             {u"Text FileArchive string longer than its 3 characters."}},
            // A pair that does not fit is not split.
            {"name \"a\xF0\x9F\x98\x80\"\r\n", 3, u"a", true,
             {u"Text FileArchive string longer than its 2 characters."}},
            {"name \"open\r\n", 16, u"open\n", true, {u"Text FileArchive string without its closing double quote."}},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(HEADER + row.line);
            ASSERT_NE(nullptr, archive);
            // Filled with '#' so that a missing terminator shows: without one the comparison below
            // would run on into the filler and differ.
            std::u16string buffer(size_t(row.capacity), u'#');
            archive->ReadString(u"name", buffer.data(), row.capacity);
            // Even a failed read leaves a usable, terminated string with what could be kept, such
            // as "first" when a second string follows it on the line.
            EXPECT_EQ(row.expected, std::u16string(buffer.c_str())) << row.line;
            EXPECT_EQ(row.failed, archive->HasReadFailed()) << row.line;
            std::vector<std::u16string> expected = row.reports;
            if (!expected.empty())
            {
                // The line as read, which a report shows up to a NUL.
                const bool hasNul = row.line.find('\0') != std::string::npos;
                // A report shows the line as a terminated string, so the row with the NUL ends at
                // that point and has no line break after it. Other rows lose their CRLF and get
                // "\n".
                const std::u16string line =
                    hasNul ? u"name \"a" : Platform::ToUtf16(row.line.substr(0, row.line.size() - 2).c_str()) + u"\n";
                expected.back() = Kvar::Test::TextReadFailure(expected.back(), files.Path(), u"name", 2, line);
            }
            EXPECT_EQ(expected, capture.TakeTexts()) << row.line;
            files.Close(archive);
        }

        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(HEADER + "name none\r\n");
        ASSERT_NE(nullptr, archive);
        // Starts with text so that the outcome is visible: a string without its opening quote is
        // emptied, whereas a number that fails to parse leaves the caller's variable as it was.
        FixedString<8> name(u"keep");
        archive->ReadString(u"name", name.GetData(), 8);
        // Said as every failed read is: the key, the file and the line.
        capture.Expect({Kvar::Test::TextReadFailure(u"Text FileArchive string without its opening double quote.",
                                                    files.Path(), u"name", 2, u"name none\n")});
        EXPECT_TRUE(name == u"");
        EXPECT_TRUE(archive->HasReadFailed());
        files.Close(archive);
    }

    // The writer replaces what the form cannot hold, so the file stays readable, and marks the
    // write as failed, so the caller learns that the stored text differs from the one given.
    TEST(TextFileArchive, AStringThatWouldBreakTheFileIsReportedAndKeptReadable)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* writer = files.Write(ArchiveForm::Text);
        ASSERT_NE(nullptr, writer);
        // The counter is static and shared by every archive in the process, so the test checks its
        // increase, not its value.
        const int notStorableBefore = TextFileArchive::GetNotStorableCount();
        writer->WriteString(u"note", u"say \"hi\"\nbye");
        // Written after the bad string to show that the writer goes on. Read back below, it proves
        // that the line break in the value did not split the line and shift later keys.
        writer->WriteInt(u"after", 5);
        EXPECT_TRUE(writer->HasWriteFailed());
        EXPECT_EQ(notStorableBefore + 1, TextFileArchive::GetNotStorableCount());
        const std::string text = files.Finish(writer);
        // The value is named: the fault is what the writer was given.
        capture.Expect({u"Text FileArchive cannot store the string value of this label: it holds a double quote, a "
                        u"line break or a broken surrogate pair; the write fails.\n\nLabel: note\nValue: say \"hi\"\n"
                        u"bye\nWriting: " +
                        Kvar::Test::ShownPath(files.Path()) + u"\n"});

        FileArchive* reader = files.Read(text);
        ASSERT_NE(nullptr, reader);
        FixedString<32> note;
        int after = 0;
        reader->ReadString(u"note", note.GetData(), 32);
        reader->ReadInt(u"after", after);
        // Each double quote has become a single quote and the line break a space, so the string
        // stays on one line between its own quotes.
        EXPECT_TRUE(note == u"say 'hi' bye");
        EXPECT_EQ(5, after);
        EXPECT_FALSE(reader->HasReadFailed());
        files.Close(reader);
    }

    // The writer keeps to the same limit of 1023 characters as the reader. It cuts the line there
    // and fails the write, so an overlong line does not get into the file.
    TEST(TextFileArchive, ALineLongerThanTheReaderTakesIsCutAndReported)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* writer = files.Write(ArchiveForm::Text);
        ASSERT_NE(nullptr, writer);
        const std::u16string longText(1100, u'x');
        writer->WriteString(u"long", longText.c_str());
        EXPECT_TRUE(writer->HasWriteFailed());
        const std::string text = files.Finish(writer);
        capture.Expect({u"Text FileArchive line too long: more than 1023 characters; the write fails.\n\nFile: " +
                        Kvar::Test::ShownPath(files.Path()) + u"\nLabel: long\n"});
        // label, space, quote: 1017 characters of the string remain, and the line still ends.
        EXPECT_EQ(HEADER.size() + 1023 + 2, text.size());
        // The last character before the line break is an "x": the closing quote was cut off with
        // the rest of the string, while the CRLF is still written.
        EXPECT_EQ("x\r\n", text.substr(text.size() - 3));
    }

    // A row of numbers is written in one run where the line has room for its
    // longest form, else piece by piece up to the limit: on both sides of
    // that the line is the same text, cut at the reader's limit.
    TEST(TextFileArchive, ARowOfNumbersNearTheLineLimitIsCutAtTheLimit)
    {
        Rectangle rect;
        // A rectangle is written as position and size. From left -2000000000 to right 0 the width
        // is 2000000000, and the same goes for the height, which gives four numbers of ten digits
        // each.
        rect.left = -2000000000;
        rect.top = -2000000000;
        rect.right = 0;
        rect.bottom = 0;
        const Vector3 vector(-0.123456789f, 12345.678f, -1e-7f);
        // The expected vector text takes its digits from NumberText, so this test is about where
        // the line is cut, not about how a float is spelt.
        std::string vectorText = " [";
        for (float component : {vector.x, vector.y, vector.z})
        {
            char number[NumberText::MAX_FLOAT_LENGTH];
            vectorText += " " + std::string(number, NumberText::FormatFloat(number, component));
        }
        vectorText += " ]";
        struct Row
        {
            std::string value;
            void (*write)(FileArchive&, const char16_t*, const Rectangle&, const Vector3&);
        };
        const Row rows[] = {
            {" [ -2000000000 , -2000000000 , 2000000000 , 2000000000 ]",
             [](FileArchive& a, const char16_t* label, const Rectangle& r, const Vector3&) { a.WriteIntRect(label, r); }},
            {vectorText,
             [](FileArchive& a, const char16_t* label, const Rectangle&, const Vector3& v) { a.WriteVector3(label, v); }},
        };
        for (const Row& row : rows)
        {
            // Steps the label one character at a time from 863 up to the full 1023. The limit
            // therefore falls behind the value, then at every place within it, and at last right
            // after the label, where even the space is lost.
            for (int labelLength = 1023 - 160; labelLength <= 1023; ++labelLength)
            {
                Kvar::Test::ReportCapture capture;
                Kvar::Test::ArchiveTestFiles files;
                FileArchive* writer = files.Write(ArchiveForm::Text);
                ASSERT_NE(nullptr, writer);
                const std::u16string label(size_t(labelLength), u'k');
                row.write(*writer, label.c_str(), rect, vector);
                // The limit itself still fits. The rectangle's text has 56 characters, so a label
                // of 967 gives exactly 1023 and is whole, and one of 968 is the first to be cut.
                const bool cut = labelLength + row.value.size() > 1023;
                EXPECT_EQ(cut, writer->HasWriteFailed()) << labelLength;
                const std::string text = files.Finish(writer);
                // Builds the uncut line, takes its first 1023 characters and adds the line break,
                // so the same expression serves lines that fit and lines that do not.
                EXPECT_EQ(HEADER + (std::string(size_t(labelLength), 'k') + row.value).substr(0, 1023) + "\r\n", text)
                    << labelLength;
                if (cut)
                {
                    capture.Expect({u"Text FileArchive line too long: more than 1023 characters; the write fails.\n\n"
                                    u"File: " +
                                    Kvar::Test::ShownPath(files.Path()) + u"\nLabel: " + label + u"\n"});
                }
                // Runs for whole and cut lines alike: a line that fits reports nothing, and a cut
                // one reports nothing beyond the text expected above, even if the row was written
                // piece by piece.
                capture.ExpectNone();
            }
        }
    }
}

namespace Kvar::TextFileArchiveTests
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
    }

    // A value is read whole or the read fails, said once with where it is: a
    // number must fit its type (the C scanner would let it wrap) and nothing
    // but white space may follow a value (it would be dropped).
    namespace
    {
        // An object whose keys are none.
        struct NoKeys final : Archivable
        {
            // Empty on purpose: nothing is read below the label, so ReadObject is tested on the
            // label's own line alone.
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };
    }

    // Goes beyond values that cannot be parsed at all: here a prefix of the text would often make
    // a valid number, and the read still has to fail unless the rest is white space.
    TEST(TextFileArchive, AValueIsReadWholeOrTheReadFails)
    {
        struct Row
        {
            std::string line;
            void (*read)(Archive&);
            const char16_t* what = nullptr; // NULL: read whole
        };
        // Covers integers and floats. -3.5e38 is beyond the largest float, about 3.4028e38, while
        // 3.4e38 fits. Nine hex digits are too many for a 32-bit colour. A number too small for
        // its type, such as 1e-60, is accepted, and so are written infinities.
        const char16_t* const RANGE = u"Text FileArchive number out of range for its type.";
        // Reported when a complete value was read and something other than white space remains.
        // "1,5" stops after the 1 because the comma is no decimal point, and "0x1p3" stops after
        // the 0 because hexadecimal floats are not taken.
        const char16_t* const AFTER = u"Text FileArchive value followed by other text.";
        // Reported when all the numbers are there but the next thing is not the bracket. That
        // covers a line that ends too early as well as a surplus number: in "[ 1 2 3 4 ]" a
        // three-part vector meets the 4.
        const char16_t* const UNCLOSED = u"Text FileArchive value not closed: ']' expected after its numbers.";
        const Row rows[] = {
            // An unsigned int is written as the signed number with the same
            // bits, and records read signed fields through it: above
            // 2147483647 the number would wrap.
            {"k -1", [](Archive& a) { unsigned v = 0; a.ReadUnsignedInt(u"k", v); }},
            {"k 2147483647", [](Archive& a) { unsigned v = 0; a.ReadUnsignedInt(u"k", v); }},
            {"k 2147483648", [](Archive& a) { unsigned v = 0; a.ReadUnsignedInt(u"k", v); }, RANGE},
            {"k 4294967295", [](Archive& a) { unsigned v = 0; a.ReadUnsignedInt(u"k", v); }, RANGE},
            {"k -2147483648", [](Archive& a) { unsigned v = 0; a.ReadUnsignedInt(u"k", v); }},
            {"k 4294967296", [](Archive& a) { unsigned v = 0; a.ReadUnsignedInt(u"k", v); }, RANGE},
            {"k -2147483649", [](Archive& a) { unsigned v = 0; a.ReadUnsignedInt(u"k", v); }, RANGE},
            {"k -2147483648", [](Archive& a) { int v = 0; a.ReadInt(u"k", v); }},
            {"k 2147483648", [](Archive& a) { int v = 0; a.ReadInt(u"k", v); }, RANGE},
            {"k 99999999999999999999999", [](Archive& a) { int v = 0; a.ReadInt(u"k", v); }, RANGE},
            {"k 1ffffffff", [](Archive& a) { Color v; a.ReadColor(u"k", v); }, RANGE},
            {"k [ 1 , 2 , 3 , 4294967296 ]", [](Archive& a) { Rectangle v; a.ReadIntRect(u"k", v); }, RANGE},
            {"k 12  \t ", [](Archive& a) { int v = 0; a.ReadInt(u"k", v); }},
            {"k 7zz", [](Archive& a) { int v = 0; a.ReadInt(u"k", v); }, AFTER},
            {"k 1 2", [](Archive& a) { int v = 0; a.ReadInt(u"k", v); }, AFTER},
            {"k 3.4e38", [](Archive& a) { float v = 0; a.ReadFloat(u"k", v); }},
            {"k -inf", [](Archive& a) { float v = 0; a.ReadFloat(u"k", v); }},
            {"k infinity", [](Archive& a) { double v = 0; a.ReadDouble(u"k", v); }},
            {"k 1e-60", [](Archive& a) { float v = 1; a.ReadFloat(u"k", v); }},
            {"k 6666666666666666666666666666666666666666.000000", [](Archive& a) { float v = 0; a.ReadFloat(u"k", v); },
             RANGE},
            {"k -3.5e38", [](Archive& a) { float v = 0; a.ReadFloat(u"k", v); }, RANGE},
            {"k 1e309", [](Archive& a) { double v = 0; a.ReadDouble(u"k", v); }, RANGE},
            {"k [ 1 2 1e39 ]", [](Archive& a) { Vector3 v; a.ReadVector3(u"k", v); }, RANGE},
            {"k 1,5", [](Archive& a) { float v = 0; a.ReadFloat(u"k", v); }, AFTER},
            {"k 4.5x", [](Archive& a) { float v = 0; a.ReadFloat(u"k", v); }, AFTER},
            {"k 0x1p3", [](Archive& a) { double v = 0; a.ReadDouble(u"k", v); }, AFTER},
            {"k ff00ff00 1", [](Archive& a) { Color v; a.ReadColor(u"k", v); }, AFTER},
            {"k [ 1 2 3 ] x", [](Archive& a) { Vector3 v; a.ReadVector3(u"k", v); }, AFTER},
            // Every number there, the closing bracket not.
            {"k [ 1 2 3", [](Archive& a) { Vector3 v; a.ReadVector3(u"k", v); }, UNCLOSED},
            {"k [ 1 2 3 4 ]", [](Archive& a) { Vector3 v; a.ReadVector3(u"k", v); }, UNCLOSED},
            {"k [ 1 , 2 , 3 , 4", [](Archive& a) { Rectangle v; a.ReadIntRect(u"k", v); }, UNCLOSED},
            {"k [ 1 , 2", [](Archive& a) { Point v; a.ReadIntPoint(u"k", v); }, UNCLOSED},
            {"k [ 1 2 3 4", [](Archive& a) { Quaternion v; a.ReadVector4(u"k", v); }, UNCLOSED},
            {"k [ 1 , 2 ] ,", [](Archive& a) { Point v; a.ReadIntPoint(u"k", v); }, AFTER},
            {"k TRUE ", [](Archive& a) { bool v = false; a.ReadBool(u"k", v); }},
            {"k FALSE!", [](Archive& a) { bool v = true; a.ReadBool(u"k", v); }, AFTER},
            {"k NOT TRUE", [](Archive& a) { bool v = false; a.ReadBool(u"k", v); },
             u"Text FileArchive value has other text before it."},
            // An object's and a matrix's label stand alone on their line.
            {"k \t", [](Archive& a) { NoKeys v; a.ReadObject(u"k", v); }},
            {"k *", [](Archive& a) { NoKeys v; a.ReadObject(u"k", v); }, AFTER},
            {"k 1", [](Archive& a) { Matrix33 v; a.ReadMatrix33(u"k", v); }, AFTER},
            {"k 1", [](Archive& a) { Matrix44 v; a.ReadMatrix44(u"k", v); }, AFTER},
        };
        for (const Row& row : rows)
        {
            // Adds the row's line to each failure message, since the checks below are the same
            // code for every row.
            SCOPED_TRACE(row.line);
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(TEXT_HEADER + row.line + "\r\n");
            ASSERT_NE(nullptr, archive);
            row.read(*archive);
            // The table says it with one field: a row without a report text must succeed, and a
            // row with one must set the flag.
            EXPECT_EQ(row.what != nullptr, archive->HasReadFailed());
            if (row.what != nullptr)
            {
                capture.Expect({Kvar::Test::TextReadFailure(row.what, files.Path(), u"k", 2,
                                                            Platform::ToUtf16(row.line.c_str()) + u"\n")});
            }
            files.Close(archive);
        }
    }

    // Read to its end, a file must have given every line to a key (blank lines
    // at its end aside); a line no key read fails the read, said once with
    // the first key that missed it. One key missing in step is one report.
    TEST(TextFileArchive, FinishingFailsOnALineNoKeyRead)
    {
        struct Row
        {
            const char* name;
            std::string body;
            std::vector<const char16_t*> keys;
            const char16_t* what; // NULL: whole; else the failure, or the missing key's report
            bool isWhole;
            const char16_t* label;
            int lineNumber;
            std::u16string line;
        };
        // A key missed its line and the reader never got past it. With "a 1", "bb 2", "c 3" the
        // key "b" stops at "bb 2" and "c" is compared with that same line, so "c 3" is not reached
        // although it is correct. The report names "b", the first key that missed.
        const char16_t* const NEVER = u"Text FileArchive line never read: the keys stopped matching the file here.";
        // Here each key found its line and the file simply goes on, so there is no key to blame
        // and the label in the report is empty.
        const char16_t* const AFTER = u"Text FileArchive line never read: it comes after everything that was read.";
        // A single key without a line, with all lines used by the others. It is reported, yet
        // FinishRead still returns true.
        const char16_t* const MISSING = u"Text FileArchive missing Label.";
        // Two keys missed at the end of the file. The first of them is named, with the last line
        // that was read.
        const char16_t* const CUT = u"Text FileArchive file ends before this label.";
        // The row with the NUL gives its length of 11, as the literal would otherwise end there.
        // Its report shows an empty line, because the shown text ends at the NUL. With CR alone
        // the whole body is one line, so "b 2" becomes text after the value of "a".
        const Row rows[] = {
            {"every line read", "a 1\r\nb 2\r\n", {u"a", u"b"}, nullptr, true, u"", 0, u""},
            {"blank lines at the end", "a 1\r\nb 2\r\n\r\n \t\r\n", {u"a", u"b"}, nullptr, true, u"", 0, u""},
            {"a misspelt key", "a 1\r\nbb 2\r\nc 3\r\n", {u"a", u"b", u"c"}, NEVER, false, u"b", 3, u"bb 2\n"},
            {"a line of its own", "a 1\r\nx 9\r\nb 2\r\n", {u"a", u"b"}, NEVER, false, u"b", 3, u"x 9\n"},
            {"a line after the object", "a 1\r\nb 2\r\nextra 3\r\n", {u"a", u"b"}, AFTER, false, u"", 4, u"extra 3\n"},
            {"a NUL at a line's start", std::string("a 1\r\n\0b 2\r\n", 11), {u"a", u"b"}, NEVER, false, u"b", 3, u""},
            // One line to the reader, without its line break (which the file says too).
            {"lines ended by CR alone", "a 1\rb 2\r", {u"a", u"b"}, u"Text FileArchive value followed by other text.",
             false, u"a", 2, u"a 1\rb 2\r"},
            {"one key missing, in step", "b 2\r\n", {u"a", u"b"}, MISSING, true, u"a", 2, u"b 2\n"},
            {"the last key missing", "a 1\r\n", {u"a", u"b"}, MISSING, true, u"b", 2, u"a 1\n"},
            {"cut before its last keys", "a 1\r\n", {u"a", u"b", u"c"}, CUT, false, u"b", 2, u"a 1\n"},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(TEXT_HEADER + row.body);
            ASSERT_NE(nullptr, archive);
            for (const char16_t* key : row.keys)
            {
                // The number read is not checked. These rows are only about which lines were
                // matched by a key.
                int value = 0;
                archive->ReadInt(key, value);
            }
            EXPECT_EQ(row.isWhole, archive->FinishRead());
            files.Close(archive);
            std::vector<std::u16string> expected;
            if (row.what != nullptr)
            {
                // A missing key's report has the same layout as a failed read, so one helper
                // builds both kinds.
                expected.push_back(Kvar::Test::TextReadFailure(row.what, files.Path(), row.label, row.lineNumber, row.line));
            }
            std::vector<std::u16string> reports = capture.TakeTexts();
            // A file whose last line has no LF adds a report about that, which is not the subject
            // here. Searching backwards from position 0 can only match at the start, so this
            // removes just the reports that begin with these words.
            std::erase_if(reports, [](const std::u16string& text) { return text.rfind(u"Missing \\n in ", 0) == 0; });
            EXPECT_EQ(expected, reports);
        }
    }

    // After the first failure of a file nothing more is said until it closes:
    // what a failed read goes on to find is mostly an echo of it.
    TEST(TextFileArchive, OnlyTheFirstFailureOfAFileIsSaid)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        FileArchive* archive = files.Read(TEXT_HEADER + "a x\r\nb y\r\nzz 3\r\nd \"open\r\n");
        ASSERT_NE(nullptr, archive);
        int a = 0;
        int b = 0;
        int c = 0;
        FixedString<8> d;
        archive->ReadInt(u"a", a);
        archive->ReadInt(u"b", b);
        archive->ReadInt(u"c", c);
        archive->ReadString(u"d", d.GetData(), 8);
        // Must be false because of the earlier failures, and must stay silent about it: the line
        // "zz 3" that no key matched is not reported on top.
        EXPECT_FALSE(archive->FinishRead());
        files.Close(archive);
        capture.Expect({Kvar::Test::TextReadFailure(u"Text FileArchive could not read the value.", files.Path(), u"a", 2,
                                                    u"a x\n")});
    }

    // A line that cannot be read as the file's text is said as what it is,
    // with its number, and the lines after it keep theirs.
    TEST(TextFileArchive, AnUnreadableLineIsSaidAsSuch)
    {
        struct Row
        {
            std::string second;
            std::u16string what;
            std::u16string line;
        };
        // The key, a space and 1100 letters make 1102 characters, which is over the 1023 the
        // reader takes for a line.
        const std::string longLine = "b " + std::string(1100, 'x');
        // Bytes FF and FE never occur in valid UTF-8, so that line has no text to show and the
        // report leaves it empty. The long line is shown by its first 1023 characters, without a
        // line break, because the end was not taken in.
        const Row rows[] = {
            {"b \xFF\xFE 2", u"Text FileArchive line is not valid UTF-8 text.", u""},
            {longLine, u"Text FileArchive line longer than 1023 characters.",
             Platform::ToUtf16(longLine.substr(0, 1023).c_str())},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(TEXT_HEADER + "a 1\r\n" + row.second + "\r\nc 3\r\n");
            ASSERT_NE(nullptr, archive);
            int value = 0;
            // Large enough for all 1100 letters, so the failure comes from the limit on the line
            // and not from the room in the string.
            FixedString<2000> text;
            archive->ReadInt(u"a", value);
            archive->ReadString(u"b", text.GetData(), 2000);
            EXPECT_FALSE(archive->FinishRead());
            files.Close(archive);
            capture.Expect({Kvar::Test::TextReadFailure(row.what, files.Path(), u"b", 3, row.line)});
        }
    }
}

namespace Kvar::TextFileArchiveTests
{
    namespace
    {
        // An integer written under `depth` objects named "o".
        struct NestedInteger final : Archivable
        {
            int depth = 0;
            const char16_t* key = u"";
            int32_t value = 0;
            // 0: WriteInt, 1: WriteUnsignedInt, 2: WriteUnsignedInts of the
            // value and 5 (a file archive's counted list of integers).
            int form = 0;

            void Read(Archive&) override {}
            void Write(Archive& archive) override
            {
                // Recurses through the archive: each level writes a copy of itself with one less
                // depth as an object, and the level at depth 0 writes the number. The copy leaves
                // the object the test holds unchanged.
                if (depth > 0)
                {
                    NestedInteger inner = *this;
                    --inner.depth;
                    archive.WriteObject(u"o", inner);
                }
                else if (form == 2)
                {
                    const int values[] = {value, 5};
                    // The list call belongs to FileArchive, so form 2 may only be used when
                    // writing to a file archive. The cast is not checked at run time.
                    static_cast<FileArchive&>(archive).WriteUnsignedInts(key, values, 2);
                }
                else if (form == 1)
                {
                    // The conversion keeps the bits, and the text form prints them as a signed
                    // number, so -1 passes through 4294967295 and is still written as "-1".
                    archive.WriteUnsignedInt(key, uint32_t(value));
                }
                else
                {
                    archive.WriteInt(key, value);
                }
            }
        };
    }

    // An integer's line is its tabs, its key, a space and the number, for
    // keys short and long, plain and not, at every depth, and for the
    // numbers at the ends of the type and of the digit groups; a list of
    // integers gives each item's line.
    TEST(TextFileArchive, AnIntegerLineIsItsKeyAndNumberForAnyKeyAndDepth)
    {
        Kvar::Test::ReportCapture capture;
        // The keys are one letter, none at all, 16 and 17 letters, one with a letter outside ASCII
        // and one ending in "~". Each has its UTF-8 spelling beside it for the expected line.
        const struct
        {
            const char16_t* key;
            const char* text;
        } keys[] = {
            {u"k", "k"},
            {u"", ""},
            {u"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
            {u"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},
            {u"W\u00F6rld", "W\xC3\xB6rld"},
            {u"Index~", "Index~"},
        };
        const struct
        {
            int32_t value;
            const char* text;
        } numbers[] = {
            {0, "0"},
            {-1, "-1"},
            {99, "99"},
            {100, "100"},
            {99999999, "99999999"},
            {100000000, "100000000"},
            {INT32_MAX, "2147483647"},
            {INT32_MIN, "-2147483648"},
        };
        // The depths lie on both sides of 8 tabs, and 70 is far beyond, so indentation is tested
        // for short and long runs.
        for (const int depth : {0, 7, 8, 9, 70})
        {
            for (const auto& key : keys)
            {
                for (const auto& number : numbers)
                {
                    for (const int form : {0, 1, 2})
                    {
                        Kvar::Test::ArchiveTestFiles files;
                        FileArchive* writer = files.Write(ArchiveForm::Text);
                        ASSERT_NE(nullptr, writer);
                        NestedInteger outer;
                        outer.depth = depth;
                        outer.key = key.key;
                        outer.value = number.value;
                        outer.form = form;
                        writer->WriteObject(u"o", outer);
                        std::string expected = HEADER;
                        // The outermost object stands at no tabs and each nested one has a tab
                        // more. Depth 7 gives eight "o" lines with 0 to 7 tabs, and the number
                        // then stands behind 8.
                        for (int tabs = 0; tabs <= depth; ++tabs)
                        {
                            expected += std::string(size_t(tabs), '\t') + "o\r\n";
                        }
                        const std::string tabs(size_t(depth + 1), '\t');
                        expected += tabs + key.text + " " + number.text + "\r\n";
                        // A list repeats the key for every item, so the second value, 5, has a
                        // line of its own at the same depth and under the same name.
                        if (form == 2)
                        {
                            expected += tabs + key.text + " 5\r\n";
                        }
                        EXPECT_EQ(expected, files.Finish(writer))
                            << depth << " " << key.text << " " << number.text << " form " << form;
                    }
                }
            }
        }
    }
}

namespace Kvar::TextFileArchiveTests
{
    namespace
    {
        // A value written under `depth` objects named "o" by `write`.
        struct NestedValue final : Archivable
        {
            int depth = 0;
            const char16_t* key = u"";
            // Has to be set before the object is written, since depth 0 calls it without a check.
            // Copies made for the inner levels carry it along.
            void (*write)(FileArchive&, const char16_t*) = nullptr;

            void Read(Archive&) override {}
            void Write(Archive& archive) override
            {
                if (depth > 0)
                {
                    NestedValue inner = *this;
                    --inner.depth;
                    archive.WriteObject(u"o", inner);
                }
                else
                {
                    // The functions take a FileArchive because some of the calls in the table need
                    // one, so this object may only be written to a file archive.
                    write(static_cast<FileArchive&>(archive), key);
                }
            }
        };

        struct NoValues final : Archivable
        {
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };
    }

    // A float's, a bool's, a row's, a colour's, an index quadruple's and an
    // object's line, and a float of a fixed table, is its tabs, its key and
    // its value's text, for keys short and long, plain and not, at every
    // depth; the exact floats' zeros and largest value, and their rows,
    // included.
    TEST(TextFileArchive, AValueLineIsItsKeyAndValueForAnyKeyAndDepth)
    {
        Kvar::Test::ReportCapture capture;
        // Named variables, because the table below keeps only pointers to their characters and
        // they have to live as long as the loops that use them.
        const std::u16string plain64(64, u'K');
        const std::u16string plain65(65, u'K');
        const struct
        {
            const char16_t* key;
            std::string text;
        } keys[] = {
            {u"k", "k"},
            {u"", ""},
            {u"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
            {u"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},
            {plain64.c_str(), std::string(64, 'K')},
            {plain65.c_str(), std::string(65, 'K')},
            {u"W\u00F6rld", "W\xC3\xB6rld"},
            {u"ABCDEFGHIJKLMNOP\u00F6", "ABCDEFGHIJKLMNOP\xC3\xB6"},
            {u"Index~", "Index~"},
        };
        using Write = void (*)(FileArchive&, const char16_t*);
        // Each row gives the float mode its file is opened with, the call, and the text expected
        // after the key, beginning with the space. For the exact floats, -1.0 is 0xBF800000 and is
        // printed as the signed number -1082130432. The rectangle is written as position and size:
        // 4 - (-7) = 11 and 6 - 2147483647 = -2147483641.
        const struct
        {
            bool exactFloats;
            Write write;
            const char* text;
        } values[] = {
            {true, [](FileArchive& a, const char16_t* k) { a.WriteFloat(k, 0.0f); }, " 0.00 Bits=0"},
            {true, [](FileArchive& a, const char16_t* k) { a.WriteFloat(k, -0.0f); }, " -0.00 Bits=-2147483648"},
            {true, [](FileArchive& a, const char16_t* k) { a.WriteFloat(k, 0.1f); }, " 0.10 Bits=1036831949"},
            {true, [](FileArchive& a, const char16_t* k) { a.WriteFloat(k, FLT_MAX); },
             " 340282346638528859811704183484516925440.00 Bits=2139095039"},
            {false, [](FileArchive& a, const char16_t* k) { a.WriteFloat(k, 0.1f); }, " 0.100000"},
            {false, [](FileArchive& a, const char16_t* k) { a.WriteFloat(k, 1e-7f); }, " 0.0000001"},
            {false, [](FileArchive& a, const char16_t* k) { a.WriteBool(k, true); }, " TRUE"},
            {true, [](FileArchive& a, const char16_t* k) { a.WriteBool(k, false); }, " FALSE"},
            {false,
             [](FileArchive& a, const char16_t* k) {
                 // An object without values leaves just its label, so the expected text after the
                 // key is empty, without even a space.
                 NoValues none;
                 a.WriteObject(k, none);
             },
             ""},
            {true,
             [](FileArchive& a, const char16_t* k) {
                 // A table with a single float field. Its line has to look exactly like one from
                 // WriteFloat: 1.5 is 0x3FC00000, printed as 1069547520.
                 const ArchiveFixedField field = ArchiveFixedField::Make(ArchiveFixedField::Kind::Float, k, 0);
                 const float value = 1.5f;
                 a.WriteFixedFields(&field, 1, &value);
             },
             " 1.50 Bits=1069547520"},
            {false, [](FileArchive& a, const char16_t* k) { a.WriteVector3(k, Vector3(1.0f, -2.5f, 0.12345678f)); },
             " [ 1.000000 -2.500000 0.12345678 ]"},
            {false, [](FileArchive& a, const char16_t* k) { a.WriteColor(k, Color::FromPacked(0xFF25FF4Du)); },
             " ff25ff4d"},
            // Position and size: the width and height wrap as the edges do.
            {false, [](FileArchive& a, const char16_t* k) { a.WriteIntRect(k, Rectangle(-7, 2147483647, 4, 6)); },
             " [ -7 , 2147483647 , 11 , -2147483641 ]"},
            {true, [](FileArchive& a, const char16_t* k) { a.WriteVector3(k, Vector3(-0.0f, 0.0f, 1.0f)); },
             " [ -0.00 0.00 1.00 ] Bits=[ -2147483648 , 0 , 1065353216 ]"},
            {true, [](FileArchive& a, const char16_t* k) { a.WriteVector4(k, Quaternion(0.5f, FLT_MAX, -1.0f, 0.0f)); },
             " [ 0.50 340282346638528859811704183484516925440.00 -1.00 0.00 ] Bits=[ 1056964608 , 2139095039 , "
             "-1082130432 , 0 ]"},
        };
        for (const int depth : {0, 7, 8, 9, 70})
        {
            for (const auto& key : keys)
            {
                for (const auto& value : values)
                {
                    Kvar::Test::ArchiveTestFiles files;
                    FileArchive* writer = files.Write(ArchiveForm::Text, value.exactFloats);
                    ASSERT_NE(nullptr, writer);
                    NestedValue outer;
                    outer.depth = depth;
                    outer.key = key.key;
                    outer.write = value.write;
                    writer->WriteObject(u"o", outer);
                    // The deepest case has 71 tabs and a key of 65 letters, and the longest value
                    // still leaves it well below 1023 characters, so no line here may be cut.
                    EXPECT_FALSE(writer->HasWriteFailed());
                    std::string expected = HEADER;
                    for (int tabs = 0; tabs <= depth; ++tabs)
                    {
                        expected += std::string(size_t(tabs), '\t') + "o\r\n";
                    }
                    // The value stands one tab deeper than the last "o". An empty key leaves the
                    // tabs followed directly by the value's own leading space.
                    expected += std::string(size_t(depth + 1), '\t') + key.text + value.text + "\r\n";
                    EXPECT_EQ(expected, files.Finish(writer)) << depth << " " << key.text << " " << value.text;
                }
            }
        }
        // The capture is outside the loops, so one check at the end covers every file written.
        capture.ExpectNone();
    }
}
