/*
 * Checks how one line of archive text is put together in a fixed buffer and how such a line is
 * taken apart again. The builder gets its pieces in order, remembers in WasCut that something did
 * not fit, and ends the line with CR LF. Its limit counts UTF-16 units while the results are
 * compared in UTF-8 bytes, so the two numbers differ once text leaves ASCII. The scanner is a
 * chain of steps over a begin and end pointer, which stops taking values at the first step that
 * does not match.
 */
#include "Engine/Archive/TextLineBuilder.h"
#include "Engine/Archive/TextLineScanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Kvar
{
    namespace
    {
        // Gives each test a buffer and a builder that writes into it. The builder is tied to this
        // object's own bytes, so a Line has to stay where it was made.
        struct Line
        {
            char bytes[TextLineBuilder::MAX_BYTES];
            TextLineBuilder builder{bytes};

            // End adds CR LF, so the result is two bytes longer than the content. Call it once,
            // after the last piece.
            std::string Finish() { return std::string(bytes, builder.End()); }
        };
    }

    TEST(TextLineBuilder, EncodesLabelsAndQuotedTextAsUtf8)
    {
        Line line;
        line.builder.Text(u"name\u00E9");
        line.builder.Ascii(' ');
        // The last character is a surrogate pair, two units that have to become one sequence of
        // four bytes.
        EXPECT_TRUE(line.builder.QuotedText(u"a\u20AC\U0001F600"));
        EXPECT_EQ("name\xC3\xA9 \"a\xE2\x82\xAC\xF0\x9F\x98\x80\"\r\n", line.Finish());
        EXPECT_FALSE(line.builder.WasCut());
    }

    TEST(TextLineBuilder, LabelsAreCopiedWholeOrCutAtTheLimit)
    {
        struct Row
        {
            int before;          // plain characters already on the line
            std::u16string text; // the label
            size_t written;      // bytes of the label on the line
            bool cut;
        };
        // The limit is 1023 units, not bytes: after 1020 dots, "abé" still fits as three units
        // although it takes four bytes. After 1021 dots only "ab" fits, because é would be unit
        // 1024.
        const Row rows[] = {
            {0, u"", 0, false},
            {0, u"Position", 8, false},
            {0, std::u16string(1023, u'a'), 1023, false},
            {0, std::u16string(1100, u'a'), 1023, true},
            {1020, u"abc", 3, false},
            {1020, u"abcd", 3, true},
            // Anything but plain ASCII takes the unit-by-unit way, from the start.
            {0, u"keyé", 5, false},
            {1020, u"abé", 4, false},
            {1021, u"abé", 2, true},
            // Short labels go in one run of up to sixteen units when the line
            // has room for sixteen: both sides of that run's length and room,
            // and a unit above ASCII at its last place and just past it.
            {0, std::u16string(15, u'a'), 15, false},
            {0, std::u16string(16, u'a'), 16, false},
            {0, std::u16string(17, u'a'), 17, false},
            {0, std::u16string(15, u'a') + u"é", 17, false},
            {0, std::u16string(16, u'a') + u"é", 18, false},
            {1007, std::u16string(16, u'a'), 16, false},
            {1007, std::u16string(17, u'a'), 16, true},
            {1008, std::u16string(16, u'a'), 15, true},
            {1008, std::u16string(15, u'a'), 15, false},
        };
        for (const Row& row : rows)
        {
            Line line;
            const std::string before(size_t(row.before), '.');
            line.builder.Ascii(before.c_str(), row.before);
            line.builder.Text(row.text.c_str());
            const std::string written = line.Finish();
            // The 2 is the CR LF. A wrong length stops the test here, before substr is asked for a
            // place that may not exist.
            ASSERT_EQ(before.size() + row.written + 2, written.size()) << row.before << " " << row.text.size();
            EXPECT_EQ(row.cut, line.builder.WasCut()) << row.before << " " << row.text.size();
            std::string expected;
            for (char16_t unit : row.text)
            {
                // Rebuilds the label up to the expected byte count. For "abé" with 4 bytes, "ab"
                // gives 2, which is below 4, so é is added; with 2 bytes the loop adds nothing
                // more. Units from 0x80 up are taken to be é, so a row with another such character
                // needs a change here.
                if (expected.size() < row.written)
                {
                    expected += unit < 0x80 ? std::string(1, char(unit)) : std::string("\xC3\xA9");
                }
            }
            EXPECT_EQ(expected, written.substr(before.size(), row.written)) << row.before << " " << row.text.size();
        }
    }

    TEST(TextLineBuilder, TextThatWouldBreakTheLineIsAlteredAndFlagged)
    {
        struct Row
        {
            const char16_t* text;
            const char* written;
        };
        // A double quote becomes an apostrophe, CR and LF become one space each, and half a
        // surrogate pair becomes U+FFFD, three bytes in UTF-8.
        const Row rows[] = {
            {u"say \"hi\"", "\"say 'hi'\""},
            {u"two\r\nlines", "\"two  lines\""},
            {u"lone \xD800 half", "\"lone \xEF\xBF\xBD half\""},
        };
        for (const Row& row : rows)
        {
            Line line;
            EXPECT_FALSE(line.builder.QuotedText(row.text));
            EXPECT_EQ(std::string(row.written) + "\r\n", line.Finish());
        }
    }

    TEST(TextLineBuilder, CutsALineAtTheReadersLimit)
    {
        // 1023 units fit exactly; the closing quote of a longer string is lost.
        std::u16string text(1020, u'x');
        Line exact;
        exact.builder.Ascii('k');
        // One label unit, two quotes and 1020 units of text make 1023.
        EXPECT_TRUE(exact.builder.QuotedText(text.c_str()));
        EXPECT_FALSE(exact.builder.WasCut());
        EXPECT_EQ(1023u + 2, exact.Finish().size());

        Line over;
        over.builder.Ascii("ke", 2);
        // The longer label moves the sum to 1024, so the text still fits and its closing quote
        // does not.
        over.builder.QuotedText(text.c_str());
        EXPECT_TRUE(over.builder.WasCut());
        const std::string written = over.Finish();
        EXPECT_EQ(1023u + 2, written.size());
        // Index 1022 is the last place before CR LF; a quote here would mean that text had been
        // dropped instead.
        EXPECT_EQ('x', written[1022]);

        // A surrogate pair is never split by the cut; multi-byte text stays in bounds.
        std::u16string wide(1010, u'\u20AC');
        Line euros;
        euros.builder.QuotedText(wide.c_str());
        // The quoted text is 1012 units long, still below the limit, but already 3032 bytes. The
        // number has 39 digits before its point and takes the line over.
        euros.builder.Fixed(3e38f, 6);
        EXPECT_TRUE(euros.builder.WasCut());
        EXPECT_LE(euros.Finish().size(), size_t(TextLineBuilder::MAX_BYTES));
    }

    TEST(TextLineScanner, CountsFieldsUntilTheFirstMismatch)
    {
        struct Row
        {
            const char* text;
            int fields;
        };
        // Only numbers count as fields, so a missing closing bracket still leaves 2 in the fifth
        // row. Space also matches where there is no blank, as "[1 2 3]" shows.
        const Row rows[] = {
            {" [ 1.000000 2.5 -3 ]\n", 3},
            {"[1 2 3]", 3},
            {" [ 1.0 x 3 ]", 1},
            {" ( 1 2 3 )", 0},
            {" [ 1.0 2.0", 2},
            {"", 0},
        };
        for (const Row& row : rows)
        {
            // No row contains a 9, so a 9 left in v means that the scanner did not write there.
            float v[3] = {9, 9, 9};
            TextLineScanner scan(row.text, row.text + std::strlen(row.text));
            scan.Space().Literal('[').Float(v[0]).Float(v[1]).Float(v[2]).Space().Literal(']');
            EXPECT_EQ(row.fields, scan.Fields()) << row.text;
            // Fields after the mismatch keep their values.
            for (int i = row.fields; i < 3; ++i)
            {
                EXPECT_EQ(9.0f, v[i]) << row.text;
            }
        }

        const char* exact = " 0.10 Bits=1036831949\r\n";
        float rounded = 0;
        int32_t bits = 0;
        TextLineScanner scan(exact, exact + std::strlen(exact));
        // The literal between the two numbers has to match before Int is tried, but adds nothing
        // to the count. The CR LF left unread does no harm.
        scan.Float(rounded).Space().Literal("Bits=").Int(bits);
        EXPECT_EQ(2, scan.Fields());
        EXPECT_EQ(1036831949, bits);
    }
}
