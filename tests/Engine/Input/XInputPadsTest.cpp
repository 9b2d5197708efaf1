/*
 * Checks how XInputPads turns pad states into callbacks, mostly by handing PollPad made-up states
 * and reading the InputJournal afterwards. A state counts only if its packet number differs from
 * the pad's last one, so tests that poll repeatedly raise the number each time. The tests of
 * Update go through the input devices instead and look at which pads are read. A ReportCapture in
 * each test makes sure no internal check fails on the way.
 */
#include "Engine/Input/XInputPads.h"
#include "Support/DebugTextCapture.h"
#include "Support/ReportCapture.h"
#include "Support/TestInputDevices.h"

#include "InputJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Lines = std::vector<std::string>;

        // Fields not set here are expected to be zero, so a test fills in only the sticks and
        // triggers it cares about.
        XInputState State(uint32_t packet, uint16_t buttons = 0)
        {
            XInputState state;
            state.packetNumber = packet;
            state.buttons = buttons;
            return state;
        }
    }

    TEST(XInputPads, TheSamePacketNumberReportsNothing)
    {
        Kvar::Test::ReportCapture capture;
        XInputPads pads;
        Kvar::Test::InputJournal journal;
        // Bit 0x1000 is reported as button 6. Taking only the PadButton lines also throws away the
        // axis lines of this poll.
        pads.PollPad(journal, 0, State(1, 0x1000));
        EXPECT_EQ(Lines{"PadButton 0 6 1"}, journal.Take("PadButton"));
        // The same packet, whatever it holds: nothing.
        pads.PollPad(journal, 0, State(1, 0));
        EXPECT_EQ(Lines{}, journal.Take());
        // The ignored state is not stored either: the buttons are still those of the first poll,
        // not the 0 of the second.
        EXPECT_EQ(0x1000, pads.GetState(0).buttons);
        capture.ExpectNone();
    }

    // Sticks are divided by 32767 and triggers by 255, and the dead zone is not subtracted: 7849
    // gives 0.239540 and a trigger of 30 gives 0.117647. The first case sits just inside the
    // zones, with 7848 on the left stick, 8688 on the right and 29 on a trigger. In the second,
    // the right stick's 100 is reported as 0.003052 only because its other axis is at 8689.
    TEST(XInputPads, EveryAxisIsReportedWithItsDeadZone)
    {
        Kvar::Test::ReportCapture capture;
        XInputPads pads;
        Kvar::Test::InputJournal journal;
        const struct
        {
            int16_t lx, ly, rx, ry;
            uint8_t left, right;
            Lines expected;
        } cases[] = {
            {7848, -7848, 8688, -8688, 29, 30,
             {"PadAxis 0 0 0.000000", "PadAxis 0 1 0.000000", "PadAxis 0 2 0.000000", "PadAxis 0 3 0.000000",
              "PadAxis 0 4 0.000000", "PadAxis 0 5 0.117647"}},
            // One axis out of the zone keeps both of its stick.
            {7849, 0, 100, 8689, 255, 0,
             {"PadAxis 0 0 0.239540", "PadAxis 0 1 0.000000", "PadAxis 0 2 0.003052", "PadAxis 0 3 0.265175",
              "PadAxis 0 4 1.000000", "PadAxis 0 5 0.000000"}},
        };
        uint32_t packet = 0;
        for (const auto& each : cases)
        {
            // Without a new packet number the second case would report nothing.
            XInputState state = State(++packet);
            state.thumbLX = each.lx;
            state.thumbLY = each.ly;
            state.thumbRX = each.rx;
            state.thumbRY = each.ry;
            state.leftTrigger = each.left;
            state.rightTrigger = each.right;
            pads.PollPad(journal, 0, state);
            EXPECT_EQ(each.expected, journal.Take());
        }
        capture.ExpectNone();
    }

    // The direction pad comes as one x and y pair, with up and left as -1, and not as buttons. In
    // the third step it is let go and y is pressed, while a stays held and so is not reported
    // again.
    TEST(XInputPads, DirectionPadAndButtonsReportChanges)
    {
        Kvar::Test::ReportCapture capture;
        XInputPads pads;
        Kvar::Test::InputJournal journal;
        const uint16_t up = 0x0001;
        const uint16_t left = 0x0004;
        const uint16_t a = 0x1000;
        const uint16_t y = 0x8000;
        const struct
        {
            uint16_t buttons;
            Lines expected;
        } steps[] = {
            {up | left, {"PadDirection 2 0 -1 -1"}},
            {up | left | a, {"PadButton 2 6 1"}},
            {a | y, {"PadDirection 2 0 0 0", "PadButton 2 9 1"}},
            {0, {"PadButton 2 6 0", "PadButton 2 9 0"}},
        };
        uint32_t packet = 0;
        for (const auto& step : steps)
        {
            pads.PollPad(journal, 2, State(++packet, step.buttons));
            Lines lines = journal.Take();
            // Cutting from the end relies on the six axis lines coming after the direction and
            // button lines. The size is unsigned, so there must be at least six lines here.
            lines.resize(lines.size() - 6); // the axes, every time
            EXPECT_EQ(step.expected, lines) << step.buttons;
        }
        capture.ExpectNone();
    }

    TEST(XInputPads, PadsOneToThreeArePolledOnlyWhenConnected)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestInputDevices devices;
        devices.isPadConnected[0] = true;
        devices.isPadConnected[3] = true;
        devices.pads[0] = State(5, 0x0010);
        devices.pads[3] = State(7, 0x0010);
        XInputPads pads;
        Kvar::Test::InputJournal journal;
        // Pad 3 is plugged in as far as the devices know, but it is not read until SetConnected
        // marks it. Pad 0 is read without any such call.
        pads.Update(journal);
        EXPECT_EQ((std::vector<int>{1, 0, 0, 0}), std::vector<int>(devices.padReads, devices.padReads + 4));
        EXPECT_EQ(Lines{"PadButton 0 0 1"}, journal.Take("PadButton"));
        EXPECT_TRUE(pads.IsConnected(0));

        pads.SetConnected(3, true);
        pads.Update(journal);
        // Pad 0 was read again, but its packet number is still 5, so only pad 3 has a button to
        // report.
        EXPECT_EQ((std::vector<int>{2, 0, 0, 1}), std::vector<int>(devices.padReads, devices.padReads + 4));
        EXPECT_EQ(Lines{"PadButton 3 0 1"}, journal.Take("PadButton"));
        capture.ExpectNone();
    }

    TEST(XInputPads, WithoutDevicesNothingIsReported)
    {
        Kvar::Test::ReportCapture capture;
        XInputPads pads;
        Kvar::Test::InputJournal journal;
        pads.Update(journal);
        EXPECT_EQ(Lines{}, journal.Take());
        capture.ExpectNone();
    }

    // The text shows the raw state, not the scaled axes: 0x1000 appears as 4096 and the stick as
    // -9000.
    TEST(XInputPads, DebugTextShowsPadZero)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::DebugTextCapture text;
        XInputPads pads;
        Kvar::Test::InputJournal journal;
        XInputState state = State(1, 0x1000);
        state.leftTrigger = 40;
        state.thumbLX = -9000;
        pads.PollPad(journal, 0, state);
        pads.GetDebugText();
        // This has to stop the test on failure, because block 0 is indexed below.
        ASSERT_EQ(1u, text.Blocks().size());
        std::vector<std::u16string> lines;
        for (const auto& line : text.Blocks()[0].lines)
        {
            lines.push_back(line.text);
        }
        EXPECT_EQ((std::vector<std::u16string>{u"wButtons:4096", u"bLeftTrigger:40", u"bRightTrigger:0",
                                                u"sThumbLX:-9000", u"sThumbLY:0", u"sThumbRX:0", u"sThumbRY:0"}),
                  lines);
        EXPECT_EQ(Point(5, 5), text.Blocks()[0].position);
        capture.ExpectNone();
    }
}
