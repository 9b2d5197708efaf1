/*
 * Checks that each listed anchor yields a rectangle, in multiples of the quad's size, that puts
 * the billboard's position at the named spot, and that an anchor out of range is reported and
 * yields the default rectangle.
 */
#include "Engine/Render/Billboard.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(Billboard, AnchorRectanglesPlaceThePositionOnTheQuad)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            int anchor;
            // Each expected rectangle spans one width and one height. With TopLeft, a quad 4 wide
            // and 2 high runs from x 0 to 4 and from y 0 down to -2.
            BillboardAnchorRect rect;
        };
        // left, top, right, bottom as multipliers of width and height, up positive.
        const Case cases[] = {
            {BillboardAnchor::Center, {-0.5f, 0.5f, 0.5f, -0.5f}},
            {BillboardAnchor::LeftMiddle, {0.0f, 0.5f, 1.0f, -0.5f}},
            {BillboardAnchor::RightMiddle, {-1.0f, 0.5f, 0.0f, -0.5f}},
            {BillboardAnchor::TopLeft, {0.0f, 0.0f, 1.0f, -1.0f}},
            {BillboardAnchor::TopMiddle, {-0.5f, 0.0f, 0.5f, -1.0f}},
            {BillboardAnchor::TopRight, {-1.0f, 0.0f, 0.0f, -1.0f}},
            {BillboardAnchor::BottomRight, {-1.0f, 1.0f, 0.0f, 0.0f}},
            {BillboardAnchor::BottomMiddle, {-0.5f, 1.0f, 0.5f, 0.0f}},
            {BillboardAnchor::BottomLeft, {0.0f, 1.0f, 1.0f, 0.0f}},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.rect, Billboard::GetAnchorRect(c.anchor)) << c.anchor;
        }
    }

    TEST(Billboard, AnUnknownAnchorIsReportedAndHasNoSize)
    {
        // 9 must fail the range check too, so valid anchors end at 8 at the latest.
        for (int anchor : {-1, 9, 1000})
        {
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(BillboardAnchorRect(), Billboard::GetAnchorRect(anchor)) << anchor;
            capture.Expect({u"anchor >= 0 && anchor < BillboardAnchor::EnumSize"});
        }
    }
}
