/*
 * Pins the bit-packed message form, in which values follow one another lowest bit first, with no
 * keys and no padding between them. One stream writes; its bytes are compared with ones worked out
 * by hand, or given to a second stream that must read the same types and bit counts in the same
 * order. A body that is cut short or holds bad strings or counts is not reported: the reading
 * stream keeps the failure and its reason for the caller to ask. Misuse by the calling code, such
 * as a bit count out of range or a value too big for its bits, is reported at once.
 */
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DataStructures/DynamicVector.h"

#include "EverythingRecord.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <vector>

namespace Kvar::BitStreamArchiveTests
{
    namespace
    {
        using Bytes = std::vector<uint8_t>;

        // Copies the message alone: the data length counts the bytes up to the current position, a
        // partly filled last one included. GetSize may be larger, as after a restart.
        Bytes Sent(const BitStreamArchive& stream)
        {
            return Bytes(stream.GetData(), stream.GetData() + stream.GetDataLength());
        }

        // For writes that must succeed; a test that expects a write to fail uses a stream of its
        // own. The bytes are copied out because the stream ends with this call.
        Bytes Written(const std::function<void(Archive&)>& write)
        {
            BitStreamArchive stream;
            write(stream);
            EXPECT_FALSE(stream.HasWriteFailed());
            return Sent(stream);
        }

        Bytes WrittenRecord(Kvar::Test::Everything& record)
        {
            return Written([&](Archive& a) { a.WriteObject(u"Everything", record); });
        }
    }

