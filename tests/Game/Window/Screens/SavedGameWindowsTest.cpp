// The galaxy information panel over the real save system and scenarios, and
// the options screen's saved-games page erasing files of a test's own user
// folder, both with the content set's definitions and strings.

#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioGameType.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/ManageSaveGamesWindow.h"
#include "Game/Window/WindowDefs.h"
#include "Support/PaintedItems.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"
#include "Support/WindowDataFolder.h"
#include "../ContentSetWindows.h"
#include "SavedGameFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using T = GameSaveType;

        // Members are built from top to bottom before the constructor body runs and destroyed in
        // reverse. The order therefore matters: the temporary folder must exist before the
        // variable that names it and the save files written into it, and the report capture
        // outlives the rest. A new member belongs below whatever it uses.
        class SavedGameWindowsTest : public ::testing::Test
        {
        protected:
            SavedGameWindowsTest()
            {
                // The definitions are added here, ahead of the test body, because the tests
                // register their windows against them by name.
                for (const char* file : {"GalaxyInfo.window", "SelectGameSaveType.window", "ManageSaveGames.window"})
                {
                    Kvar::Test::AddContentSetWindowFile(data, file);
                }
                // The painter is global, so anything queued before this test would otherwise turn
                // up among the first texts read.
                g_WindowPainter.Flush();
            }
            ~SavedGameWindowsTest() override { g_WindowPainter.Flush(); }

            // The texts one paint of the window queues, in order.
            static std::vector<std::u16string> Painted(Window& window)
            {
                // Painting adds to the global queue, from which the texts are then read back. The
                // point has negative coordinates, which puts it outside the areas these tests set.
                window.Paint(Point(-1, -1));
                std::vector<std::u16string> texts;
                for (const Kvar::Test::PaintedText& text : Kvar::Test::PaintedTexts())
                {
                    texts.push_back(text.text);
                }
                // Emptying the queue keeps one call's texts out of the next. The strings have been
                // copied by now, so the result does not depend on the queue.
                g_WindowPainter.Flush();
                return texts;
            }

            // Reads the rows from top to bottom, so a comparison checks the order as well as the
            // names. The texts are copied and stay as read when the list is refilled later.
            static std::vector<std::u16string> Listed(const FileNameListWindow& list)
            {
                std::vector<std::u16string> names;
                for (int i = 0; i < list.list.GetItemCount(); ++i)
                {
                    names.emplace_back(list.list.GetItem(i).text.Get());
                }
                return names;
            }

            Kvar::Test::ReportCapture reports;
            // The panel prints the last write in local time; a fixed zone makes the expected clock
            // time and date the same on any machine.
            Kvar::Test::ScopedEnvironmentVariable zone{"TZ", "UTC"};
            Kvar::Test::TempFolder userFolder;
            // Takes its value from userFolder, which must stay declared above it.
            Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            Kvar::Test::SavedGameFiles files{userFolder};
            Kvar::Test::TestStringTable strings;
            Kvar::Test::WindowDataFolder data;
            WindowDefs defs;
        };
    }

    // A saved file shows its header's facts and its last write in local
    // time; the game time drops whole days. A header of another version, or
    // a file that is gone, shows the name and the message only.
    TEST_F(SavedGameWindowsTest, ASavedFileShowsItsHeaderAndLastWriteOrItsNameAndTheMessage)
    {
        Kvar::Test::SavedGameFiles::Header campaign;
        campaign.playerCount = 3;
        // 90061 seconds are 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second.
        // The day is dropped, which leaves the 1:01:01 expected below.
        campaign.gameTime = 90061.0f;
        files.Write(T::SavedSinglePlayer, "Campaign", campaign);
        Kvar::Test::SavedGameFiles::Header old;
        // One below the oldest version still read, so it sits just on the refused side of the
        // limit.
        old.version = GameSaveInfo::OLDEST_READ_VERSION - 1;
        files.Write(T::SavedSinglePlayer, "Old", old);

        GalaxyInfoWindow panel(true, &files.saves);
        defs.Register(&panel, &panel, u"GalaxyInfo");
        panel.SetArea(Rectangle(100, 50, 540, 510));
        // Before the first Show call the panel counts as not valid and paints no text, not even
        // its labels.
        EXPECT_FALSE(panel.IsShownValid());
        EXPECT_TRUE(Painted(panel).empty());

        panel.ShowSavedFile(T::SavedSinglePlayer, u"Campaign");
        EXPECT_TRUE(panel.IsShownValid());
        // Labels and values alternate in paint order. The test sets no write time, so the last two
        // values come from the header's default one, printed in UTC.
        EXPECT_EQ((std::vector<std::u16string>{u"File", u"Campaign", u"Players", u"3", u"Game time", u"1:01:01",
                                                u"Saved at", u"07:08", u"05/03/2024"}),
                  Painted(panel));
        // The helper returns texts without their areas and has emptied the queue, so the panel is
        // painted again by hand to get at the position of one value.
        panel.Paint(Point(-1, -1));
        const std::vector<Kvar::Test::PaintedText> texts = Kvar::Test::PaintedTexts();
        // The result points into the texts vector, which therefore has to stay alive until the
        // area has been compared.
        const Kvar::Test::PaintedText* time = Kvar::Test::FindPaintedText(texts, u"1:01:01");
        ASSERT_NE(nullptr, time);
        // The value starts at 250, which is 150 to the right of the panel's left edge at 100, and
        // reaches the panel's own 540.
        EXPECT_EQ(Rectangle(250, 332, 540, 354), time->area) << "the value moved right of its label";
        g_WindowPainter.Flush();

        // Read from the string system, so a change of wording in the content does not break the
        // comparison.
        const std::u16string invalid = g_StringSystem.GetString(u"IDS_GALAXYINFO_INVALIDSAVEFILE");
        panel.ShowSavedFile(T::SavedSinglePlayer, u"Old");
        EXPECT_FALSE(panel.IsShownValid());
        EXPECT_EQ((std::vector<std::u16string>{u"File", u"Old", invalid}), Painted(panel));

        // Reading the refused header may have left reports. They are dropped here, and those of
        // the missing file after its check, so that the final check for no reports covers just the
        // steps that follow.
        reports.TakeAll();
        panel.ShowSavedFile(T::SavedSinglePlayer, u"Gone");
        EXPECT_FALSE(panel.IsShownValid());
        EXPECT_EQ((std::vector<std::u16string>{u"File", u"Gone", invalid}), Painted(panel));
        reports.TakeAll();

        // A list without a selection clears the panel.
        FileNameListWindow list(u"files", files.saves);
        // No automatic save was written, so the list stays empty and has nothing to select.
        list.Refresh(T::AutoSavedSinglePlayer, true);
        panel.ShowFileListSelection(list);
        EXPECT_EQ(GalaxyInfoWindow::ShowsNothing, panel.GetMode());
        EXPECT_FALSE(panel.IsShownValid());
        // The panel is a local and dies before defs, a member of the fixture, so it has to be
        // taken out of the registry first.
        defs.Unregister(&panel);
        reports.ExpectNone();
    }

    // Counts and the recommended types by name, the description only where
    // the panel shows it; an invalid scenario shows its name and the message.
    TEST_F(SavedGameWindowsTest, AScenarioShowsItsCountsAndGameTypesOrOnlyItsNameWhenInvalid)
    {
        GalaxyScenario scenario;
        // The scenario is built in memory, not loaded, so the flag is set by hand. Clearing it
        // further down is what makes the same scenario invalid.
        scenario.hasValidVersion = true;
        scenario.browseName = u"Twin Suns";
        scenario.browseDescription = u"Two stars and three worlds.";
        // The panel joins the names in the order added here, giving "Solo, 2 teams of 2, Free for
        // all".
        for (GalaxyScenarioGameType::Enum type :
             {GalaxyScenarioGameType::Solo, GalaxyScenarioGameType::TwoTeamsOfTwo, GalaxyScenarioGameType::FFA})
        {
            scenario.recommendedGameTypes.Add(type);
        }
        for (const char16_t* design : {u"RaceA", u"RaceB"})
        {
            GalaxyScenarioPlayer& player = scenario.players.AddNew();
            player.nameInfo.designName = design;
            player.isNormalPlayer = true;
        }
        // Two planets here and one on the next star give the expected 3 planets and 2 stars. The
        // reference is not used again once the second star has been added.
        GalaxyScenarioStar& first = scenario.stars.AddNew();
        first.planets.AddNew();
        first.planets.AddNew();
        scenario.stars.AddNew().planets.AddNew();

        // The flag is the one difference between the two panels: with true the description is
        // painted, with false it is left out. Showing a scenario needs no saved games, hence the
        // null pointers.
        GalaxyInfoWindow panel(true, nullptr);
        GalaxyInfoWindow lobbyPanel(false, nullptr);
        defs.Register(&panel, &panel, u"GalaxyInfo");
        defs.Register(&lobbyPanel, &lobbyPanel, u"GalaxyInfo");
        const std::vector<std::u16string> facts{u"Galaxy",  u"Twin Suns", u"Players", u"2",
                                                u"Planets", u"3",         u"Stars",   u"2",
                                                u"Recommended for", u"Solo, 2 teams of 2, Free for all"};
        panel.ShowScenario(scenario);
        lobbyPanel.ShowScenario(scenario);
        // The description comes after the facts, so the first panel's expected list is the second
        // one's with a single text added.
        std::vector<std::u16string> described = facts;
        described.push_back(u"Two stars and three worlds.");
        EXPECT_EQ(described, Painted(panel));
        EXPECT_EQ(facts, Painted(lobbyPanel));
        EXPECT_TRUE(panel.IsShownValid());

        scenario.recommendedGameTypes.Clear();
        // One type instead of three shows that the panel reads an invalid scenario anew: the types
        // text becomes "Free for all", although painting stops at the name and the message.
        scenario.recommendedGameTypes.Add(GalaxyScenarioGameType::FFA);
        scenario.hasValidVersion = false;
        panel.ShowScenario(scenario);
        EXPECT_FALSE(panel.IsShownValid());
        EXPECT_EQ(u"Free for all", std::u16string(panel.GetGameTypesText().Get()));
        EXPECT_EQ((std::vector<std::u16string>{u"Galaxy", u"Twin Suns",
                                                g_StringSystem.GetString(u"IDS_GALAXYINFO_INVALIDSCENARIO")}),
                  Painted(panel));

        // A lobby's setup that names nothing yet clears the panel and keeps its options.
        GalaxySetup empty;
        // Given a value of its own so that the check below can tell whether the options were taken
        // over while the panel was cleared.
        empty.gameOptions.arePiratesActive = false;
        lobbyPanel.ShowGalaxySetup(empty);
        EXPECT_EQ(GalaxyInfoWindow::ShowsNothing, lobbyPanel.GetMode());
        EXPECT_FALSE(lobbyPanel.GetGameOptions().arePiratesActive);
        defs.Unregister(&lobbyPanel);
        defs.Unregister(&panel);
        reports.ExpectNone();
    }

    // Erase takes the selected file; erase all takes every file of the list
    // in order, a file that stays is reported and the rest still go; the
    // list is refilled and the buttons follow it.
    TEST_F(SavedGameWindowsTest, ErasingTakesTheSelectedOrEveryFileAndTheRefillShowsWhatIsLeft)
    {
        Kvar::Test::SavedGameFiles::Header header;
        // 64 characters fail the length condition quoted further down. The file can still be
        // written and listed, which makes it the one that erasing refuses.
        const std::string tooLong(64, 'a');
        // The write times fall from entry to entry, and the list is expected newest first, in this
        // same order.
        const std::pair<std::string, long long> made[] = {
            {"Newest", 3000000}, {"Middle", 2000000}, {"Oldest", 1000000}, {tooLong, 500000}};
        for (const auto& [name, time] : made)
        {
            header.writeTime = time;
            files.Write(T::SavedSinglePlayer, name, header);
        }
        // A file of another type, there to show that erasing all stays within the type being
        // listed.
        files.Write(T::AutoSavedSinglePlayer, "AutoSave-1", header);

        ManageSaveGamesWindow page(files.saves);
        page.RegisterDefs(defs);
        page.SetArea(Rectangle(0, 0, 840, 700));
        // Activating the page fills the list and selects its first file; the panel and the buttons
        // checked below depend on that.
        page.OnTabActivated();
        const std::u16string tooLongName(tooLong.begin(), tooLong.end());
        EXPECT_EQ((std::vector<std::u16string>{u"Newest", u"Middle", u"Oldest", tooLongName}), Listed(page.fileNameList));
        EXPECT_EQ(u"Saved single-player games", std::u16string(page.GetLabelText(&page.fileNameListLabel)));
        EXPECT_TRUE(page.galaxyInfoWindow.IsShownValid());
        EXPECT_EQ(u"Newest", std::u16string(page.galaxyInfoWindow.GetFileName().Get()));
        EXPECT_TRUE(page.IsWindowEnabled(&page.eraseButton));
        EXPECT_TRUE(page.IsWindowEnabled(&page.eraseAllButton));

        // Erasing refills the list, and the selection lands on the new first file, so the panel
        // moves from Newest to Middle.
        page.OnButtonPressed(&page.eraseButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_FALSE(files.Exists(T::SavedSinglePlayer, "Newest"));
        EXPECT_EQ((std::vector<std::u16string>{u"Middle", u"Oldest", tooLongName}), Listed(page.fileNameList));
        EXPECT_EQ(u"Middle", std::u16string(page.galaxyInfoWindow.GetFileName().Get()));
        reports.ExpectNone();

        // Middle, Oldest and the long name are left at this point. The last is refused, yet the
        // two before it are gone from the folder.
        page.OnButtonPressed(&page.eraseAllButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_FALSE(files.Exists(T::SavedSinglePlayer, "Middle"));
        EXPECT_FALSE(files.Exists(T::SavedSinglePlayer, "Oldest"));
        EXPECT_TRUE(files.Exists(T::SavedSinglePlayer, tooLong));
        EXPECT_TRUE(files.Exists(T::AutoSavedSinglePlayer, "AutoSave-1")) << "another type's file stays";
        EXPECT_EQ(std::vector<std::u16string>{tooLongName}, Listed(page.fileNameList));
        std::vector<std::u16string> refused = reports.TakeTexts();
        // Stops here if nothing was reported, as the next line reads the first text. Later texts
        // are not compared.
        ASSERT_FALSE(refused.empty());
        EXPECT_EQ(u"String::GetLength(fileName) < MAX_FILENAME_SIZE", refused[0]);

        // The next type: its files only; an empty type disables both buttons.
        page.selectGameSaveTypeWindow.OnButtonPressed(&page.selectGameSaveTypeWindow.changeTypeButton,
                                                     ButtonPressSource::CURSOR_BUTTON_0);
        // One press moves the selector from the saved games to the automatic saves, whose single
        // file was untouched by the erasing above.
        EXPECT_EQ(std::vector<std::u16string>{u"AutoSave-1"}, Listed(page.fileNameList));
        page.OnButtonPressed(&page.eraseAllButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(Listed(page.fileNameList).empty());
        EXPECT_FALSE(page.IsWindowEnabled(&page.eraseButton));
        EXPECT_FALSE(page.IsWindowEnabled(&page.eraseAllButton));
        EXPECT_EQ(GalaxyInfoWindow::ShowsNothing, page.galaxyInfoWindow.GetMode());
        // Erase without a selection does nothing but say so.
        page.OnButtonPressed(&page.eraseButton, ButtonPressSource::CURSOR_BUTTON_0);
        // The press is sent straight to the handler although the button is disabled, so the
        // handler's own condition is what gets reported.
        reports.Expect({u"fileNameList.IsFileNameSelected()"});
        page.UnregisterDefs(defs);
    }
}
