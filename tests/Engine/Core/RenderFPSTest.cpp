#include "Engine/Core/Core.h"

#include "Support/DebugTextCapture.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kvar
{
    TEST(Core, TheFrameRateIsOneLineOfDebugText)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        const auto core = std::make_unique<Core>();
        // Without the debug tools' renderer the line goes nowhere.
        core->RenderFPS();

        // 3 frames counted when the timer shows 4 s: 0.75 frames a second.
        for (uint32_t milliseconds : {0u, 500u, 1000u, 4000u})
        {
            clock.SetRealTime(milliseconds);
            core->OnFrame(0.0f);
        }
        capture.TakeAll(); // the timer is not valid until its first restart
        Kvar::Test::DebugTextCapture text;
        core->RenderFPS();
        ASSERT_EQ(1u, text.Blocks().size());
        const auto& block = text.Blocks()[0];
        EXPECT_EQ(Point(5, 5), block.position);
        EXPECT_EQ(DebugTextRender::Placement::TopLeft, block.placement);
        EXPECT_FALSE(block.isSplit);
        EXPECT_EQ(char16_t(32), block.columnSeparator);
        ASSERT_EQ(1u, block.lines.size());
        EXPECT_EQ(std::u16string(u"FPS: 0.75"), block.lines[0].text);
        EXPECT_EQ(DebugTextRender::GetDefaultColor(), block.lines[0].color);
        EXPECT_EQ(DebugTextRender::GetDefaultBackgroundColor(), block.lines[0].backgroundColor);
        capture.ExpectNone();
    }
}
