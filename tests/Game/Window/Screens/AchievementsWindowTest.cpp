// The achievements page on the content set's definition and string table:
// the share completed, nothing selected at first, and a completion shown
// again in "positive" with the selection kept. Completions are saved into a
// temporary user folder.

#include "Game/Window/Screens/AchievementsTabContentWindow.h"

#include "Engine/Window/WindowPainter.h"
#include "Game/Core/Achievements.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        // Member order carries the setup: the old colours are copied before the body loads others,
        // the user folder and its variable are ready before the achievements exist, and the page
        // comes after the achievements it is given.
        class AchievementsWindowTest : public ::testing::Test
        {
        protected:
            AchievementsWindowTest()
            {
                // The content set has no colours: the kit's, so that the
                // named colours differ.
                folder.data.AddFixture("colors.color");
                // Loads from the data folder, so the colour file has to be added first. This
                // overwrites the global colours.
                g_HUDColor.LoadColors();
                folder.registry.Register(&page.windowDef, &page, AchievementsTabContentWindow::DEF_NAME);
                page.SetArea(Rectangle(100, 50, 900, 700));
                capture.TakeAll();
            }
            // The registry belongs to the folder, which outlives the page, so the page's
            // definition is taken out while it still exists. The global colours go back to the
            // copy made at the start.
            ~AchievementsWindowTest() override
            {
                folder.registry.Unregister(&page.windowDef);
                g_HUDColor = m_ColorsBefore;
                capture.TakeAll();
            }

            // Completes the achievements from 0 to count - 1. A second call starts at 0 again and
            // so repeats those already completed. The reports are dropped here, so callers can't
            // check them afterwards.
            void Complete(int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    achievements.CompleteAchievement(AchievementType::Enum(i));
                }
                // The completion message's texts are not in this table.
                capture.TakeAll();
            }

            // Asks the window for the text as the label's callback. A null answer becomes
            // "(none)", which keeps it apart from an empty string.
            std::u16string Text(ScreenLabel& label)
            {
                const char16_t* text = window.GetLabelText(&label);
                return text != nullptr ? text : u"(none)";
            }

            ReportCapture capture;
            const HUDColor m_ColorsBefore = g_HUDColor;
            TempFolder m_User;
            ScopedEnvironmentVariable m_UserData{"KVAR_USER_DATA_ROOT", m_User.Native().c_str()};
            ScreensDataFolder folder{"AchievementsTabContent.window"};
            Achievements achievements;
            AchievementsTabContentWindow page{achievements};
            AchievementsWindow& window = page.achievementsWindow;
        };
    }

    TEST_F(AchievementsWindowTest, TheShareCompletedIsAWholePercentage)
    {
        // The cases build on one another, since the achievements are not reset between them. Ten
        // of 63 is 15.87 percent, so 16 shows rounding and not cutting off. The last case
        // completes the first ten again and still has to end at 100.
        const struct
        {
            int completed;
            const char16_t* text;
        } CASES[] = {{0, u"0%"}, {10, u"16%"}, {63, u"100%"}};
        for (const auto& c : CASES)
        {
            Complete(c.completed);
            EXPECT_EQ(std::u16string(c.text), Text(window.percCompleteValue)) << c.completed;
        }
    }

    TEST_F(AchievementsWindowTest, AtTheFirstShowingNothingIsSelectedOrDrawn)
    {
        page.OnTabActivated();
        EXPECT_EQ(AchievementType::EnumSize, window.achievementsList.GetItemCount());
        EXPECT_EQ(-1, window.GetSelected());
        for (ScreenLabel* label :
             {&window.selectedName, &window.selectedIsCompletedLabel, &window.selectedIsCompletedValue})
        {
            EXPECT_EQ(u"(none)", Text(*label));
        }
        // Clears what may already be queued, so the 0 below counts this Paint alone.
        g_WindowPainter.Flush();
        window.Paint(Point(-1, -1));
        EXPECT_EQ(0, g_WindowPainter.GetPaintItemCount());
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // A row completed during a game turns "positive" when the tab is shown
    // again; the selected row stays selected and reads its new state.
    TEST_F(AchievementsWindowTest, ACompletionTurnsItsRowPositiveAndKeepsTheSelection)
    {
        page.OnTabActivated();
        // Selecting the row in the list is enough to make the window's labels answer for
        // achievement 5.
        window.achievementsList.SetItemSelected(5, true);
        EXPECT_EQ(std::u16string(u"Not completed"), Text(window.selectedIsCompletedValue));
        EXPECT_EQ(g_HUDColor.GetNegative(1.0f), window.GetLabelTextColor(&window.selectedIsCompletedValue));
        EXPECT_EQ(g_HUDColor.GetSubValue(1.0f), window.achievementsList.GetItem(5).colour);
        // If the two colours were equal, the checks after the completion would pass even for a row
        // that did not change, so the test stops here.
        ASSERT_NE(g_HUDColor.GetSubValue(1.0f), g_HUDColor.GetPositive(1.0f));

        achievements.CompleteAchievement(AchievementType::Enum(5));
        capture.TakeAll();
        // The second showing has to recolour row 5 without losing the selection. Row 4, still not
        // completed, keeps its colour, which shows that the change is made per row.
        page.OnTabActivated();
        EXPECT_EQ(5, window.GetSelected());
        EXPECT_EQ(g_HUDColor.GetPositive(1.0f), window.achievementsList.GetItem(5).colour);
        EXPECT_EQ(g_HUDColor.GetSubValue(1.0f), window.achievementsList.GetItem(4).colour);
        EXPECT_EQ(std::u16string(u"Completed"), Text(window.selectedIsCompletedValue));
        EXPECT_EQ(std::u16string(u"State"), Text(window.selectedIsCompletedLabel));
        EXPECT_EQ(g_HUDColor.GetPositive(1.0f), window.GetLabelTextColor(&window.selectedIsCompletedValue));
        EXPECT_TRUE(capture.TakeAll().empty());
    }
}
