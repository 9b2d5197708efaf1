// The random galaxy page on its own (it needs no screen), with its content
// set definitions, on a user folder of the test's own.

#include "Game/Window/Screens/GalaxyRandomizerTabContentWindow.h"

#include "Game/Galaxy/GalaxyScenarioDef.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Window/WindowDefs.h"
#include "Support/KitSoundWorld.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"
#include "Support/WindowDataFolder.h"
#include "../ContentSetWindows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The rename test reads Gamma back from this location to see what the editor wrote there.
        constexpr int EDITOR_LOCATION = GalaxyScenarioFileLocation::UserGenerated;

        // A page built without a screen, over real scenario files in a temporary user folder. The
        // members are ordered by need: the folder comes before the environment variable that names
        // it, and both come before anything that reads or writes user files. The tests reach into
        // `editor` directly, press its buttons by calling OnButtonPressed and then compare the
        // lists, the labels and `editedScenario`.
        class GalaxyRandomizerWindowTest : public ::testing::Test
        {
        protected:
            // The order matters: the window files are written before RegisterDefs needs them, and
            // the two scenarios are saved before OnTabActivated fills the list. A test that saves
            // a further scenario has to call OnTabActivated again before it can select it.
            GalaxyRandomizerWindowTest()
            {
                Kvar::Test::AddContentSetWindowFile(data, "GalaxyRandomizer.window");
                Kvar::Test::AddContentSetWindowFile(data, "GalaxyRandomizerRenameFileDialog.window");
                Kvar::Test::AddContentSetWindowFile(data, "GalaxyRandomizerEntityTypeDialog.window");
                // A hex escape runs on for as long as hex digits follow. The T after \xBF ends it
                // here; a text starting with a digit or with A to F would need the literal split
                // in two.
                data.Folder().WriteBytes("galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 0\r\n");
                for (const char16_t* name : {u"Alpha", u"Beta"})
                {
                    GalaxyScenario scenario;
                    scenario.isBrowsable = true;
                    // The browse name equals the file name, so `editedScenario.browseName` tells
                    // which file was loaded last, and any other value marks an edit in memory.
                    scenario.browseName = name;
                    // A fatal ASSERT_TRUE returns from its function and so can't be used in a
                    // constructor; EXPECT_TRUE reports the failure and goes on.
                    EXPECT_TRUE(GalaxyScenarioFileSystem::SaveScenario(name, scenario));
                }
                page.RegisterDefs(defs);
                page.SetArea(Rectangle(0, 0, 840, 700));
                page.OnTabActivated();
            }
            // Done in the body, while `defs` and `page` both still exist; the members are
            // destroyed only afterwards, in reverse order of declaration.
            ~GalaxyRandomizerWindowTest() override { page.UnregisterDefs(defs); }

            // Copies the file list's texts in row order, so one comparison checks the names, their
            // order and the absence of any other row.
            std::vector<std::u16string> Rows() const
            {
                std::vector<std::u16string> rows;
                for (int i = 0; i < editor.fileList.GetItemCount(); ++i)
                {
                    rows.emplace_back(editor.fileList.GetItem(i).text.Get());
                }
                return rows;
            }
            // Chooses a file through its row, as a user would. A name that isn't listed changes
            // nothing and leaves the old selection, so a test that depends on the choice has to
            // check its result.
            void Select(const std::u16string& name)
            {
                for (int i = 0; i < editor.fileList.GetItemCount(); ++i)
                {
                    if (name == editor.fileList.GetItem(i).text.Get())
                    {
                        // Clearing first leaves the wanted row as the one selected. It also means
                        // that choosing the same name twice passes through an empty selection,
                        // which the first test relies on.
                        editor.fileList.ClearSelection();
                        editor.fileList.SetItemSelected(i, true);
                    }
                }
            }

            Kvar::Test::TempFolder user;
            // Set before the constructor's body runs, so the scenarios saved there already land in
            // the temporary folder.
            Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", user.Native().c_str()};
            // The rename dialog plays its opening sound.
            Kvar::Test::KitSoundWorld sounds;
            // Each test ends with ExpectNone on this, so a report made on the way fails the test
            // even when the values are right.
            Kvar::Test::ReportCapture reports;
            // The content set's strings: the ring rows' format.
            Kvar::Test::TestStringTable contentStrings;
            Kvar::Test::WindowDataFolder data;
            WindowDefs defs;
            GalaxyRandomizerTabContentWindow page;
            // A short name for the page's own editor. It must stay below `page`, because it is
            // bound to a member of it.
            GalaxyRandomizerWindow& editor = page.galaxyRandomizerWindow;
        };
    }

    // Follows one edit made only in memory through a second choice of the same file, a second
    // showing of the tab and finally the choice of another file. Only the last may replace it.
    TEST_F(GalaxyRandomizerWindowTest, TheListedFilesLoadOnceSoUnsavedEditsStayUntilAnotherIsChosen)
    {
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"Beta"}), Rows());
        // The name comes from the window definition, so this also shows that the definitions were
        // applied.
        EXPECT_EQ(std::u16string(u"Random-Small"), editor.newScenarioTemplateName.Get());
        // Nothing selected: only create works.
        for (const Window* button : {&editor.deleteScenarioButton, &editor.copyScenarioButton,
                                     &editor.renameScenarioButton, &editor.saveScenarioButton})
        {
            // Without a selected file there is nothing for these four to act on, so each must be
            // disabled.
            EXPECT_FALSE(editor.IsWindowEnabled(button));
        }
        EXPECT_TRUE(editor.IsWindowEnabled(&editor.createScenarioButton));

        Select(u"Alpha");
        EXPECT_EQ(std::u16string(u"Alpha"), editor.editedScenario.browseName.Get());
        EXPECT_TRUE(editor.IsWindowEnabled(&editor.saveScenarioButton));
        // Written straight into the scenario, past the controls, and not saved: the file still
        // says "Alpha". A reload would therefore show up as "Alpha" in the next check.
        editor.editedScenario.browseName = u"Unsaved";
        // The row is cleared and selected again, yet the file isn't read a second time, as its
        // scenario is already the edited one.
        Select(u"Alpha");
        EXPECT_EQ(std::u16string(u"Unsaved"), editor.editedScenario.browseName.Get());
        // Showing the tab again keeps the selection and the edits.
        page.OnTabActivated();
        EXPECT_EQ(std::u16string(u"Alpha"), editor.GetSelectedFileName());
        EXPECT_EQ(std::u16string(u"Unsaved"), editor.editedScenario.browseName.Get());
        // Another file is loaded over the edits; "Unsaved" is dropped without having been written.
        Select(u"Beta");
        EXPECT_EQ(std::u16string(u"Beta"), editor.editedScenario.browseName.Get());
        reports.ExpectNone();
    }

    // Covers both halves of a rename: which names the dialog lets through, and what is in the file
    // afterwards. The edit made before the dialog opens tells a file written from memory apart
    // from one merely moved.
    TEST_F(GalaxyRandomizerWindowTest, RenameAcceptsOnlyAFreePlainNameAndWritesTheEditedScenario)
    {
        Select(u"Alpha");
        editor.editedScenario.browseName = u"Unsaved";
        editor.OnButtonPressed(&editor.renameScenarioButton, 0);
        GalaxyRandomizerWindow::RenameFileDialogWindow& dialog = editor.renameDialog;
        // Fatal, since the rest of the test works on the open dialog.
        ASSERT_TRUE(dialog.IsOpen());
        EXPECT_EQ(std::u16string(u"Alpha"), dialog.textEntry.textEntry.text.Get());
        // In turn: the file's present name, the name of another file, a path with a backslash, a
        // path with a slash, and no name at all.
        for (const char16_t* refused : {u"Alpha", u"Beta", u"..\\x", u"a/b", u""})
        {
            dialog.textEntry.textEntry.SetText(refused);
            EXPECT_FALSE(dialog.GetIsAcceptButtonEnabled()) << std::string(refused, refused + 4);
        }
        dialog.textEntry.textEntry.SetText(u"Gamma");
        ASSERT_TRUE(dialog.GetIsAcceptButtonEnabled());
        dialog.Accept();
        EXPECT_FALSE(dialog.IsOpen());
        // Alpha is gone rather than duplicated, and Gamma stands after Beta, so the list was
        // refilled in name order.
        EXPECT_EQ((std::vector<std::u16string>{u"Beta", u"Gamma"}), Rows());
        EXPECT_EQ(std::u16string(u"Gamma"), editor.GetSelectedFileName());
        GalaxyScenario renamed;
        // Read into a fresh scenario from the disk, because the editor's own copy would hold
        // "Unsaved" whether or not it had been written.
        ASSERT_TRUE(GalaxyScenarioFileSystem::LoadScenario(u"Gamma", EDITOR_LOCATION, renamed));
        EXPECT_EQ(std::u16string(u"Unsaved"), renamed.browseName.Get());
        reports.ExpectNone();
    }

    // Copy and delete are run one after the other on the same edit: the copy takes over the
    // selection and the edit, and the delete then hits the copy and not Alpha.
    TEST_F(GalaxyRandomizerWindowTest, DeleteForgetsTheEditsAndCopySelectsTheCopy)
    {
        Select(u"Alpha");
        editor.editedScenario.browseName = u"Unsaved";
        editor.OnButtonPressed(&editor.copyScenarioButton, 0);
        // The copy's name is the source's with "-Copy-" and a number from 0, which sorts it
        // between Alpha and Beta.
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"Alpha-Copy-0", u"Beta"}), Rows());
        EXPECT_EQ(std::u16string(u"Alpha-Copy-0"), editor.GetSelectedFileName());
        EXPECT_EQ(std::u16string(u"Unsaved"), editor.editedScenario.browseName.Get());

        // Deletes the selected file, now Alpha-Copy-0, so the two files of the constructor are
        // left.
        editor.OnButtonPressed(&editor.deleteScenarioButton, 0);
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"Beta"}), Rows());
        EXPECT_TRUE(editor.editedScenario.browseName.IsEmpty());
        // With no row selected the name is a null pointer, not an empty text, so callers have to
        // test for null before reading it.
        EXPECT_EQ(nullptr, editor.GetSelectedFileName());
        reports.ExpectNone();
    }

    // Builds a scenario whose totals can be worked out by hand, then changes it through the star
    // list, the player entry and the add and remove buttons, and checks the labels after the
    // changes.
    TEST_F(GalaxyRandomizerWindowTest, TheStarsCountThePlayersAndPlanetsAndAStarSeatsAtMostTen)
    {
        GalaxyScenario twoStars;
        twoStars.isBrowsable = true;
        twoStars.useRandomGenerator = true;
        // The extra groups count once for each player, while a ring's groups count once for their
        // ring. The different ranges, 1 to 2 and 2 to 3, keep the two apart in the total.
        GalaxyScenarioRandomizer::PlanetGroup extra;
        extra.minCount = 1;
        extra.maxCount = 2;
        twoStars.randomizerParams.playerParams.extraPlanetGroups.Add(extra);
        GalaxyScenarioRandomizer::PlanetGroup belt;
        belt.minCount = 2;
        belt.maxCount = 3;
        GalaxyScenarioRandomizer::StarRingParams ring;
        ring.planetGroups.Add(belt);
        GalaxyScenarioRandomizer::StarParams star;
        // No definition has this design, so the star's row has to fall back to "unknown".
        star.type = u"NoSuchDesign";
        star.maxPlayerCount = 4;
        star.radius = 1200.9f;
        star.rings.Add(ring);
        twoStars.randomizerParams.stars.Add(star);
        // The same object serves for the second star, now without rings. The ring of the star
        // already added is not touched: the total below, 18 to 27, includes it once, where no ring
        // would give 16 to 24.
        star.rings.Clear();
        star.radius = 7.9f;
        twoStars.randomizerParams.stars.Add(star);
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Gamma", twoStars));
        page.OnTabActivated();
        Select(u"Gamma");

        ASSERT_EQ(2, editor.starList.GetItemCount());
        EXPECT_EQ(std::u16string(u"unknown"), editor.starList.GetItem(0).text.Get());
        // The first star is selected without a choice by hand, which is why its radius is already
        // corrected below.
        EXPECT_EQ(0, editor.GetSelectedStar());
        // Each player: a home and one or two extra planets; the ring adds two or three.
        EXPECT_EQ(std::u16string(u"8"), editor.GetLabelText(&editor.galaxyPlayerCount));
        // Eight players with 1 + 1 planets make 16, and with 1 + 2 make 24; the single ring adds 2
        // and 3, which gives 18 and 27.
        EXPECT_EQ(std::u16string(u"18 - 27"), editor.GetLabelText(&editor.galaxyPlanetCount));
        EXPECT_FALSE(editor.IsWindowEnabled(&editor.galaxyPlayerCount));
        // Shown, a radius is cut to the bar's whole steps and pulled into its range (500 to 4000).
        const auto& stars = editor.editedScenario.randomizerParams.stars;
        // Cut, not rounded: 1200.9 would otherwise have become 1201.
        EXPECT_EQ(1200.0f, stars[0].radius);
        // The correction is made when a star's controls are filled, so a star that hasn't been
        // selected keeps the value from the file.
        EXPECT_EQ(7.9f, stars[1].radius) << "not shown yet";
        editor.starList.ClearSelection();
        editor.starList.SetItemSelected(1, true);
        // 7.9 is cut to 7 and then raised to the bar's lower end.
        EXPECT_EQ(500.0f, stars[1].radius);
        // Back to the first star, because the player entry edits whichever star is selected.
        editor.starList.ClearSelection();
        editor.starList.SetItemSelected(0, true);

        TextEntry& players = editor.starPlayerCountTextEntry.textEntry;
        EXPECT_EQ(std::u16string(u"4"), players.text.Get());
        players.SetText(u"");
        // Typed key by key so that each character passes the entry's filter: the x is refused, 1
        // and 5 make 15, and 15 is pulled down to 10 both in the star and in the text.
        for (char16_t c : std::u16string(u"1x5"))
        {
            players.OnKey(KeyEvent{0, c, 1});
        }
        EXPECT_EQ(10u, editor.editedScenario.randomizerParams.stars[0].maxPlayerCount);
        EXPECT_EQ(std::u16string(u"10"), players.text.Get());
        // Ten from the first star and four from the second.
        EXPECT_EQ(std::u16string(u"14"), editor.GetLabelText(&editor.galaxyPlayerCount));

        // Added from the definition's template, removed by selection.
        editor.OnButtonPressed(&editor.addStarButton, 0);
        ASSERT_EQ(3, editor.editedScenario.randomizerParams.stars.Size());
        // The new star goes to the end and brings two players from the template, so there are now
        // 10 + 4 + 2.
        EXPECT_EQ(2u, editor.editedScenario.randomizerParams.stars[2].maxPlayerCount);
        editor.starList.ClearSelection();
        editor.starList.SetItemSelected(1, true);
        editor.OnButtonPressed(&editor.removeStarButton, 0);
        ASSERT_EQ(2, editor.starList.GetItemCount());
        // Removing the middle star takes its four players away: 10 + 2. Had the last one been
        // removed instead, the label would say 14.
        EXPECT_EQ(std::u16string(u"12"), editor.GetLabelText(&editor.galaxyPlayerCount));
        reports.ExpectNone();
    }

    // The selected star's rings and the selected ring's planet groups: every
    // group has a row (so the row is the group), the bars store their steps
    // and the ring's two ends never cross; only a random scenario shows the
    // random-only controls.
    TEST_F(GalaxyRandomizerWindowTest, RingsAndPlanetGroupsAreEditedAtTheirSelectedRows)
    {
        GalaxyScenario random;
        random.isBrowsable = true;
        random.useRandomGenerator = true;
        // Above the upper end of the definition's range on purpose, to see it pulled in on
        // loading.
        random.metersPerGalaxyUnit = 40.0f;
        // A group without any planet type name. It still has to get a row, or the rows below it
        // would point to the wrong groups.
        GalaxyScenarioRandomizer::PlanetGroup nameless;
        nameless.minCount = 1;
        nameless.maxCount = 1;
        GalaxyScenarioRandomizer::PlanetGroup named;
        named.minCount = 2;
        named.maxCount = 4;
        named.planetTypeNames.Add(FixedString<256>(u"NoSuchPlanet"));
        GalaxyScenarioRandomizer::StarRingParams ring;
        // The minimum lies above the maximum on purpose. Shown, they become 50 and 25 percent, and
        // the maximum is then raised to 50.
        ring.starRadiusRange.minPercentage = 0.5f;
        ring.starRadiusRange.maxPercentage = 0.255f;
        ring.militiaColonizationPerc = 0.339f;
        ring.planetGroups.Add(nameless);
        ring.planetGroups.Add(named);
        GalaxyScenarioRandomizer::StarParams star;
        star.maxPlayerCount = 1;
        star.rings.Add(ring);
        random.randomizerParams.stars.Add(star);
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Gamma", random));
        page.OnTabActivated();
        Select(u"Gamma");

        // The scale is pulled into the definition's range (1 to 10).
        EXPECT_EQ(10.0f, editor.editedScenario.metersPerGalaxyUnit);
        EXPECT_TRUE(editor.galaxyScaleScrollBar.isVisible);
        ASSERT_EQ(1, editor.ringList.GetItemCount());
        EXPECT_EQ(std::u16string(u"Ring 0"), editor.ringList.GetItem(0).text.Get());
        // A reference into the ring array. It is last used before the test adds a ring, since
        // adding may move the elements.
        auto& edited = editor.editedScenario.randomizerParams.stars[0].rings[0];
        // Shown: fractions cut to whole percents, an upside-down range put right.
        EXPECT_FLOAT_EQ(0.33f, edited.militiaColonizationPerc);
        EXPECT_FLOAT_EQ(0.5f, edited.starRadiusRange.minPercentage);
        EXPECT_FLOAT_EQ(0.5f, edited.starRadiusRange.maxPercentage);
        ASSERT_EQ(2, editor.planetList.GetItemCount());
        EXPECT_EQ(std::u16string(u"unknown"), editor.planetList.GetItem(0).text.Get());
        // A name that no definition has reads the same as no name at all, so the two rows can't be
        // told apart by text, only by index.
        EXPECT_EQ(std::u16string(u"unknown"), editor.planetList.GetItem(1).text.Get());

        // The second row edits the second group.
        editor.planetList.ClearSelection();
        editor.planetList.SetItemSelected(1, true);
        EXPECT_EQ(std::u16string(u"2"), editor.planetMinCountTextEntry.textEntry.text.Get());
        editor.planetMaxCountTextEntry.textEntry.SetText(u"9");
        // The test hands the editor the change itself, after setting the text.
        editor.OnTextChanged(&editor.planetMaxCountTextEntry.textEntry);
        EXPECT_EQ(9u, edited.planetGroups[1].maxCount);
        // The first group keeps its own maximum, so the edit followed the selected row.
        EXPECT_EQ(1u, edited.planetGroups[0].maxCount);
        editor.OnButtonPressed(&editor.removePlanetButton, 0);
        ASSERT_EQ(1, edited.planetGroups.Size());
        // The group left has no type name, so it was the selected second one that went.
        EXPECT_EQ(0u, edited.planetGroups[0].planetTypeNames.Size()) << "the nameless group stays";
        editor.OnButtonPressed(&editor.addPlanetButton, 0);
        ASSERT_EQ(2, editor.planetList.GetItemCount());
        EXPECT_EQ(2u, edited.planetGroups[1].maxCount) << "the definition's template";

        // Either end of the ring drags the other along; neither goes below 10 %.
        const auto move = [](ScreenScrollBar& bar, int position) {
            bar.scrollBar.position = position;
            bar.OnScrollPositionChanged(&bar.scrollBar);
        };
        // Both ends stand at 50 here. Moving the minimum to 80 has to take the maximum along, in
        // the stored fraction and on its bar.
        move(editor.ringMinRangeScrollBar, 80);
        EXPECT_FLOAT_EQ(0.8f, edited.starRadiusRange.maxPercentage);
        EXPECT_EQ(80, editor.ringMaxRangeScrollBar.scrollBar.position);
        EXPECT_EQ(10, editor.ringMaxRangeScrollBar.scrollBar.minimum);
        EXPECT_EQ(10, editor.ringMinRangeScrollBar.scrollBar.minimum);
        // The other direction: the maximum goes down to the lowest step and pulls the minimum from
        // 80 to 10.
        move(editor.ringMaxRangeScrollBar, 10);
        EXPECT_FLOAT_EQ(0.1f, edited.starRadiusRange.maxPercentage);
        EXPECT_FLOAT_EQ(0.1f, edited.starRadiusRange.minPercentage);

        editor.OnButtonPressed(&editor.addRingButton, 0);
        ASSERT_EQ(2, editor.ringList.GetItemCount());
        // Rings are numbered from 0, so the second row is "Ring 1".
        EXPECT_EQ(std::u16string(u"Ring 1"), editor.ringList.GetItem(1).text.Get());
        editor.OnButtonPressed(&editor.removeRingButton, 0);
        EXPECT_EQ(1, editor.ringList.GetItemCount());

        // A scenario drawn by hand hides the random-only controls.
        GalaxyScenario fixed;
        fixed.isBrowsable = true;
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Delta", fixed));
        page.OnTabActivated();
        Select(u"Delta");
        // The list's type is spelled out because the addresses are of different window classes,
        // and a bare braced list would have no common type to deduce.
        for (const Window* window : std::initializer_list<const Window*>{
                 &editor.starList, &editor.galaxyScaleScrollBar, &editor.saveScenarioButton, &editor.copyScenarioButton,
                 &editor.previewButton, &editor.galaxyPlanetCount})
        {
            EXPECT_FALSE(window->isVisible);
        }
        EXPECT_FALSE(editor.ringList.isVisible);
        reports.ExpectNone();
    }

    // The chooser lists the designs of its kind with the current one
    // selected; accept gives the selected star or planet group its row's
    // design. A group without a design name takes none.
    TEST_F(GalaxyRandomizerWindowTest, TheDesignChooserGivesTheSelectedStarOrGroupTheChosenDesign)
    {
        GalaxyScenario random;
        random.isBrowsable = true;
        random.useRandomGenerator = true;
        GalaxyScenarioRandomizer::PlanetGroup nameless;
        // Here the named group comes first and the nameless one second, so a chooser that wrote to
        // the wrong row would show up as a name in the second group.
        GalaxyScenarioRandomizer::PlanetGroup named;
        named.planetTypeNames.Add(FixedString<256>(u"PlanetA"));
        GalaxyScenarioRandomizer::StarRingParams ring;
        ring.starRadiusRange.minPercentage = 0.2f;
        ring.starRadiusRange.maxPercentage = 0.4f;
        ring.planetGroups.Add(named);
        ring.planetGroups.Add(nameless);
        GalaxyScenarioRandomizer::StarParams star;
        star.type = u"StarB";
        star.rings.Add(ring);
        random.randomizerParams.stars.Add(star);
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Gamma", random));
        page.OnTabActivated();
        Select(u"Gamma");
        // Designs of a definition of the test's own, shown by the content set's texts.
        GalaxyScenarioDef designs;
        // Only the first element names std::pair. It fixes the element type of the list, and the
        // braces after it are converted to that type.
        for (const auto& [name, text] : {std::pair{u"StarA", u"IDS_STARTYPE_YELLOW"}, {u"StarB", u"IDS_STARTYPE_RED"}})
        {
            auto& type = designs.starTypes.AddNew();
            type.designName = name;
            type.designStringId = text;
        }
        for (const auto& [name, text] :
             {std::pair{u"PlanetA", u"IDS_PLANETTYPE_TERRAN"}, {u"PlanetB", u"IDS_PLANETTYPE_ICE"}})
        {
            auto& type = designs.planetTypes.AddNew();
            type.designName = name;
            type.designStringId = text;
        }
        // The scenario holds a plain pointer to this local object, so it has to be reset before
        // the test ends.
        editor.editedScenario.def = &designs;
        // Setting the pointer tells no control about it; the refresh makes the editor show the
        // star and the groups by the new designs.
        editor.RefreshAllControls();
        ASSERT_TRUE(editor.selectStarTypeButton.isVisible);

        editor.OnButtonPressed(&editor.selectStarTypeButton, 0);
        GalaxyRandomizerWindow::SelectEntityTypeDialogWindow& dialog = editor.typeDialog;
        ASSERT_TRUE(dialog.IsOpen());
        ASSERT_EQ(2, dialog.typeList.GetItemCount());
        // The star's type is "StarB", the second design added, so row 1 must be selected on
        // opening.
        EXPECT_EQ(1, dialog.typeList.GetFirstSelected()) << "the star's own design";
        dialog.typeList.ClearSelection();
        EXPECT_FALSE(dialog.GetIsAcceptButtonEnabled());
        dialog.typeList.SetItemSelected(0, true);
        // Called directly so that its answer can be checked as well as its effect on the star.
        ASSERT_TRUE(dialog.OnAccept());
        EXPECT_EQ(std::u16string(u"StarA"), editor.editedScenario.randomizerParams.stars[0].type.Get());

        auto& groups = editor.editedScenario.randomizerParams.stars[0].rings[0].planetGroups;
        editor.planetList.ClearSelection();
        editor.planetList.SetItemSelected(0, true);
        // The same dialog object serves for planets, so its list has to be refilled; row 0 is
        // PlanetA, the group's present design.
        editor.OnButtonPressed(&editor.selectPlanetTypeButton, 0);
        EXPECT_EQ(0, dialog.typeList.GetFirstSelected());
        dialog.typeList.ClearSelection();
        dialog.typeList.SetItemSelected(1, true);
        ASSERT_TRUE(dialog.OnAccept());
        // The chosen design replaces the group's first type name; the second group stays without
        // one and its row still reads "unknown".
        EXPECT_EQ(std::u16string(u"PlanetB"), groups[0].planetTypeNames[0].Get());
        EXPECT_EQ(0u, groups[1].planetTypeNames.Size());
        EXPECT_EQ(std::u16string(u"unknown"), editor.planetList.GetItem(1).text.Get());
        // `designs` goes out of scope with the test body, while the page lives on until the
        // fixture is torn down.
        editor.editedScenario.def = nullptr;
        reports.ExpectNone();
    }
}
