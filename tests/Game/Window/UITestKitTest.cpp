// The headless UI test kit over the program's HUD: windows found by their
// name path and clicked there, the tree read back,
// Shift and the cursor as the windows read them, card item outlines under
// "Show Window Areas", and a temporary user folder's settings file.

#include "Engine/Core/Settings.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Support/HUDDriver.h"
#include "Support/InfoCardTexts.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Starts below the main window; Find takes the path with or without the leading
        // MainWindow.
        constexpr const char16_t* TIME_BUTTON = u"ProxyTopLevelChild/HUD/PlaybackWindow/TimeButton";

        class UITestKitTest : public ::testing::Test
        {
        protected:
            // The string cache is static and outlives the driver, so it is cleared after each test
            // to keep one test's entries from the next.
            ~UITestKitTest() override { InfoCardStringInfo::ClearCache(); }

            // Declared before the driver, so reports made while the driver is built are caught as
            // well. The tests take those away before their own checks, or they would be counted
            // there.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::HUDDriver driver{1024, 768};
        };
    }

    TEST_F(UITestKitTest, WindowsAreFoundByTheirNamePathAndClickedThere)
    {
        capture.TakeAll();
        driver.Services().isPlayingBack = true;
        driver.Services().stepsPerFrame = 4;
        driver.Frame(16, Point());

        Window* button = Kvar::Test::HUDDriver::Find(TIME_BUTTON);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Kvar::Test::HUDDriver::Find(std::u16string(u"MainWindow/") + TIME_BUTTON), button);
        EXPECT_EQ(Kvar::Test::HUDDriver::Find(u"ProxyTopLevelChild/HUD/NoSuchWindow"), nullptr);

        EXPECT_TRUE(driver.Click(TIME_BUTTON));
        EXPECT_TRUE(driver.Click(TIME_BUTTON, 1));
        // Cursor button 0 logs true and button 1 false, in click order.
        EXPECT_EQ((std::vector<bool>{true, false}), driver.Services().speedChanges);
        // The content set has no press sound; the sound system says so once a run.
        std::vector<std::u16string> presses = capture.TakeTexts();
        // An earlier test in the same run may have used up this report, so it can be present or
        // absent here; erase accepts either.
        std::erase(presses, u"Sound not found: BUTTONPRESS");
        EXPECT_EQ(presses, (std::vector<std::u16string>{u"Window(TimeButton) Button Press from CURSOR_BUTTON_0.\n",
                                                        u"Window(TimeButton) Button Press from CURSOR_BUTTON_1.\n"}));
        // Click on an unknown path raises a test failure of its own besides returning false. The
        // macro absorbs exactly one failure with this text, so the test passes only when that
        // failure occurs.
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(driver.Click(u"ProxyTopLevelChild/HUD/Missing")), "no window at");

        // The tree lists every window with its path; a hidden parent hides its children.
        const std::vector<Kvar::Test::WindowNode> tree = Kvar::Test::HUDDriver::Tree();
        const auto node = [&tree](const std::u16string& path) {
            const auto at = std::find_if(tree.begin(), tree.end(),
                                         [&path](const Kvar::Test::WindowNode& n) { return n.path == path; });
            // An unknown path gives a default node, so the checks below never read through the end
            // iterator.
            return at != tree.end() ? *at : Kvar::Test::WindowNode{};
        };
        EXPECT_EQ(node(std::u16string(u"MainWindow/") + TIME_BUTTON).area, button->area);
        EXPECT_TRUE(node(u"MainWindow/ProxyTopLevelChild/HUD/PlaybackWindow").isShown);
        const Kvar::Test::WindowNode market = node(u"MainWindow/ProxyTopLevelChild/HUD/QuickMarketWindow");
        EXPECT_FALSE(market.isVisible);
        // isVisible is the window's own flag, while isShown also takes the parents into account:
        // the hidden market window keeps its child from being shown.
        EXPECT_FALSE(node(u"MainWindow/ProxyTopLevelChild/HUD/QuickMarketWindow/QuickMarketResourceWindow").isShown);
        capture.ExpectNone();
    }

    TEST_F(UITestKitTest, ShiftAndTheCursorReachTheWindowsThroughTheInputState)
    {
        capture.TakeAll();
        EXPECT_FALSE(InputState::Get().IsShiftHeld());
        driver.SetShift(true);
        EXPECT_TRUE(InputState::Get().IsShiftHeld());
        driver.Services().isPlayingBack = true;
        driver.Frame();
        driver.Hover(TIME_BUTTON);
        // Hover aims at the centre of the found window, and InputState has the new position at
        // once, without another frame.
        EXPECT_EQ(InputState::Get().GetCursorPosition(), Kvar::Test::HUDDriver::Find(TIME_BUTTON)->area.GetCenter());
        driver.SetShift(false);
        EXPECT_FALSE(InputState::Get().IsShiftHeld());
        capture.ExpectNone();
    }

    TEST_F(UITestKitTest, CardItemsAreOutlinedWhileShowWindowAreasIsOn)
    {
        capture.TakeAll();
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        InfoCardDef def;
        Kvar::Test::ReadContentSetInfoCardDef(def);
        const auto fill = [](InfoCard& card) { card.AddLine(u"Hull", u"75", InfoCard::ValueStyle::Normal); };

        EXPECT_TRUE(Kvar::Test::BuildCard(def, fill).borders.empty());
        driver.Services().switchesOn = {HUDServices::DebugSwitch::ShowWindowAreas};
        const Kvar::Test::BuiltCard card = Kvar::Test::BuildCard(def, fill, Point(100, 50));
        ASSERT_EQ(card.borders.size(), 2u);
        // At 10 per character and 16 high, Hull is 40 wide and 75 is 20: the label ends at 100 +
        // 40 = 140, where the value starts, and the value runs to 160.
        EXPECT_EQ(card.borders[0].area, Rectangle(100, 50, 140, 66));
        EXPECT_EQ(card.borders[1].area, Rectangle(140, 50, 160, 66));
        for (const Kvar::Test::PaintedBorder& border : card.borders)
        {
            EXPECT_EQ(border.colour, Color::GetNamedColor(126));
            EXPECT_EQ(border.width, 1);
        }
        EXPECT_EQ(card.measuredSize, card.drawnSize);
        capture.ExpectNone();
    }

    TEST_F(UITestKitTest, ATemporaryUserFolderHoldsTheSettingsFileTheProgramWrites)
    {
        // The folder is in place before Save, and reports from setting it up are dropped, which
        // leaves only the one from Save to be counted.
        driver.UseUserFolder();
        capture.TakeAll();
        g_Settings.SetBool(Settings::Index::ShowNames, true);
        g_Settings.Save();
        const std::string file = driver.SettingsFile();
        std::u16string key = Settings::GetKeyName(Settings::Index::ShowNames);
        // The key is narrowed one character at a time, which works for plain ASCII names only.
        EXPECT_NE(file.find(std::string(key.begin(), key.end())), std::string::npos) << file;
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_EQ(reports.size(), 1u);
        // rfind with start 0 can match only at the front, so this tests how the report begins and
        // leaves the rest open.
        EXPECT_EQ(reports[0].rfind(u"Settings Saved: ", 0), 0u);
    }
}
