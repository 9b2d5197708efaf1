/*
 * Covers the fixed and growing strings and the free functions on them: copying, comparing,
 * editing, value formatting and conversion to and from UTF-8. Fixed buffers are filled exactly to
 * their limit and then past it, since the two cases differ in result and in reports. Most tests
 * hold a ReportCapture, and Expect uses up what it matches, so a later ExpectNone covers only the
 * calls made since.
 */
#include "Engine/String/DynamicString.h"
#include "Engine/String/FixedString.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // A copy that is too long reports twice: first the failed length check, then the failed
        // copy.
        const std::u16string CUT_REPORTS[] = {u"GetLength( source ) < destination.m_BufferSize", u"! FAILED( hr )"};
    }

    TEST(FixedString, CopiesThatDoNotFitAreCutAndReported)
    {
        Kvar::Test::ReportCapture capture;
        // Twenty characters and the terminator fill the 21 units exactly.
        FixedString<21> exact(u"abcdefghijklmnopqrst");
        EXPECT_EQ(20, exact.GetLength());
        capture.ExpectNone();

        FixedString<21> cut(u"abcdefghijklmnopqrstuvwxy");
        EXPECT_EQ(std::u16string(u"abcdefghijklmnopqrst"), cut.Get());
        capture.Expect({CUT_REPORTS[0], CUT_REPORTS[1]});

        FixedString<21> truncated;
        // SetTruncated makes the same cut from 25 to 20 characters, but without a report.
        truncated.SetTruncated(u"abcdefghijklmnopqrstuvwxy");
        EXPECT_TRUE(truncated == cut);
        capture.ExpectNone();

        // Copying a string onto itself, as an object or through its own buffer, must keep the
        // text.
        const FixedString<21>& same = cut;
        cut = same;
        cut = cut.Get();
        EXPECT_TRUE(cut == u"abcdefghijklmnopqrst");
        capture.ExpectNone();
    }

    TEST(String, CompareAndEquality)
    {
        Kvar::Test::ReportCapture capture;
        // Order goes by code unit, not alphabet: a is 97 and B is 66, so a is greater.
        EXPECT_EQ(1, String::Compare(u"a", u"B"));
        EXPECT_EQ(-1, String::Compare(u"B", u"a"));
        EXPECT_EQ(1, String::Compare(u"ab", u"a"));
        EXPECT_EQ(0, String::Compare(u"", u""));
        // Units compare as unsigned; as a signed 16-bit value 0xFFFF would be -1 and sort before
        // a.
        EXPECT_EQ(1, String::Compare(u"\xFFFF", u"a"));
        EXPECT_TRUE(String::IsEqualNoCase(u"Mesh", u"MESH"));
        EXPECT_FALSE(String::IsEqualNoCase(u"Mesh", u"Meshes"));
        // These two differ by 0x20, just as upper and lower case letters do, so ignoring that bit
        // for all characters would wrongly match them.
        EXPECT_FALSE(String::IsEqualNoCase(u"[", u"{"));
        EXPECT_TRUE(String::IsBlank(u" \t\n"));
        EXPECT_FALSE(String::IsBlank(u" x"));
        capture.ExpectNone();
        // A null second string is reported and sorts before any text used here.
        EXPECT_EQ(1, String::Compare(u"a", nullptr));
        capture.Expect({u"s2 != NULL"});
    }

    TEST(String, LengthOfARange)
    {
        Kvar::Test::ReportCapture capture;
        const char16_t* text = u"abcdef";
        // The end pointer is exclusive: the range holds b, c and d.
        EXPECT_EQ(3, String::GetLength(text + 1, text + 4));
        EXPECT_EQ(0, String::GetLength(text, text));
        capture.ExpectNone();
    }

    TEST(String, AppendAndSubString)
    {
        Kvar::Test::ReportCapture capture;
        FixedString<8> s(u"abc");
        String::Append(s, u"def");
        EXPECT_TRUE(s == u"abcdef");
        capture.ExpectNone();
        // 6 + 3 is not below 8, so only g still fits before the terminator.
        String::Append(s, u"ghi");
        EXPECT_TRUE(s == u"abcdefg");
        capture.Expect({u"GetLength( destination.m_Buffer ) + GetLength( source ) < destination.m_BufferSize",
                        u"! FAILED( hr )"});

        FixedString<8> sub;
        String::CopySubString(2, sub, 3, u"abcdefgh");
        EXPECT_TRUE(sub == u"cde");
        // Only two characters remain from position 6; asking for five is not an error.
        String::CopySubString(6, sub, 5, u"abcdefgh");
        EXPECT_TRUE(sub == u"gh");
        capture.ExpectNone();
        // The requested count is checked against the buffer: 9 is too many for 8 units, so seven
        // characters are kept.
        String::CopySubString(0, sub, 9, u"abcdefghij");
        EXPECT_TRUE(sub == u"abcdefg");
        capture.Expect({u"nCount < destination.m_BufferSize", u"! FAILED( hr )"});

        // The buffer is already full with seven characters. AppendChar tells this by its result
        // alone and reports nothing.
        EXPECT_TRUE(String::AppendChar(sub, u'x') == false);
        FixedString<4> small(u"ab");
        EXPECT_TRUE(String::AppendChar(small, u'c'));
        EXPECT_FALSE(String::AppendChar(small, u'd'));
        EXPECT_TRUE(small == u"abc");
        capture.ExpectNone();
    }

    TEST(String, Insert)
    {
        Kvar::Test::ReportCapture capture;
        FixedString<5> s(u"ac");
        String::Insert(s, 1, u'b');
        // A position equal to the length is valid and appends.
        String::Insert(s, 3, u'd');
        EXPECT_TRUE(s == u"abcd");
        capture.ExpectNone();
        // Unlike Append, Insert does not cut: when the result would not fit, the text stays as it
        // was.
        String::Insert(s, 0, u'z');
        EXPECT_TRUE(s == u"abcd");
        capture.Expect({u"newLength < destination.m_BufferSize"});
        // The first failed check does not end the checking, so a bad position in a full string
        // gives both reports.
        String::Insert(s, 9, u'z');
        capture.Expect({u"position <= GetLength( destination.m_Buffer )", u"newLength < destination.m_BufferSize"});
    }

    TEST(String, Replace)
    {
        Kvar::Test::ReportCapture capture;
        FixedString<64> s(u"one\ntwo\n");
        // The replacement contains the searched text, so the search must go on after the inserted
        // part or it would never finish.
        String::Replace(s, u"\n", u"\r\n");
        EXPECT_TRUE(s == u"one\r\ntwo\r\n");
        String::Replace(s, u"xyz", u"Q");
        EXPECT_TRUE(s == u"one\r\ntwo\r\n");
        String::Replace(s, u"\r", u"");
        EXPECT_TRUE(s == u"one\ntwo\n");
        FixedString<64> mesh(u"Frigate.MESH.MESH");
        String::Replace(mesh, u".MESH", u"");
        EXPECT_TRUE(mesh == u"Frigate");
        FixedString<64> overlap(u"aaaa");
        // Matches do not overlap: aaaa holds two of aa, each becoming three letters, six in all.
        String::Replace(overlap, u"aa", u"aaa");
        EXPECT_TRUE(overlap == u"aaaaaa");
        capture.ExpectNone();
        FixedString<6> small(u"aaaaa");
        // Five letters would become ten; the buffer keeps five and the cut is reported.
        String::Replace(small, u"a", u"bb");
        EXPECT_TRUE(small == u"bbbbb");
        capture.Expect({u"! FAILED( hr )"});
    }

    TEST(String, ToLower)
    {
        // An array, because ToLower changes the text in place; the accented letter shows that it
        // reaches beyond ASCII.
        char16_t text[] = u"MiXeD 42 \u00C9";
        String::ToLower(text);
        EXPECT_EQ(std::u16string(u"mixed 42 \u00E9"), text);
    }

    TEST(String, FormatValue)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            int kind;
            float value;
            const char16_t* expected;
        };
        // Kind 0 rounds down, so -0.5 gives -1. Kind 1 rounds ties to even: 2.5 gives 2 and 3.5
        // gives 4. Kinds 5 to 8 show the value times 100 as a percentage, 6 and 8 with a plus sign
        // for positive values.
        const Case cases[] = {
            {0, -0.5f, u"-1"}, {0, 2.9f, u"2"},      {1, 2.5f, u"2"},      {1, 3.5f, u"4"},
            {2, 2.5f, u"2"},   {3, 1.25f, u"1.2"},   {4, 1.005f, u"1.00"}, {5, 0.5f, u"50%"},
            {6, 0.25f, u"+25%"}, {6, -0.25f, u"-25%"}, {7, 0.125f, u"12.50%"}, {8, 0.125f, u"+12.50%"},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(std::u16string(c.expected), String::FormatValue(c.kind, c.value)) << c.kind << " " << c.value;
        }
        capture.ExpectNone();
        // An unknown kind is reported and yields the text of the last valid call, kind 8 with
        // 0.125, so this line depends on the final table entry.
        EXPECT_EQ(std::u16string(u"+12.50%"), String::FormatValue(9, 1.0f));
        capture.Expect({u"false"});
        // Float::ToString numbers its formats differently: 2 is a percentage here, but a plain
        // number in FormatValue.
        EXPECT_EQ(std::u16string(u"50%"), Float::ToString(2, 0.5f));
        EXPECT_EQ(std::u16string(u"3"), Float::ToString(7, 3.7f));
        capture.Expect({u"false"});
        EXPECT_EQ(std::u16string(u"-17"), String::IntToString(-17));
    }

    TEST(String, SplitTimeOfDay)
    {
        TimeOfDay t;
        // 90061 is 86400 + 3600 + 60 + 1: the full day is dropped, leaving one of each.
        String::SplitTimeOfDay(t, 90061.0f);
        EXPECT_EQ(1.0f, t.m_Seconds);
        EXPECT_EQ(1.0f, t.m_Minutes);
        EXPECT_EQ(1.0f, t.m_Hours);
        // Exactly one day stays 24 hours and does not wrap to 0.
        String::SplitTimeOfDay(t, 86400.0f);
        EXPECT_EQ(0.0f, t.m_Seconds);
        EXPECT_EQ(0.0f, t.m_Minutes);
        EXPECT_EQ(24.0f, t.m_Hours);
        String::SplitTimeOfDay(t, 3725.5f);
        EXPECT_EQ(5.5f, t.m_Seconds);
        EXPECT_EQ(2.0f, t.m_Minutes);
        EXPECT_EQ(1.0f, t.m_Hours);
    }

    TEST(String, NarrowConversions)
    {
        Kvar::Test::ReportCapture capture;
        char16_t wide[8];
        String::ToWide("h\xC3\xA9llo", wide, 8);
        EXPECT_EQ(std::u16string(u"h\u00E9llo"), wide);
        EXPECT_STREQ("h\xC3\xA9llo", String::ToNarrow(u"h\u00E9llo"));
        // One character outside the 16-bit range is two units in the wide text and must join into
        // a single four-byte UTF-8 sequence.
        EXPECT_STREQ("\xF0\x9F\x98\x80", String::ToNarrow(u"\U0001F600"));
        capture.ExpectNone();
        String::ToWide("too long for it", wide, 8);
        EXPECT_EQ(std::u16string(u"too lon"), wide);
        capture.Expect({u"nResult != 0"});
        // ToNarrow returns at most 255 bytes; longer text is cut and reported.
        const std::u16string longText(300, u'n');
        EXPECT_EQ(255u, std::string(String::ToNarrow(longText.c_str())).size());
        capture.Expect({u"nResult != 0"});
    }

    TEST(DynamicString, GrowsToExactlyWhatItNeeds)
    {
        Kvar::Test::ReportCapture capture;
        DynamicString s;
        // Even an empty string counts one unit, for its terminator.
        EXPECT_EQ(1, s.GetBufferSize());
        EXPECT_EQ(std::u16string(u""), s.Get());
        s.Append(u"abc");
        EXPECT_EQ(4, s.GetBufferSize());
        s.Append(u"de");
        EXPECT_EQ(6, s.GetBufferSize());
        // A shorter text keeps the larger buffer.
        s = u"x";
        EXPECT_EQ(6, s.GetBufferSize());
        EXPECT_EQ(std::u16string(u"x"), s.Get());
        // The source is the string's own buffer, and appending overwrites its terminator, so the
        // copy must not look for the end while writing.
        s.Append(s.Get());
        EXPECT_EQ(std::u16string(u"xx"), s.Get());
        capture.ExpectNone();
    }

    TEST(DynamicString, ConvertEscapedNewLines)
    {
        // Only a backslash followed by n becomes a line break; the \t pair and the single
        // backslash at the end stay as they are.
        DynamicString s(u"a\\nb\\tc\\");
        s.ConvertEscapedNewLines();
        EXPECT_EQ(std::u16string(u"a\nb\\tc\\"), s.Get());
    }
}
