/*
 * Checks the galaxy setup panel against real scenario files and the global settings. The fixture
 * saves two scenarios in a temporary user folder and puts the panel on a page; a test then
 * registers the definitions, shows a location and looks at the selected scenario, the info window
 * and the filled GalaxySetup. Saves of the settings are counted from the captured reports, so the
 * capture has to be emptied before each step that is to be counted. The settings and the main
 * window are global, and the fixture puts both back when it ends.
 */
#include "Game/Window/Screens/GalaxySetupWindow.h"

#include "Engine/Core/Settings.h"
#include "Engine/Window/MainWindow.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "../ContentSetWindows.h"
#include "Support/KitSoundWorld.h"
#include "../KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        using I = Settings::Index;

        // Two user scenarios, "Alpha" and "Beta" (listed in that order), and
        // the content set's panel on a page at (50, 40).
        class GalaxySetupWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            GalaxySetupWindowTest()
            {
                g_Settings.SetUp();
                // Saved in the opposite order to the listing, so a list that merely kept the order
                // of saving would fail the tests.
                for (const char16_t* name : {u"Beta", u"Alpha"})
                {
                    GalaxyScenario scenario;
                    scenario.isBrowsable = true;
                    GalaxyScenarioPlayer& player = scenario.players.AddNew();
                    player.nameInfo.designName = u"Player";
                    player.isNormalPlayer = true;
                    // One star with one planet, and one player above: the tests find these counts
                    // again in the info window and in the filled setup.
                    scenario.stars.AddNew().planets.AddNew();
                    EXPECT_TRUE(GalaxyScenarioFileSystem::SaveScenario(name, scenario));
                }
                Kvar::Test::AddContentSetWindowFile(data, "GalaxySetup.window");
                Kvar::Test::AddContentSetWindowFile(data, "GameOptionsDialog.window");
                Kvar::Test::AddContentSetWindowFile(data, "GalaxyInfo.window");
                g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
                page.SetArea(Rectangle(50, 40, 650, 540));
                page.AddChild(&panel);
                // Drops the reports of the setup, so that the first SavedCount of a test doesn't
                // include them.
                capture.TakeAll();
            }
            ~GalaxySetupWindowTest() override
            {
                page.RemoveChild(&panel);
                // Registration is left to each test, so it is undone only if it took place.
                if (m_IsRegistered)
                {
                    panel.UnregisterDefs(registry);
                }
                g_MainWindow.SetArea(m_MainArea);
                // The settings object outlives the test; without this the remembered names and
                // options would reach the next one.
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            // Kept out of the constructor so that a test can store settings first and have the
            // panel meet them on registering.
            void Register()
            {
                panel.RegisterDefs(registry);
                m_IsRegistered = true;
                // The same rectangle again: the panel was put on the page before it had its
                // definitions, and this lays it out with them.
                page.SetArea(page.area);
            }

            // Acts as a click on the location button would: the value changes first, then the
            // panel is told.
            void ShowLocation(GalaxyScenarioFileLocation::Enum location)
            {
                panel.scenarioFileLocationButton.value = location;
                panel.OnStateChanged(&panel.scenarioFileLocationButton);
            }

            // Counts the saves since the capture was last emptied, and empties it again, so two
            // calls in a row give 0 the second time. Any error among the reports fails the test
            // here.
            int SavedCount()
            {
                int saved = 0;
                for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
                {
                    EXPECT_FALSE(report.isError) << Kvar::Test::Narrow(report.text);
                    // rfind with position 0 looks only at the start of the text, so this is a test
                    // for the prefix.
                    saved += report.text.rfind(u"Settings Saved: ", 0) == 0 ? 1 : 0;
                }
                return saved;
            }

            std::u16string Selected() const
            {
                const char16_t* name = panel.GetSelectedScenarioName();
                return name != nullptr ? name : u"(none)";
            }

            // Read by the member initializer, before the constructor's body gives the main window
            // its test size.
            Rectangle m_MainArea = g_MainWindow.area;
            Kvar::Test::TempFolder userFolder;
            Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            Kvar::Test::KitSoundWorld sounds;
            Window page{u"Page"};
            GalaxySetupWindow panel;
            bool m_IsRegistered = false;
        };
    }

    // A refill selects the remembered scenario only where the location holds
    // it, storing nothing; a choice by hand is stored and saved at once.
    TEST_F(GalaxySetupWindowTest, TheRememberedScenarioIsSelectedWhereItIsAndAHandChoiceIsStored)
    {
        Register();
        // In screen coordinates: less the page's corner (50, 40), the list spans (0, 60) to (360,
        // 360).
        EXPECT_EQ(Rectangle(50, 100, 410, 400), panel.scenarioList.area);
        g_Settings.SetString(I::LastSelectedScenarioName, u"Beta");
        // Whatever storing the name has reported is dropped, so the 0 below speaks of the refill
        // alone.
        capture.TakeAll();
        ShowLocation(GalaxyScenarioFileLocation::UserGenerated);
        ASSERT_EQ(2, panel.scenarioList.GetItemCount());
        EXPECT_EQ(u"Beta", Selected());
        EXPECT_EQ(0, SavedCount());

        // The stored name must survive the fallback to Alpha, so that another location holding
        // that scenario can still select it.
        g_Settings.SetString(I::LastSelectedScenarioName, u"Elsewhere");
        panel.RefreshScenarioList();
        EXPECT_EQ(u"Alpha", Selected()) << "the first, when the location lacks it";
        EXPECT_EQ(u"Elsewhere", std::u16string(g_Settings.GetString(I::LastSelectedScenarioName)));
        EXPECT_EQ(0, SavedCount());

        EXPECT_EQ(GalaxyInfoWindow::ShowsScenario, panel.galaxyInfoWindow.GetMode());
        EXPECT_EQ(u"Alpha", std::u16string(panel.galaxyInfoWindow.GetName().Get()));

        panel.scenarioList.ClearSelection();
        panel.scenarioList.SetItemSelected(1, true);
        EXPECT_EQ(u"Beta", std::u16string(g_Settings.GetString(I::LastSelectedScenarioName)));
        // Clearing and selecting together make one save, not two.
        EXPECT_EQ(1, SavedCount());
        EXPECT_EQ(u"Beta", std::u16string(panel.galaxyInfoWindow.GetName().Get()));
        EXPECT_EQ(1, panel.galaxyInfoWindow.GetStarCount());

        // A location without scenarios leaves nothing selected.
        ShowLocation(GalaxyScenarioFileLocation::Skelder);
        EXPECT_EQ(0, panel.scenarioList.GetItemCount());
        EXPECT_FALSE(panel.HasSelectedScenario());
        EXPECT_EQ(u"(none)", Selected());
        EXPECT_EQ(GalaxyInfoWindow::ShowsNothing, panel.galaxyInfoWindow.GetMode());
        EXPECT_EQ(0, SavedCount());
    }

    // The random location's file becomes the setup's random scenario; the
    // options are the dialog's, loaded from the remembered ones.
    TEST_F(GalaxySetupWindowTest, TheFilledSetupTakesTheScenarioAndTheRememberedOptions)
    {
        // Stored before the panel is registered; the 3 has to come out as BuildSpeed::Faster in
        // the filled setup.
        g_Settings.SetInt(I::LastSelectedBuildSpeed, 3);
        g_Settings.SetBool(I::LastSelectedArePiratesActive, false);
        Register();
        ShowLocation(GalaxyScenarioFileLocation::UserGenerated);
        GalaxySetup setup;
        // A leftover from an earlier choice: the fill has to empty it, as the scenario now travels
        // inside the setup and not by file name.
        setup.scenarioFileName = u"Stale";
        panel.FillGalaxySetup(setup);
        EXPECT_TRUE(setup.useRandomScenario);
        EXPECT_EQ(1, setup.randomScenario.players.Size());
        EXPECT_EQ(u"", std::u16string(setup.scenarioFileName.Get()));
        EXPECT_EQ(BuildSpeed::Faster, setup.gameOptions.buildSpeed);
        EXPECT_FALSE(setup.gameOptions.arePiratesActive);

        panel.OnButtonPressed(&panel.openGameOptionsDialogButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(panel.gameOptionsDialog.IsOpen());
        capture.TakeAll();
    }
}
