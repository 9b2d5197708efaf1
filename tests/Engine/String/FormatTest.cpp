/*
 * Checks the engine's formatter and scanner for text of char16_t units. Valid number formats go
 * through both snprintf and String::Format and must give equal text; string formats and bad calls
 * are compared with literals. Each test holds its own ReportCapture, so a call must produce the
 * right text and exactly the listed reports. Expect also uses up the reports it matches, which
 * makes the order of calls and checks matter.
 */
#include "Engine/String/DynamicString.h"
#include "Engine/String/FixedString.h"
#include "Engine/Platform/TextConversion.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace Kvar
{
    namespace
    {
        // The engine must agree with the C library on every format both understand.
        template <class... Args>
        void ExpectLikeC(const char* narrowFormat, const char16_t* wideFormat, Args... args)
        {
            // The longest result is %f of 1.0e308: 309 digits, a point and six decimals, 316
            // characters. Both buffers must stay above that, or a cut would be compared instead of
            // the format.
            char expected[512];
            std::snprintf(expected, sizeof(expected), narrowFormat, args...);
            FixedString<512> actual;
            String::Format(actual, wideFormat, args...);
            // The engine's text becomes UTF-8 so both sides compare as bytes; the format is
            // printed to show which call failed.
            EXPECT_EQ(std::string(expected), Platform::ToUtf8(actual.Get())) << narrowFormat;
        }
    }

    TEST(Format, AgreesWithTheCLibrary)
    {
        Kvar::Test::ReportCapture capture;
        ExpectLikeC("%d|%5d|%-5d|%05d|%+d|% d", u"%d|%5d|%-5d|%05d|%+d|% d", -42, 42, 42, 42, 42, 42);
        // 4294967295 is the largest 32-bit unsigned value, so a formatter that read it as signed
        // would print -1.
        ExpectLikeC("%u %x %X %#x %o", u"%u %x %X %#x %o", 4294967295u, 48879u, 48879u, 255u, 8u);
        ExpectLikeC("%x", u"%x", -1);
        // Both values need more than 32 bits, so losing the ll length would change the digits.
        ExpectLikeC("%lld %llu", u"%lld %llu", -9000000000LL, 18000000000000000000ULL);
        ExpectLikeC("%f %f %f %f", u"%f %f %f %f", 0.5, -1.25, 1e20, 123456.7890123);
        ExpectLikeC("%.2f Bits=%d", u"%.2f Bits=%d", 3.14159, 1078530011);
        ExpectLikeC("%+-.0f%%", u"%+-.0f%%", 25.0);
        // Rounding -0.4 to no decimals keeps the sign, giving -0%.
        ExpectLikeC("%+-.0f%%", u"%+-.0f%%", -0.4);
        ExpectLikeC("%10.3f|%-10.1f|%010.2f", u"%10.3f|%-10.1f|%010.2f", 3.14159, 2.5, -2.5);
        // %g changes to an exponent below 10^-4 or from 10^6 up at the default precision: 100000
        // and 0.0001 stay plain, 1e-10 does not.
        ExpectLikeC("%e %E %g %G %g", u"%e %E %g %G %g", 12345.678, 0.000123, 100000.0, 1e-10, 0.0001);
        ExpectLikeC("%f %f", u"%f %f", std::numeric_limits<double>::infinity(), -0.0);
        // Each star takes an int from the arguments before the value itself, so 6, 12 prints 12 in
        // a field of six.
        ExpectLikeC("%*d|%-*d|%.*f", u"%*d|%-*d|%.*f", 6, 12, 6, 12, 3, 1.23456);
        ExpectLikeC("%.3d|%c%c", u"%.3d|%c%c", 7, 'o', 'k');
        ExpectLikeC("%f", u"%f", 1.0e308);
        capture.ExpectNone();
    }

    TEST(Format, WideStringsWithWidthAndPrecision)
    {
        Kvar::Test::ReportCapture capture;
        FixedString<128> s;
        // loc(1) has six characters, so the left-aligned width of 8 adds two spaces before the
        // colon.
        String::Format(s, u"[%-*s: %s]", 8, u"loc(1)", u"text");
        EXPECT_TRUE(s == u"[loc(1)  : text]");
        String::Format(s, u"[%6s|%.2s|%-4s|%c]", u"ab", u"xyz", u"q", u'\u00E9');
        EXPECT_TRUE(s == u"[    ab|xy|q   |\u00E9]");
        FixedString<8> name(u"mesh");
        DynamicString dynamic(u"dyn");
        // String objects can be passed to %s directly, without Get().
        String::Format(s, u"%s/%s %%", name, dynamic);
        EXPECT_TRUE(s == u"mesh/dyn %");
        capture.ExpectNone();
    }

    TEST(Format, WrongOrMissingArgumentsAreReportedNotUndefined)
    {
        Kvar::Test::ReportCapture capture;
        FixedString<64> s;
        // A mismatch prints (?) and formatting goes on, so both conversions are reported in one
        // call.
        String::Format(s, u"%d and %s", u"text", 5);
        EXPECT_TRUE(s == u"(?) and (?)");
        capture.Expect({u"format argument matches its conversion", u"format argument matches its conversion"});
        String::Format(s, u"%d %d", 1);
        EXPECT_TRUE(s == u"1 (?)");
        capture.Expect({u"format has an argument for every conversion"});
        // An int is not converted for %f; it counts as a mismatch.
        String::Format(s, u"%f", 3);
        capture.Expect({u"format argument matches its conversion"});
        // A null string is legal and adds no report; the single report expected below belongs to
        // the lone percent sign.
        String::Format(s, u"%s", static_cast<const char16_t*>(nullptr));
        EXPECT_TRUE(s == u"(null)");
        String::Format(s, u"end %");
        EXPECT_TRUE(s == u"end ");
        capture.Expect({u"format conversion is complete"});
    }

    TEST(Format, CutsAtCapacityAndReports)
    {
        Kvar::Test::ReportCapture capture;
        // Capacity includes the terminator: five characters fit exactly, and the seven digits
        // further down are cut to 12345.
        FixedString<6> s;
        String::Format(s, u"%s", u"12345");
        EXPECT_TRUE(s == u"12345");
        capture.ExpectNone();
        String::Format(s, u"%d", 1234567);
        EXPECT_TRUE(s == u"12345");
        capture.Expect({u"! FAILED( hr )"});
        const char16_t* temp = String::FormatTemp(u"%d-%s", 3, u"x");
        EXPECT_EQ(std::u16string(u"3-x"), temp);
    }

    TEST(Scan, CountsFieldsAsTheCScannerDoes)
    {
        Kvar::Test::ReportCapture capture;
        int i = 0;
        float f = 0;
        double d = 0;
        long long ll = 0;
        unsigned u = 0;
        EXPECT_EQ(2, String::Scan(u"  12  -3.5", u"%d %f", &i, &f));
        EXPECT_EQ(12, i);
        EXPECT_EQ(-3.5f, f);
        EXPECT_EQ(1, String::Scan(u"Bits=1078530011", u"Bits=%d", &i));
        EXPECT_EQ(1078530011, i);
        EXPECT_EQ(1, String::Scan(u"-9000000000", u"%lld", &ll));
        EXPECT_EQ(-9000000000LL, ll);
        EXPECT_EQ(1, String::Scan(u"4294967295", u"%u", &u));
        EXPECT_EQ(4294967295u, u);
        EXPECT_EQ(1, String::Scan(u"-1", u"%d", &i));
        EXPECT_EQ(-1, i);
        // Scanning stops at the first character that cannot belong to the number, so 1e3 is read
        // and x is left.
        EXPECT_EQ(1, String::Scan(u"1e3x", u"%lf", &d));
        EXPECT_EQ(1000.0, d);
        EXPECT_EQ(0, String::Scan(u"abc", u"%d", &i));
        // Input that ends before the first conversion returns -1, while text that does not match,
        // as above, returns 0.
        EXPECT_EQ(-1, String::Scan(u"   ", u"%d", &i));
        EXPECT_EQ(1, String::Scan(u"7 x", u"%d %d", &i, &i));
        EXPECT_EQ(1, String::Scan(u"ff", u"%x", &i));
        EXPECT_EQ(255, i);
        // The literal part differs at its second letter, so no field is reached.
        EXPECT_EQ(0, String::Scan(u"Bots=5", u"Bits=%d", &i));
        capture.ExpectNone();
    }
}
