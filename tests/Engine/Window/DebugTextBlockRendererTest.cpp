// The debug text block renderer: where a block goes for each placement, how
// lines split into two aligned columns, and the order it draws in (panel,
// line bars, then all texts inside one text batch), with the test text
// measurer (10 pixels a character, 16 a line) and the recording device.

#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Window/DebugTextBlockRenderer.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Geometry = DebugTextBlockRenderer::Geometry;

        // Colours stay at their defaults because the checks look at sizes, positions and draw
        // calls, not at colour.
        DebugTextRender::StringList Lines(std::initializer_list<const char16_t*> texts)
        {
            DebugTextRender::StringList lines;
            for (const char16_t* text : texts)
            {
                DebugTextRender::AddString(lines, text, Color(), Color());
            }
            return lines;
        }

        // Fixes font 0, the ':' separator and an 800 by 600 screen, on which the expected
        // coordinates below depend. Callers keep a TestTextMeasurer alive around the call so that
        // widths are predictable.
        Geometry Measure(const DebugTextRender::StringList& lines, Point position, int placement, bool isSplit)
        {
            return DebugTextBlockRenderer::Measure(*g_FontSystem.GetFont(0), lines, position, placement, isSplit, u':',
                                                   Point(800, 600));
        }
    }

    TEST(DebugTextBlockRenderer, EachPlacementPutsTheBlockFromThePositionAndTheScreen)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        // 5 and 3 characters: a block 50 wide and 32 high.
        const DebugTextRender::StringList lines = Lines({u"abcde", u"abc"});
        // For TopRight, x is the distance from the right edge to the block: 800 - 0 - 50 = 750 and
        // 800 - 300 - 50 = 450. For BottomLeft, y is the distance from the bottom: 600 - 10 - 32 =
        // 558. The rows with 4 and -1 name no placement and give the corner 0, 0, whatever the
        // position.
        const struct
        {
            int placement;
            Point position;
            Point corner;
        } cases[] = {
            {DebugTextRender::Placement::TopLeft, {5, 30}, {5, 30}},
            // The right edge exactly at the screen's.
            {DebugTextRender::Placement::TopRight, {0, 100}, {750, 100}},
            {DebugTextRender::Placement::TopRight, {300, 10}, {450, 10}},
            {DebugTextRender::Placement::Centre, {20, 7}, {370, 7}},
            // The last line's bottom 10 pixels above the screen's.
            {DebugTextRender::Placement::BottomLeft, {10, 10}, {10, 558}},
            {4, {10, 10}, {0, 0}},
            {-1, {10, 10}, {0, 0}},
        };
        for (const auto& c : cases)
        {
            const Geometry geometry = Measure(lines, c.position, c.placement, false);
            EXPECT_EQ(c.corner, geometry.corner) << c.placement;
            // The longest line sets the width, 5 characters of 10 pixels. The sum is compared
            // because the block's width is that of both columns together.
            EXPECT_EQ(50, geometry.leftWidth + geometry.rightWidth);
            EXPECT_EQ(16, geometry.lineHeight);
        }
        const Geometry bottom = Measure(lines, Point(10, 10), DebugTextRender::Placement::BottomLeft, false);
        // Bars count from zero, so bar 1 is the last line: 558 + 2 * 16 = 590.
        EXPECT_EQ(590, bottom.GetBar(1).bottom);
        const Geometry right = Measure(lines, Point(0, 100), DebugTextRender::Placement::TopRight, false);
        EXPECT_EQ(800, right.GetBar(0).right);
        capture.ExpectNone();
    }

    TEST(DebugTextBlockRenderer, LinesSplitAtTheirFirstSeparatorIntoAlignedColumns)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        EXPECT_EQ(-1, DebugTextBlockRenderer::FindSplit(u"no separator", true, u':'));
        EXPECT_EQ(5, DebugTextBlockRenderer::FindSplit(u"Speed: 10", true, u':'));
        // Only the first separator counts, so the result is 1 and not 3, and the rest of the line
        // stays together on the right.
        EXPECT_EQ(1, DebugTextBlockRenderer::FindSplit(u"a:b:c", true, u':'));
        EXPECT_EQ(-1, DebugTextBlockRenderer::FindSplit(u"a:b:c", false, u':'));

        // Left entries "Name  " (its trailing blanks measured) and "ab";
        // right entries " 10" and "b:c" (the second separator kept); the
        // whole line "whole line" (10) goes left.
        const DebugTextRender::StringList lines = Lines({u"Name  : 10", u"ab:b:c", u"whole line"});
        const Geometry split = Measure(lines, Point(0, 0), DebugTextRender::Placement::TopLeft, true);
        // Each column takes its own longest entry. On the left that is the unsplit line with 10
        // characters, on the right 3 characters. The separator belongs to neither column: "Name  :
        // 10" is 6 + 1 + 3 characters.
        EXPECT_EQ(100, split.leftWidth);
        EXPECT_EQ(30, split.rightWidth);
        const Geometry whole = Measure(lines, Point(0, 0), DebugTextRender::Placement::TopLeft, false);
        EXPECT_EQ(100, whole.leftWidth);
        EXPECT_EQ(0, whole.rightWidth);
        // Without the unsplit line the left column shrinks to "Name  ", whose 6 characters include
        // two trailing blanks.
        const Geometry labels = Measure(Lines({u"Name  : 10", u"ab:b:c"}), Point(0, 0), 0, true);
        EXPECT_EQ(60, labels.leftWidth);
        EXPECT_EQ(30, labels.rightWidth);
        capture.ExpectNone();
    }

    TEST(DebugTextBlockRenderer, AnEmptyBlockIsAFourPixelPanelAndADropShadowAddsAPixelALine)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        const Geometry empty = Measure(DebugTextRender::StringList(), Point(7, 9), 0, true);
        // The panel reaches 2 pixels beyond the text on each side, so even a block of no size at
        // 7, 9 spans 5 to 9 and 7 to 11.
        EXPECT_EQ(Rectangle(5, 7, 9, 11), empty.GetPanel());
        const Geometry two = Measure(Lines({u"ab", u"c"}), Point(7, 9), 0, false);
        // Two characters and two lines make a block of 20 by 32: the right edge is 7 + 20 + 2 = 29
        // and the bottom 9 + 32 + 2 = 43. Bars have no margin, so bar 1 starts at 9 + 16 = 25 and
        // ends at x 27.
        EXPECT_EQ(Rectangle(5, 7, 29, 43), two.GetPanel());
        EXPECT_EQ(Rectangle(7, 25, 27, 41), two.GetBar(1));
        g_DebugTextFormat.m_NoDropShadow = 0;
        EXPECT_EQ(17, Measure(Lines({u"ab"}), Point(), 0, false).lineHeight);
        g_DebugTextFormat.m_NoDropShadow = 1;
        capture.ExpectNone();
    }

    TEST(DebugTextBlockRenderer, ThePanelThenEachLinesBarThenEveryTextInOneBatch)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        Kvar::Test::RecordingDeviceSetup setup;
        setup.effects[u"Prim2D.fx"] =
            Kvar::Test::RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0"});
        Kvar::Test::RecordingDeviceScope scope({&g_PipelineEffectSystem, &g_Prim2D, &g_FontSystem}, setup);
        // Drops whatever starting the systems logged, leaving only the calls made by
        // RenderStrings.
        scope.Device().ClearLog();
        DebugTextBlockRenderer renderer;
        renderer.RenderStrings(Lines({u"a: 1", u"b: 2"}), Point(5, 5), 0, true, u':');
        // A rectangle costs 4 vertices and 2 triangles. The panel with its four strips is five of
        // them, hence 20 and 10 in the first expected draw, and each bar is one, hence 4 and 2.
        // Both lines split into two texts, yet a single Sprite.Begin and Sprite.End pair is
        // expected.
        std::vector<std::string> calls;
        for (const std::string& line : scope.Device().Log())
        {
            // Only draws and sprite calls are kept, so other device calls in the log do not affect
            // the comparison of the order.
            if (line.starts_with("DrawIndexedPrimitive") || line.starts_with("Sprite."))
            {
                calls.push_back(line);
            }
        }
        // The panel and its four border strips in one draw, one draw per bar.
        EXPECT_EQ((std::vector<std::string>{"DrawIndexedPrimitive TriangleList 0 0 20 0 10",
                                            "DrawIndexedPrimitive TriangleList 0 0 4 0 2",
                                            "DrawIndexedPrimitive TriangleList 0 0 4 0 2", "Sprite.Begin",
                                            "Sprite.End"}),
                  calls);
        capture.ExpectNone();
    }
}
