/*
 * Drives a FileNameListWindow over in-memory saved games and checks how it fills its list,
 * remembers a chosen file for each save type and passes the selection on. Most tests call Refresh
 * with a save type and a select-first flag, select items straight in window.list, then read the
 * outcome through Selected() and Lines(). The fixture's saves object is shared with the window, so
 * a test can change the files between two refreshes. Each test ends by checking the report
 * capture, since an assert inside the window shows up there and not as a test failure.
 */
#include "Game/Window/FileNameListWindow.h"

#include "Game/Window/FileNameListWindowCallback.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"
#include "Support/TestSavedGames.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        struct FileNameSelectionListener : FileNameListWindowCallback
        {
            void OnFileNameSelectionChanged(FileNameListWindow* window) override { heard.push_back(window); }
            std::vector<FileNameListWindow*> heard;
        };

        // Saved games "c", "b", "a" (newest first) in type 0, recordings
        // "r2", "r1" in type 4, in a window 200 x 100.
        class FileNameListWindowTest : public ::testing::Test
        {
        protected:
            FileNameListWindowTest()
            {
                saves.files[0] = {u"c", u"b", u"a"};
                saves.files[4] = {u"r2", u"r1"};
                window.SetArea(Rectangle(0, 0, 200, 100));
            }

            // Asks IsFileNameSelected() first because GetSelectedFileName() without a selection
            // raises an assert report, which would break the closing ExpectNone().
            std::u16string Selected() const
            {
                return window.IsFileNameSelected() ? std::u16string(window.GetSelectedFileName()) : u"<none>";
            }
            std::vector<std::u16string> Lines() const
            {
                std::vector<std::u16string> lines;
                for (int i = 0; i < window.list.GetItemCount(); ++i)
                {
                    lines.emplace_back(window.list.GetItem(i).text.Get());
                }
                return lines;
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestTextMeasurer measurer{10, 16};
            Kvar::Test::RecordingWindowImpl impl;
            Kvar::Test::TestSavedGames saves;
            // Declared last because members are built in order: saves must exist before the window
            // that reads from it, and must outlive it.
            FileNameListWindow window{u"Files", saves};
        };
    }

    TEST_F(FileNameListWindowTest, ReturningToASaveTypeSelectsTheFileChosenThere)
    {
        window.Refresh(0, false);
        EXPECT_EQ((std::vector<std::u16string>{u"c", u"b", u"a"}), Lines());
        EXPECT_EQ(u"<none>", Selected());
        // Item 1 is "b", not the newest, so a remembered choice can be told from a fall back to
        // the first item.
        window.list.SetItemSelected(1, true);

        window.Refresh(4, false);
        EXPECT_EQ((std::vector<std::u16string>{u"r2", u"r1"}), Lines());
        EXPECT_EQ(u"<none>", Selected());

        // The select-first flag is true here, yet "b" is expected: a remembered name goes before
        // the flag.
        window.Refresh(0, true);
        EXPECT_EQ(u"b", Selected());
        EXPECT_EQ(u"b", std::u16string(window.lastSelectedFileName[0].Get()));
        EXPECT_TRUE(window.lastSelectedFileName[4].IsEmpty());
        capture.ExpectNone();
    }

    TEST_F(FileNameListWindowTest, ARememberedFileThatIsGoneSelectsTheNewest)
    {
        window.Refresh(0, false);
        window.list.SetItemSelected(1, true);
        window.Refresh(4, false);
        // "b" is gone. With the flag false the newest is still selected, unlike a type for which
        // nothing was ever remembered.
        saves.files[0] = {u"d", u"c", u"a"};
        window.Refresh(0, false);
        EXPECT_EQ(u"d", Selected());
        // Matching is exact, case included.
        window.list.SetItemSelected(0, false);
        window.list.SetItemSelected(1, true);
        window.Refresh(4, false);
        // The remembered name is now "c" and the list has only "C", so nothing matches and item 0,
        // "e", is taken.
        saves.files[0] = {u"e", u"C"};
        window.Refresh(0, false);
        EXPECT_EQ(u"e", Selected());
        capture.ExpectNone();
    }

    TEST_F(FileNameListWindowTest, SelectFirstPicksTheNewestOnlyWhenNothingIsRemembered)
    {
        struct Case
        {
            bool selectFirst;
            std::vector<std::u16string> files;
            std::u16string expected;
        };
        const Case cases[] = {
            {true, {u"c", u"b"}, u"c"},
            {false, {u"c", u"b"}, u"<none>"},
            {true, {}, u"<none>"},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::TestSavedGames otherSaves;
            otherSaves.files[2] = c.files;
            // A new window for each case: a name remembered from an earlier case would decide the
            // selection in place of the flag.
            FileNameListWindow fresh(u"Fresh", otherSaves);
            fresh.Refresh(2, c.selectFirst);
            EXPECT_EQ(c.expected, fresh.IsFileNameSelected() ? std::u16string(fresh.GetSelectedFileName()) : u"<none>")
                << c.selectFirst << " " << c.files.size();
        }
        capture.ExpectNone();
    }

    TEST_F(FileNameListWindowTest, ASaveTypeOutsideTheEightShowsNothingAndKeepsTheRememberedNames)
    {
        window.Refresh(0, false);
        window.list.SetItemSelected(1, true);
        // -1 and 8 lie just outside the valid range 0 to 7; the other two are further out. None
        // may be used as an index into lastSelectedFileName.
        for (const int outside : {-1, 8, -5, 1000})
        {
            window.Refresh(outside, true);
            EXPECT_EQ(0, window.list.GetItemCount()) << outside;
            EXPECT_FALSE(window.IsFileNameSelected()) << outside;
            EXPECT_EQ(outside, window.location);
        }
        // Only type 0 was ever listed.
        EXPECT_EQ((std::vector<int>{0}), saves.listedSaveTypes);
        window.Refresh(0, false);
        EXPECT_EQ(u"b", Selected());
        for (int type = 1; type < FileNameListWindow::SAVE_TYPE_COUNT; ++type)
        {
            EXPECT_TRUE(window.lastSelectedFileName[type].IsEmpty()) << type;
        }
        capture.ExpectNone();
    }

    TEST_F(FileNameListWindowTest, SelectionChangesReachTheCallbackAndTheSetupNamesTheSelectedFile)
    {
        FileNameSelectionListener listener;
        window.Refresh(4, false);
        // Set after Refresh, so the listener hears only the selection made on the next line.
        window.callback = &listener;
        window.list.SetItemSelected(1, true);
        EXPECT_EQ((std::vector<FileNameListWindow*>{&window}), listener.heard);

        GalaxySetup setup;
        window.MakeLoadGameSetup(setup);
        EXPECT_EQ(GameSaveType::RecordedSinglePlayer, setup.savedGameType);
        EXPECT_EQ(u"r1", std::u16string(setup.savedGameFileName.Get()));
        ASSERT_EQ(1u, saves.setupsMade.size());
        EXPECT_EQ(4, saves.setupsMade[0].first);
        EXPECT_EQ(u"r1", saves.setupsMade[0].second);
        capture.ExpectNone();
    }

    TEST_F(FileNameListWindowTest, AskingForTheSelectionWithNothingSelectedAssertsAndChangesNothing)
    {
        window.Refresh(0, false);
        GalaxySetup setup;
        // A value set beforehand, so that a setup left untouched can be told from one that was
        // filled in.
        setup.savedGameType = GameSaveType::AutoRecordedMultiPlayer;
        window.MakeLoadGameSetup(setup);
        EXPECT_EQ(GameSaveType::AutoRecordedMultiPlayer, setup.savedGameType);
        EXPECT_TRUE(saves.setupsMade.empty());
        EXPECT_EQ(u"", std::u16string(window.GetSelectedFileName()));
        capture.ExpectWhat({u"IsFileNameSelected()", u"IsFileNameSelected()"});
    }

    TEST_F(FileNameListWindowTest, TheDefinitionAreaFollowsTheParentAndClicksBesideTheListFallThrough)
    {
        Window parent(u"Page");
        parent.SetArea(Rectangle(100, 50, 600, 450));
        window.definitionArea = Rectangle(10, 20, 210, 220);
        // The area is relative to the parent: 100 + 10 = 110, 50 + 20 = 70, 100 + 210 = 310, 50 +
        // 220 = 270. It is set before AddChild because the result is read straight after.
        window.usesDefinitionArea = true;
        parent.AddChild(&window);
        EXPECT_EQ(Rectangle(110, 70, 310, 270), window.area);
        EXPECT_EQ(window.area, window.list.area);
        EXPECT_FALSE(window.consumesCursorButtons);
        // The window is a fixture member and outlives the local parent, so it is detached before
        // the parent goes.
        parent.RemoveChild(&window);
        capture.ExpectNone();
    }

    TEST_F(FileNameListWindowTest, TheDefinitionGivesTheAreaAndTheGapBetweenLines)
    {
        // The area is written as left, top, width, height, so the right edge is 10 + 200 = 210 and
        // the bottom 20 + 100 = 120.
        const std::string file = "\xEF\xBB\xBFTXT\r\nfiles\r\n\tarea [ 10 , 20 , 200 , 100 ]\r\n\titemGap 3\r\n";
        Kvar::Test::ReadArchiveFile(file, window, u"files", false);
        EXPECT_TRUE(window.usesDefinitionArea);
        EXPECT_EQ(Rectangle(10, 20, 210, 120), window.definitionArea);
        EXPECT_EQ(3, window.list.itemSpacing);
        capture.ExpectNone();
    }
}