    TEST(BitStreamArchive, GoldenBits)
    {
        struct Row
        {
            const char* name;
            std::function<void(Archive&)> write;
            Bytes expected;
        };
        // A row's length follows from its bits, rounded up to whole bytes: a bool and a float are
        // 33 bits, so five bytes. In the last double row, -2.0 is 0xC000000000000000; moved up one
        // bit by the bool, its two top bits land in bit 7 of byte 7 and bit 0 of byte 8, giving
        // 0x80 and 0x01.
        const Row rows[] = {
            // true at bit 0, 3 in bits 1-2, 0 in bits 3-7.
            {"bool, 2 bits, 5 bits", [](Archive& a) { a.WriteBool(u"b", true); a.WriteBits(u"two", 3u, 2); a.WriteBits(u"five", 0u, 5); },
             {0x07}},
            // Lowest bit first, on into the next byte.
            {"9 bits", [](Archive& a) { a.WriteBits(u"k", 0x1FFu, 9); }, {0xFF, 0x01}},
            {"32 bits", [](Archive& a) { a.WriteBits(u"k", 0xDEADBEEFu, 32); }, {0xEF, 0xBE, 0xAD, 0xDE}},
            // 1.0f is 0x3F800000; after one bool it spans bit 1 of byte 0 to bit 0 of byte 4.
            {"float after a bool", [](Archive& a) { a.WriteBool(u"b", true); a.WriteFloat(u"f", 1.0f); },
             {0x01, 0x00, 0x00, 0x7F, 0x00}},
            // Low word first.
            {"double 1.0", [](Archive& a) { a.WriteDouble(u"d", 1.0); },
             {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
            {"double after a bool", [](Archive& a) { a.WriteBool(u"b", false); a.WriteDouble(u"d", -2.0); },
             {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01}},
            {"int -2", [](Archive& a) { a.WriteInt(u"i", -2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
            // 8 bits of length, then 32 bits per unit: 72 bits.
            {"string ab", [](Archive& a) { a.WriteString(u"s", u"ab"); },
             {0x02, 0x61, 0x00, 0x00, 0x00, 0x62, 0x00, 0x00, 0x00}},
            {"empty string", [](Archive& a) { a.WriteString(u"s", u""); }, {0x00}},
            {"rectangle: its four edges", [](Archive& a) { a.WriteIntRect(u"r", Rectangle(1, 2, 3, -1)); },
             {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
            {"colour: red, green, blue, alpha", [](Archive& a) { a.WriteColor(u"c", Color(1.0f, 0.0f, 0.0f, 2.0f)); },
             {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x40}},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(row.expected, Written(row.write)) << row.name;
        }
    }

    TEST(BitStreamArchive, PositionAndSizeFollowTheBitsWritten)
    {
        Kvar::Test::ReportCapture capture;
        BitStreamArchive stream;
        stream.WriteBits(u"k", 0x1FFu, 9);
        // Nine bits are one full byte and one bit, so the position is byte 1, bit 1, while the
        // length counts the begun byte and is 2.
        EXPECT_EQ(1, stream.GetCurrentPos());
        EXPECT_EQ(1, stream.GetBitIndex());
        EXPECT_EQ(2, stream.GetDataLength());
        EXPECT_EQ(2, stream.GetSize());
        // Seven more bits make 16. The position moves on to byte 2, bit 0, but no third byte is
        // begun, so the size stays 2.
        stream.WriteBits(u"k", 0x7Fu, 7);
        EXPECT_EQ(2, stream.GetCurrentPos());
        EXPECT_EQ(0, stream.GetBitIndex());
        EXPECT_EQ(2, stream.GetSize());
    }

    TEST(BitStreamArchive, ValuesReadBackInTheOrderWritten)
    {
        Kvar::Test::ReportCapture capture;
        // The second bool starts a new byte after 1 + 2 + 5 = 8 bits, so the float, the double and
        // the string behind it all lie one bit off the byte borders.
        BitStreamArchive out;
        out.WriteBool(u"b", true);
        out.WriteBits(u"two", 3u, 2);
        out.WriteBits(u"five", 0u, 5);
        out.WriteBool(u"b", true);
        out.WriteFloat(u"f", 1.0f);
        out.WriteDouble(u"d", 0.1);
        out.WriteString(u"s", u"h\u00E9\xD83D\xDE00");

        BitStreamArchive in(out.GetDataLength(), out.GetData());
        bool first = false;
        unsigned int two = 0;
        // Starts at 9 because the value sent is 0; a read that did nothing would otherwise pass.
        unsigned int five = 9;
        bool second = false;
        float f = 0.0f;
        double d = 0.0;
        FixedString<8> s;
        in.ReadBool(u"b", first);
        in.ReadBits(u"two", two, 2);
        in.ReadBits(u"five", five, 5);
        in.ReadBool(u"b", second);
        in.ReadFloat(u"f", f);
        in.ReadDouble(u"d", d);
        in.ReadString(u"s", s.GetData(), 8);
        EXPECT_TRUE(first);
        EXPECT_EQ(3u, two);
        EXPECT_EQ(0u, five);
        EXPECT_TRUE(second);
        EXPECT_EQ(1.0f, f);
        EXPECT_EQ(0.1, d);
        // The surrogate pair goes as two units, making four in all, which fit the buffer of 8 with
        // the terminator.
        EXPECT_EQ(std::u16string(u"h\u00E9\xD83D\xDE00"), std::u16string(s.Get()));
        EXPECT_FALSE(in.HasReadFailed());
        // The message is 8 + 1 + 32 + 64 + 8 + 4 * 32 = 241 bits in 31 bytes, which leaves 7 bits
        // of padding.
        EXPECT_EQ(0, in.GetBitsRemaining() / 8) << "only the padding of the last byte is left";
    }

    TEST(BitStreamArchive, ARecordSurvivesBitForBit)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::Everything original = Kvar::Test::Everything::Sample();
        // Values no text form keeps: a NaN payload, -0.0, a subnormal.
        original.m_Scale = std::bit_cast<float>(0x7FC01234u);
        original.m_Position.x = -0.0f;
        original.m_Mass = std::numeric_limits<double>::denorm_min();
        const Bytes first = WrittenRecord(original);

        BitStreamArchive in(int(first.size()), first.data());
        Kvar::Test::Everything copy;
        in.ReadObject(u"Everything", copy);
        EXPECT_FALSE(in.HasReadFailed());
        // Compared as bit patterns: a NaN is not equal to itself, and -0.0 equals 0.0, so
        // comparing the floats would fail for the one and prove nothing for the other.
        EXPECT_EQ(0x7FC01234u, std::bit_cast<uint32_t>(copy.m_Scale));
        EXPECT_EQ(0x80000000u, std::bit_cast<uint32_t>(copy.m_Position.x));
        EXPECT_EQ(original.m_Mass, copy.m_Mass);
        EXPECT_EQ(original.m_Name, copy.m_Name);
        EXPECT_EQ(original.m_Inner.m_Name, copy.m_Inner.m_Name);
        EXPECT_EQ(5u, copy.m_Bits);
        // Writing the copy again and comparing the bytes covers the fields of the record that are
        // not compared by name above.
        EXPECT_EQ(first, WrittenRecord(copy));
    }

    // A body from another machine may end anywhere: every cut of a real
    // message reads without touching memory outside the stream (the
    // sanitizers watch), reports once, and fails.
    TEST(BitStreamArchive, EveryTruncatedBodyFailsAndKeepsWhyWithoutAReport)
    {
        Kvar::Test::Everything original = Kvar::Test::Everything::Sample();
        Bytes full;
        {
            Kvar::Test::ReportCapture capture;
            full = WrittenRecord(original);
        }
        // Stops one short of the full size, as the whole message would read without failing. Even
        // the longest cut must fail, because the last byte of a message holds at least one bit of
        // data.
        for (size_t cut = 0; cut < full.size(); ++cut)
        {
            Kvar::Test::ReportCapture capture;
            // Its own copy, exactly cut bytes long, so a read one byte beyond is caught.
            const std::unique_ptr<uint8_t[]> body(new uint8_t[cut > 0 ? cut : 1]);
            std::copy(full.begin(), full.begin() + cut, body.get());
            // For a cut of 0 the block still has one byte, but the stream is told that there are
            // none.
            BitStreamArchive in(int(cut), body.get());
            Kvar::Test::Everything copy;
            in.ReadObject(u"Everything", copy);
            capture.ExpectNone();
            EXPECT_TRUE(in.HasReadFailed()) << cut;
            // The reason stands without the name of a field, unlike the reasons for strings and
            // counts, which begin with the key.
            EXPECT_EQ(std::u16string(u"The message ends before its fields do."), std::u16string(in.GetReadFailure())) << cut;
        }
    }

    TEST(BitStreamArchive, BitsPastTheEndReadAsZero)
    {
        Kvar::Test::ReportCapture capture;
        // The two bytes become the low half of the first value, lowest byte first, and the 16 bits
        // that are not there are zero: 0x0000CDAB.
        const uint8_t body[] = {0xAB, 0xCD};
        BitStreamArchive in(2, body);
        unsigned int partial = 7;
        int missing = 7;
        bool flag = true;
        in.ReadUnsignedInt(u"partial", partial);
        in.ReadInt(u"missing", missing);
        in.ReadBool(u"flag", flag);
        capture.ExpectNone();
        EXPECT_EQ(0xCDABu, partial);
        // Values wholly past the end are set to zero or false. A binary file archive leaves them
        // as they were, so code that reads from both cannot count on a default surviving here.
        EXPECT_EQ(0, missing);
        EXPECT_FALSE(flag);
        EXPECT_TRUE(in.HasReadFailed());

        // No bytes and no pointer is a body like any other that ends too early. The string's
        // length reads as zero, which empties the text.
        BitStreamArchive empty(0, nullptr);
        FixedString<4> text(u"old");
        empty.ReadString(u"s", text.GetData(), 4);
        capture.ExpectNone();
        EXPECT_EQ(std::u16string(), std::u16string(text.Get()));
        EXPECT_TRUE(empty.HasReadFailed());

        // A size that cannot be right gives an empty body, not a copy.
        BitStreamArchive negative(-1, body);
        // The size is reported when the stream is made. From then on it behaves as an empty body,
        // whose failed reads are kept and not reported.
        capture.Expect({u"newSize >= 0"});
        bool bit = true;
        negative.ReadBool(u"b", bit);
        capture.ExpectNone();
        EXPECT_FALSE(bit);
        EXPECT_TRUE(negative.HasReadFailed());
        EXPECT_EQ(std::u16string(u"The message ends before its fields do."), std::u16string(negative.GetReadFailure()));
    }

    TEST(BitStreamArchive, HostileStringsStayInsideTheBufferAndTheStream)
    {
        struct Row
        {
            const char* name;
            std::function<void(BitStreamArchive&)> write; // then an int 5
            std::u16string expected;
            // Why the read failed: "" when it did not.
            std::u16string failure;
        };
        // The buffer of 4 holds three characters and the terminator. Of "abcdefgh" three units are
        // kept and five are still read past, 160 bits, so that the int behind them is found.
        const Row rows[] = {
            {"fits", [](BitStreamArchive& s) { s.WriteString(u"s", u"abc"); }, u"abc", u""},
            {"longer than the buffer: cut, the rest passed over",
             [](BitStreamArchive& s) { s.WriteString(u"s", u"abcdefgh"); }, u"abc",
             u"s: The string is longer than its field holds."},
            {"a unit of more than 16 bits",
             [](BitStreamArchive& s) {
                 // Builds the string by hand, as WriteString takes 16-bit units and could not send
                 // this one: an 8-bit length, then 32 bits a unit. The low 16 bits of 0x10041 are
                 // 0x41, so the text reads as "AB" while the read is marked failed.
                 s.WriteBits(u"length", 2u, 8);
                 s.WriteUnsignedInt(u"unit", 0x10041u);
                 s.WriteUnsignedInt(u"unit", 0x42u);
             },
             u"AB", u"s: A string unit holds more than 16 bits."},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            BitStreamArchive out;
            row.write(out);
            out.WriteInt(u"after", 5);
            BitStreamArchive in(out.GetDataLength(), out.GetData());
            FixedString<4> text(u"old");
            int after = 0;
            in.ReadString(u"s", text.GetData(), 4);
            in.ReadInt(u"after", after);
            EXPECT_EQ(row.expected, std::u16string(text.Get())) << row.name;
            // Holds for the failed rows as well: a bad string does not shift what follows it.
            EXPECT_EQ(5, after) << row.name;
            EXPECT_EQ(!row.failure.empty(), in.HasReadFailed()) << row.name;
            EXPECT_EQ(row.failure, std::u16string(in.GetReadFailure())) << row.name;
            capture.ExpectNone();
        }
    }

    TEST(BitStreamArchive, ALongStringIsCutSoItsLengthAndUnitsAgree)
    {
        // 255 is the largest length its 8 bits can hold, so the three lengths are the last that
        // fits, the first that does not, and one well beyond.
        for (const int length : {255, 256, 300})
        {
            Kvar::Test::ReportCapture capture;
            const std::u16string text(size_t(length), u'x');
            BitStreamArchive out;
            out.WriteString(u"s", text.c_str());
            out.WriteInt(u"after", 5);
            if (length > 255)
            {
                capture.Expect({u"(unsigned int)(*data) <= CreateLargestUInt(bitCount)"});
            }
            EXPECT_EQ(length > 255, out.HasWriteFailed()) << length;

            BitStreamArchive in(out.GetDataLength(), out.GetData());
            FixedString<512> read;
            int after = 0;
            in.ReadString(u"s", read.GetData(), 512);
            in.ReadInt(u"after", after);
            // The writer cuts the units along with the length. If it sent just the low 8 bits of
            // the length, 300 would go as 44 and the reader would take the 45th unit for the int
            // that follows.
            EXPECT_EQ(255, read.GetLength()) << length;
            EXPECT_EQ(5, after) << length;
            // The cut message is whole in itself, so the reader cannot tell that text was lost;
            // the writer's failure flag is the one sign of it.
            EXPECT_FALSE(in.HasReadFailed());
        }
    }

    TEST(BitStreamArchive, BitCountsOutsideTheirRange)
    {
        Kvar::Test::ReportCapture capture;
        BitStreamArchive out;
        // A count of zero is reported and adds no bits, but it does not mark the message as
        // failed.
        out.WriteBits(u"none", 1u, 0);
        capture.Expect({u"bitCount > 0"});
        EXPECT_EQ(0, out.GetDataLength());
        EXPECT_FALSE(out.HasWriteFailed());

        // The low bits still go, so the reader stays aligned.
        out.WriteBits(u"big", 5u, 2);
        capture.Expect({u"(unsigned int)(*data) <= CreateLargestUInt(bitCount)"});
        EXPECT_TRUE(out.HasWriteFailed());

        out.WriteBits(u"wide", 0xFFFFFFFFu, 40);
        capture.Expect({u"(unsigned int)(bitCount) <= (sizeof(unsigned int) * 8U)"});
        // 34 bits in all. The low two bits of 5 are 01, and the count of 40 is held to 32, all
        // ones. Bit 0 set, bit 1 clear and six ones make 0xFD, then three bytes of 0xFF, and the
        // last two ones make 0x03.
        EXPECT_EQ(Bytes({0xFD, 0xFF, 0xFF, 0xFF, 0x03}), Sent(out));

        BitStreamArchive in(out.GetDataLength(), out.GetData());
        unsigned int none = 9;
        unsigned int big = 9;
        unsigned int wide = 9;
        // A count below one takes no bits and gives 0, so the next read still starts at the first
        // bit of the message.
        in.ReadBits(u"none", none, -1);
        in.ReadBits(u"big", big, 2);
        in.ReadBits(u"wide", wide, 40);
        capture.Expect({u"bitCount > 0", u"(unsigned int)(bitCount) <= (sizeof(unsigned int) * 8U)"});
        EXPECT_EQ(0u, none);
        EXPECT_EQ(1u, big);
        // The reader holds 40 to 32 bits just as the writer does, which keeps the two in step. The
        // misuse is reported without failing the read.
        EXPECT_EQ(0xFFFFFFFFu, wide);
        EXPECT_FALSE(in.HasReadFailed());
    }

    TEST(BitStreamArchive, ARestartedStreamOverwritesAndSendsOnlyTheNewMessage)
    {
        Kvar::Test::ReportCapture capture;
        BitStreamArchive stream;
        stream.WriteUnsignedInt(u"k", 0xFFFFFFFFu);
        stream.WriteBits(u"big", 4u, 2);
        capture.Expect({u"(unsigned int)(*data) <= CreateLargestUInt(bitCount)"});
        EXPECT_TRUE(stream.HasWriteFailed());

        // Goes back to the first bit and clears the failure, but keeps the bytes already there.
        stream.Restart();
        EXPECT_FALSE(stream.HasWriteFailed()) << "a failure belongs to the message it happened in";
        stream.WriteBits(u"k", 0u, 3);
        stream.WriteBool(u"b", true);
        // The new message is three zero bits and a one. Bits 4 to 7 are still ones from the first
        // message, so the byte is 0xF8 and not 0x08.
        EXPECT_EQ(Bytes({0xF8}), Sent(stream)) << "bits beyond the new data keep the older message";
        // The older message took 34 bits, so five bytes. The size still counts them, which is why
        // the data length has to be used for what is sent.
        EXPECT_EQ(5, stream.GetSize());
        EXPECT_EQ(0xF8, stream.GetData()[0]);
        EXPECT_EQ(0xFF, stream.GetData()[1]);
    }

    TEST(BitStreamArchive, ALongMessageGrowsToExactlyItsBytes)
    {
        Kvar::Test::ReportCapture capture;
        BitStreamArchive out;
        constexpr int COUNT = 100000;
        for (int i = 0; i < COUNT; ++i)
        {
            // A round is 33 bits, one more than whole bytes, so the int starts one bit further on
            // each time and passes through all eight bit offsets.
            out.WriteBool(u"b", (i & 1) != 0);
            out.WriteInt(u"i", i);
        }
        // 3,300,000 bits are exactly 412,500 bytes; the 7 would round up a count that did not
        // divide evenly.
        EXPECT_EQ((COUNT * 33 + 7) / 8, out.GetSize());
        BitStreamArchive in(out.GetDataLength(), out.GetData());
        int mismatches = 0;
        for (int i = 0; i < COUNT; ++i)
        {
            bool b = false;
            // No int sent is negative, so a value left unread cannot pass for a match.
            int value = -1;
            in.ReadBool(u"b", b);
            in.ReadInt(u"i", value);
            mismatches += (b != ((i & 1) != 0) || value != i) ? 1 : 0;
        }
        EXPECT_EQ(0, mismatches);
        EXPECT_FALSE(in.HasReadFailed());
    }

    // A count is checked against the bits that remain, not the bytes: twenty
    // bools take three bytes here, though each takes a byte in a file.
    TEST(BitStreamArchive, CountsAreBoundedByTheBitsThatRemain)
    {
        struct Row
        {
            const char* name;
            // What the message claims, set apart from boolsSent, the number of items that really
            // follow.
            unsigned int count;
            int boolsSent;
            size_t itemsRead;
            std::u16string report;
        };
        // In the first row the message is 32 + 20 = 52 bits in seven bytes, so after the count 24
        // bits remain, padding included, and 20 items pass. A million do not, and 0xFFFFFFFF is
        // taken as -1.
        const Row rows[] = {
            {"twenty one-bit items", 20, 20, 20, u""},
            {"more items than bits", 1000000, 20, 0,
             u"flagCount: Invalid count 'flagCount' = 1000000: negative, or more items than the rest of the input can "
             u"hold."},
            {"a count that is negative as an int", 0xFFFFFFFFu, 0, 0,
             u"flagCount: Invalid count 'flagCount' = -1: negative, or more items than the rest of the input can "
             u"hold."},
        };
        for (const Row& row : rows)
        {
            Kvar::Test::ReportCapture capture;
            BitStreamArchive out;
            out.WriteUnsignedInt(u"flagCount", row.count);
            for (int i = 0; i < row.boolsSent; ++i)
            {
                out.WriteBool(u"flag", i % 3 == 0);
            }
            BitStreamArchive in(out.GetDataLength(), out.GetData());
            DynamicVector<bool, 0> flags;
            ArchiveReader io{in};
            // Reads the count under the first key and checks it before any item is read, so a
            // refused count leaves the list empty.
            io.Counted(u"flagCount", u"flag", flags);
            EXPECT_EQ(row.itemsRead, size_t(flags.Size())) << row.name;
            EXPECT_EQ(!row.report.empty(), in.HasReadFailed()) << row.name;
            // The reason begins with the key of the count and also shows the value as a signed
            // int. It is kept in the stream and not reported.
            EXPECT_EQ(row.report, std::u16string(in.GetReadFailure())) << row.name;
            capture.ExpectNone();
        }
    }
}
