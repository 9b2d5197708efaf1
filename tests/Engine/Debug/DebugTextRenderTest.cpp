// Building debug text lines: names reach a line exactly through "%s", a
// "%%" of the format shows one percent sign, and an overlong line is cut
// and reported once.

#include "Engine/Debug/DebugTextRender.h"
#include "Support/DebugTextCapture.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    TEST(DebugTextRender, ANamePrintedThroughPercentSComesOutExactlyAndReadsNothing)
    {
        Kvar::Test::ReportCapture capture;
        const struct
        {
            const char16_t* name;
            const char16_t* shown;
        } cases[] = {
            {u"Ship %s", u"Ship %s"},
            {u"%n%n", u"%n%n"},
            {u"Rate 5%", u"Rate 5%"},
            {u"%", u"%"},
            // The name's own "%%" is a pair of the second step too.
            {u"100%%", u"100%"},
        };
        // Each name goes in as an argument and not as the format, so "Ship %s" has to come back
        // with its "%s" intact and without a report about a missing argument. Both entry points
        // are tried with every name.
        for (const auto& c : cases)
        {
            DebugTextRender::StringList lines;
            DebugTextRender::PrintWithColors(lines, u"[%s]", c.name);
            DebugTextRender::Printf(lines, Color(1.0f, 0.0f, 0.0f, 1.0f), u"%s", c.name);
            // ASSERT leaves the whole test on a wrong count, because the index accesses below need
            // both lines to exist.
            ASSERT_EQ(2, lines.Size());
            std::u16string bracketed(u"[");
            bracketed.append(c.shown).append(u"]");
            EXPECT_EQ(bracketed, lines[0].text.Get());
            EXPECT_EQ(std::u16string(c.shown), lines[1].text.Get());
        }
        capture.ExpectNone();
    }

    TEST(DebugTextRender, TheDefaultColoursAndAPairOfPercentSignsInTheFormat)
    {
        Kvar::Test::ReportCapture capture;
        DebugTextRender::StringList lines;
        // The pair sits in an argument here, not in the format, and still comes out as one sign:
        // "time(%%)" becomes "time(%)".
        DebugTextRender::PrintWithColors(lines, u"%s %s", u"time(ms)", u"time(%%)");
        // Formatting turns "%d%%" and 30 into "30%"; the single sign that is left has no partner
        // and stays.
        DebugTextRender::PrintWithColors(lines, u"%d%%", 30);
        // The plain AddString keeps its text as it is.
        DebugTextRender::AddString(lines, u"50%%", Color(), Color());
        ASSERT_EQ(3, lines.Size());
        EXPECT_EQ(std::u16string(u"time(ms) time(%)"), lines[0].text.Get());
        EXPECT_EQ(std::u16string(u"30%"), lines[1].text.Get());
        EXPECT_EQ(std::u16string(u"50%%"), lines[2].text.Get());
        // PrintWithColors is given no colour, so its lines get 1 in all four components of the
        // text colour and 0 in all four of the background.
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f), lines[0].color);
        EXPECT_EQ(Color(0.0f, 0.0f, 0.0f, 0.0f), lines[0].backgroundColor);
        capture.ExpectNone();
    }

    TEST(DebugTextRender, ALineOf300CharactersIsCutTo255WithOneReport)
    {
        Kvar::Test::ReportCapture capture;
        // 300 units are 45 more than a line keeps; the first 255 must survive unchanged.
        const std::u16string longName(300, u'x');
        DebugTextRender::StringList lines;
        DebugTextRender::PrintWithColors(lines, u"%s", longName.c_str());
        // Checked after each call, so that one report is tied to each cut line.
        capture.Expect({u"! FAILED( hr )"});
        DebugTextRender::AddString(lines, Color(), Color(), u"%s", longName.c_str());
        capture.Expect({u"! FAILED( hr )"});
        ASSERT_EQ(2, lines.Size());
        EXPECT_EQ(longName.substr(0, 255), lines[0].text.Get());
        EXPECT_EQ(longName.substr(0, 255), lines[1].text.Get());
    }

    TEST(DebugTextRender, BlocksAndScreenMessagesGoToTheInstalledRendererOnly)
    {
        Kvar::Test::ReportCapture capture;
        DebugTextRender::StringList lines;
        DebugTextRender::PrintWithColors(lines, u"a: 1");
        // Without a renderer nothing is drawn and nothing is said.
        DebugTextRender::RenderStrings(lines, Point(1, 2), DebugTextRender::Placement::BottomLeft, true, u':');
        {
            // The capture acts as the renderer for the length of this block; once it ends,
            // GetRenderer gives null again.
            Kvar::Test::DebugTextCapture text;
            DebugTextRender::RenderStrings(lines, Point(1, 2), DebugTextRender::Placement::BottomLeft, true, u':');
            DebugTextRender::DrawScreenMessage(u"Out of sync", Color(1.0f, 0.0f, 0.0f, 1.0f));
            // Two blocks, one from RenderStrings and one from the message, show that the same call
            // made before the capture existed was not kept for later.
            ASSERT_EQ(2u, text.Blocks().size());
            EXPECT_EQ(Point(1, 2), text.Blocks()[0].position);
            EXPECT_EQ(DebugTextRender::Placement::BottomLeft, text.Blocks()[0].placement);
            EXPECT_TRUE(text.Blocks()[0].isSplit);
            EXPECT_EQ(std::u16string(u"Out of sync"), text.Blocks()[1].lines[0].text);
        }
        EXPECT_EQ(nullptr, DebugTextRender::GetRenderer());
        capture.ExpectNone();
    }
}
