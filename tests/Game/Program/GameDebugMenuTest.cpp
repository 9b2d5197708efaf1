// The game's debug menu on the program's g_Game, started up over an empty
// folder as the program does it: the seams it answers while the game runs
// and gives back after, its tree, the global debug inputs and what reads
// the switches, and its lock while a game is played over the network.

#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/DebugMenuPage.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/DebugDumps.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameServer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Support/DebugTextCapture.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Runs the program's g_Game around a test: the constructor starts it and the destructor
        // shuts it down. A test that shuts the game down itself has to start it again before it
        // ends, because the destructor expects a running one. The game and its menu outlive the
        // fixture, so tests also put back switches, pages and pauses they changed.
        class GameDebugMenuTest : public ::testing::Test
        {
        protected:
            // Members are initialized in the order they are declared, so the folder exists before
            // the other two take paths from it. When the body runs, the environment variable and
            // the working directory are already in place, and StartUp sees the temporary folder
            // for both.
            GameDebugMenuTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
            {
                // This capture is separate from the one a test opens, so the start-up reports are
                // used up here and do not count against a test that ends with ExpectNone.
                Kvar::Test::ReportCapture capture;
                g_Settings.SetUp();
                // Set after SetUp and before StartUp, so the game already starts with watched
                // files off.
                g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, false);
                g_Game.StartUp();
                // Without data every loader misses its file.
                capture.TakeAll();
            }

            // The body runs before the members are destroyed, so the game still has its working
            // folder and user data path while it shuts down. The settings go after the game.
            ~GameDebugMenuTest() override
            {
                Kvar::Test::ReportCapture capture;
                g_Game.ShutDown();
                g_Settings.SetDefaults(0);
                g_Settings.ShutDown();
                capture.TakeAll();
            }

            static GameDebugMenu& Menu() { return g_Game.debugMenu; }
            // Asks the user action system anew at every call, so it yields whatever is installed
            // at that moment. Going through it tests the installed seam together with the menu
            // behind it.
            static DebugMenuState& Inputs() { return g_UserActionSystem.GetDebugMenuState(); }

            // Declared first, so it is created before and removed after the two scopes that point
            // into it.
            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ScopedWorkingDirectory m_WorkingFolder;
        };

        // The game object's network state, for the menu alone.
        struct NetworkedGame final : GalaxyGame
        {
            // The answer can change after a menu was built on this game, which shows whether the
            // menu asks again or keeps what it heard first.
            bool IsNetworkGame() const override { return isNetworked; }
            bool isNetworked = false;
        };
    }

    TEST_F(GameDebugMenuTest, TheStartedGameAnswersEveryDebugSeamAndShutDownGivesEachBack)
    {
        Kvar::Test::ReportCapture capture;
        GameDebugMenu& menu = Menu();
        EXPECT_NE(nullptr, DebugTextRender::GetRenderer());
        // The menu implements several interfaces, and each base part of an object can have its own
        // address. Casting to the seam's type before taking the address makes the comparison one
        // of like with like, and equality proves that the seam holds this very menu.
        EXPECT_EQ(static_cast<const WindowDebugOptions*>(&menu), &WindowDebugOptions::Get());
        EXPECT_EQ(static_cast<SoundDebugOptions*>(&menu), g_SoundSystem.GetDebugOptions());
        EXPECT_EQ(static_cast<DebugMenuState*>(&menu), &Inputs());
        EXPECT_EQ(static_cast<GalaxyDebugSwitches*>(&menu), &g_Game.galaxy.GetDebugSwitches());
        // Client and server share the menu's one NetworkFakeLag, so its entries drive both ends.
        EXPECT_EQ(static_cast<const NetworkFakeLag*>(&menu), &g_Game.network.GetGameClient().GetFakeLag());
        EXPECT_EQ(static_cast<const NetworkFakeLag*>(&menu), &g_Game.network.GetGameServer().GetFakeLag());

        g_Game.ShutDown();
        // Seams that hold a pointer are null after the shutdown. Those that return a reference
        // cannot be, so for them it is checked that they no longer lead to the menu, or that they
        // lead to the neutral object.
        EXPECT_EQ(nullptr, DebugTextRender::GetRenderer());
        EXPECT_NE(static_cast<const WindowDebugOptions*>(&menu), &WindowDebugOptions::Get());
        EXPECT_EQ(nullptr, g_SoundSystem.GetDebugOptions());
        EXPECT_NE(static_cast<DebugMenuState*>(&menu), &Inputs());
        EXPECT_NE(static_cast<GalaxyDebugSwitches*>(&menu), &g_Game.galaxy.GetDebugSwitches());
        EXPECT_EQ(&NetworkFakeLag::GetNeutral(), &g_Game.network.GetGameClient().GetFakeLag());
        EXPECT_EQ(&NetworkFakeLag::GetNeutral(), &g_Game.network.GetGameServer().GetFakeLag());
        capture.TakeAll();

        // With a device layer, the screenshots read the menu's variables.
        {
            // The scope opens before StartUp and closes after ShutDown, so the layer is there both
            // when the menu is installed and when it is taken out.
            Kvar::Test::RecordingDeviceScope device({});
            g_Game.StartUp();
            // The setter returns the previous pointer, which is how the test reads it. Reading
            // therefore clears it, and the value is put back below so that ShutDown finds what
            // StartUp left.
            ScreenShotDebugVariables* installed = device.Layer().SetScreenShotDebugVariables(nullptr);
            EXPECT_EQ(static_cast<ScreenShotDebugVariables*>(&menu), installed);
            device.Layer().SetScreenShotDebugVariables(installed);
            g_Game.ShutDown();
            EXPECT_EQ(nullptr, device.Layer().SetScreenShotDebugVariables(nullptr));
        }
        capture.TakeAll();
        // Started once more for the fixture's destructor, which shuts the game down again.
        g_Game.StartUp();
        capture.TakeAll();
    }

    TEST_F(GameDebugMenuTest, TheMenuStartsHiddenAtTheRootOfItsTwelvePagesAndDrawsItOnTop)
    {
        Kvar::Test::ReportCapture capture;
        GameDebugMenu& menu = Menu();
        EXPECT_FALSE(menu.IsVisible());
        EXPECT_EQ(&menu.GetRoot(), menu.GetCurrentPage());
        EXPECT_EQ(12, menu.GetRoot().GetItemCount());
        EXPECT_EQ(nullptr, menu.GetRoot().GetParent());

        Kvar::Test::DebugTextCapture text;
        // A frame with the hidden menu draws no text at all, so the block counted after the toggle
        // is the menu's.
        g_Game.Render(0.0f);
        EXPECT_TRUE(text.Blocks().empty());
        Inputs().ToggleGameDebugMenu();
        EXPECT_TRUE(Inputs().IsGameDebugMenuOpen());
        g_Game.Render(0.0f);
        ASSERT_EQ(1u, text.Blocks().size());
        const auto& lines = text.Blocks()[0].lines;
        // The title is at index 1 and the twelve entries fill indices 3 to 14: "[a]" is at 3, and
        // "[l]", the twelfth letter, at 3 + 11 = 14. The count is asserted because the lines are
        // indexed next.
        ASSERT_EQ(16u, lines.size());
        EXPECT_EQ(std::u16string(u"    Root"), lines[1].text);
        EXPECT_EQ(std::u16string(u"[a] Change Galaxy"), lines[3].text);
        EXPECT_EQ(std::u16string(u"[l] Network"), lines[14].text);

        // "Change Galaxy", then "Change Entity" under it: "[<]" names the
        // first page it was opened from, also when reopened from elsewhere.
        menu.OnKey(u'a', false);
        menu.OnKey(u'c', false);
        menu.SetCurrentPage(&menu.GetRoot());
        menu.OnKey(u'a', false);
        EXPECT_EQ(std::u16string(u"Change Galaxy"), menu.GetCurrentPage()->GetLabel());
        EXPECT_EQ(&menu.GetRoot(), menu.GetCurrentPage()->GetParent());
        // "Sound" and "Overlays" list the same "Show Sounds" switch.
        menu.SetCurrentPage(&menu.GetRoot());
        menu.OnKey(u'i', false);
        menu.OnKey(u'a', false);
        // Read by the switch's index and not through a page, so the result is the state that both
        // pages share.
        EXPECT_TRUE(menu.IsOn(GameDebugMenu::Switch::ShowSounds));
        menu.GetSwitch(GameDebugMenu::Switch::ShowSounds).m_Value = false;
        // The page and the visibility stay with the menu, which belongs to the process-wide
        // g_Game, so both are put back for the next user.
        menu.SetCurrentPage(&menu.GetRoot());
        Inputs().ToggleGameDebugMenu();
        EXPECT_FALSE(menu.IsVisible());
        capture.ExpectNone();
    }

    TEST_F(GameDebugMenuTest, TheGlobalInputsFlipTheSwitchesThatTheGalaxyAndTheSeamsRead)
    {
        Kvar::Test::ReportCapture capture;
        GameDebugMenu& menu = Menu();
        // The galaxy's view of the menu. The test changes values through the inputs or the menu
        // and reads them here, as the simulation would.
        const GalaxyDebugSwitches& switches = g_Game.galaxy.GetDebugSwitches();
        // The toggles return the new state of the switch. For this one true means that the AI is
        // disabled, not that it runs.
        EXPECT_TRUE(Inputs().TogglePlayerAI());
        EXPECT_TRUE(switches.IsAIDisabled());
        EXPECT_FALSE(Inputs().TogglePlayerAI());
        EXPECT_TRUE(Inputs().ToggleDisableMinimumDistanceToTarget());
        EXPECT_TRUE(menu.IsOn(GameDebugMenu::Switch::MinDistanceDisabled));
        Inputs().ExecuteProfilerItem(1);
        EXPECT_TRUE(Inputs().IsProfilerVisible());
        Inputs().ExecuteEntityStateItem(1);
        Inputs().ToggleShowEntityIDs();
        EXPECT_TRUE(menu.IsOn(GameDebugMenu::Switch::ShowEntityInternals));
        EXPECT_TRUE(menu.IsOn(GameDebugMenu::Switch::ShowEntityIDs));

        // "Fog of War: OFF": a galaxy's sensors give its viewer everything.
        {
            // Takes the reports of building and emptying the small galaxy, so the outer capture
            // can still expect none at the end of the test.
            Kvar::Test::ReportCapture building;
            Kvar::Test::TestGalaxyRecords records;
            Kvar::Test::TestGalaxy galaxy;
            Kvar::Test::TestGalaxyRecords::AddPlayers(galaxy, 2);
            galaxy.GetPlayerSystem()->SetActivePlayerIndex(0);
            // This galaxy is not the one in g_Game, so it has to be given the menu by hand.
            galaxy.SetDebugSwitches(&menu);
            building.TakeAll();
            EXPECT_FALSE(galaxy.IsFullVisibilityEnabled());
            EXPECT_TRUE(Inputs().ToggleAllEntitiesVisible());
            // The galaxy was told nothing after the toggle, so it looks at the switch when it is
            // asked.
            EXPECT_TRUE(galaxy.IsFullVisibilityEnabled());
            EXPECT_FALSE(Inputs().ToggleAllEntitiesVisible());
            EXPECT_FALSE(galaxy.IsFullVisibilityEnabled());
            // The menu is taken away again and the viewer reset before the galaxy is emptied.
            galaxy.SetDebugSwitches(nullptr);
            galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
            galaxy.ShutDownAndEmpty();
            building.TakeAll();
        }

        // The switches the simulation reads, each under its own name.
        const struct
        {
            int which;
            // A pointer to a member function, so that one loop can check every pairing. Called on
            // the interface, it still reaches the menu's override.
            bool (GalaxyDebugSwitches::*query)() const;
        } cases[] = {
            {GameDebugMenu::Switch::DamageDisabled, &GalaxyDebugSwitches::IsDamageDisabled},
            {GameDebugMenu::Switch::NoSlotRestrictions, &GalaxyDebugSwitches::AreSlotRestrictionsOff},
            {GameDebugMenu::Switch::NoSlotRestrictions, &GalaxyDebugSwitches::AreUpgradeSlotsUnrestricted},
            {GameDebugMenu::Switch::HyperspaceDisabled, &GalaxyDebugSwitches::IsHyperspaceDisabled},
            {GameDebugMenu::Switch::InstantBuildTimes, &GalaxyDebugSwitches::AreBuildTimesInstant},
            {GameDebugMenu::Switch::WeaponsDisabled, &GalaxyDebugSwitches::AreWeaponsDisabled},
            {GameDebugMenu::Switch::AutoAttackDisabled, &GalaxyDebugSwitches::IsAutoAttackDisabled},
            {GameDebugMenu::Switch::AIAlwaysAcceptAlliances, &GalaxyDebugSwitches::AlwaysAcceptAlliances},
            {GameDebugMenu::Switch::ForceShowSimulationValues, &GalaxyDebugSwitches::IsForceShowSimulationValues},
        };
        // A row turns its switch on and then off again. NoSlotRestrictions needs this, since it
        // stands in two rows and the second also expects to start from false.
        for (const auto& c : cases)
        {
            // The switch's name is added to the message because the line number is the same for
            // all rows.
            EXPECT_FALSE((switches.*c.query)()) << Kvar::Test::Narrow(GameDebugMenu::GetSwitchName(c.which));
            menu.GetSwitch(c.which).Execute(true);
            EXPECT_TRUE((switches.*c.query)()) << Kvar::Test::Narrow(GameDebugMenu::GetSwitchName(c.which));
            menu.GetSwitch(c.which).Execute(true);
        }
        // This answer comes from an engine debug variable and not from a menu switch, so it is set
        // through DebugVariables and cleared the same way.
        EXPECT_FALSE(switches.AreWinLostConditionsIgnored());
        DebugVariables::SetBool(DebugVariable::IgnoreWinLostConditions, true);
        EXPECT_TRUE(switches.AreWinLostConditionsIgnored());
        DebugVariables::SetBool(DebugVariable::IgnoreWinLostConditions, false);
        // A tutorial's step keeps what it sets.
        g_Game.galaxy.GetDebugSwitches().SetDamageDisabled(true);
        // Set through the galaxy's interface, read as a menu switch: both are one value. It stays
        // on until OnGameStarted clears it below.
        EXPECT_TRUE(menu.IsOn(GameDebugMenu::Switch::DamageDisabled));

        // The network, window and sound seams.
        for (int i = 0; i < 3; ++i)
        {
            // Execute(true) steps the value up. Three steps end at 300, which the client reads as
            // 300.0f milliseconds while the menu keeps the whole number.
            menu.GetLagToServer().Execute(true);
        }
        EXPECT_EQ(300.0f, g_Game.network.GetGameClient().GetFakeLag().GetLagToServerMilliseconds());
        // A step down leaves the lag at 0 and not below it.
        menu.GetLagToClients().Execute(false);
        EXPECT_EQ(0.0f, g_Game.network.GetGameServer().GetFakeLag().GetLagToClientsMilliseconds());
        menu.GetSwitch(GameDebugMenu::Switch::ShowWindowAreas).Execute(true);
        EXPECT_TRUE(WindowDebugOptions::Get().IsWindowOutlineShown());
        menu.GetSwitch(GameDebugMenu::Switch::StopAllSounds).Execute(true);
        EXPECT_TRUE(g_SoundSystem.GetDebugOptions()->IsStopAllSoundsRequested());
        // Stopping the sounds is a request that stays up until its reader clears it. Clearing it
        // also turns the menu's switch off, so the entry can be used again.
        g_SoundSystem.GetDebugOptions()->ClearStopAllSoundsRequest();
        EXPECT_FALSE(menu.IsOn(GameDebugMenu::Switch::StopAllSounds));

        // A game started on this machine alone clears the two switches a
        // tutorial sets, and nothing else.
        menu.OnGameStarted(false);
        EXPECT_FALSE(switches.IsDamageDisabled());
        EXPECT_TRUE(menu.IsOn(GameDebugMenu::Switch::ShowWindowAreas));
        EXPECT_EQ(300, menu.GetLagToServer().GetValue());
        // The argument says whether the game is networked. With true, the window switch and the
        // lag that survived the local start are reset as well.
        menu.OnGameStarted(true);
        EXPECT_FALSE(menu.IsOn(GameDebugMenu::Switch::ShowWindowAreas));
        EXPECT_EQ(0, menu.GetLagToServer().GetValue());
        capture.ExpectNone();
    }

    // The "Dump" page's entries write the game's dumps: a rendering dump
    // opens its file for the next frame, whose end closes it.
    TEST_F(GameDebugMenuTest, TheDumpPageWritesTheGamesDumps)
    {
        Kvar::Test::ReportCapture capture;
        GameDebugMenu& menu = Menu();
        Inputs().ToggleGameDebugMenu();
        menu.OnKey(u'j', false);
        Inputs().ToggleGameDebugMenu();
        ASSERT_EQ(std::u16string(u"Dump"), menu.GetCurrentPage()->GetLabel());
        DebugMenuPage& page = *menu.GetCurrentPage();
        // Looked up by label and not by key, so the test does not depend on the entry's place on
        // the page.
        DebugMenuItem2* iconRendering = nullptr;
        for (int i = 0; i < page.GetItemCount(); ++i)
        {
            const char16_t* label = page.GetItem(i)->GetLabel();
            // An entry may have no label, and a string must not be built from a null pointer.
            if (label != nullptr && std::u16string(label) == u"Dump Icon Rendering")
            {
                iconRendering = page.GetItem(i);
            }
        }
        ASSERT_NE(nullptr, iconRendering);
        iconRendering->Execute(true);
        // The file is open as soon as the entry is executed, before a frame has been drawn. The
        // frame below then writes to it and closes it, so one execution covers one frame.
        EXPECT_NE(nullptr, g_Game.debugDumps.GetRenderingDump(DebugDumps::Rendering::Icon).GetFile());
        g_Game.Render(0.0f);
        EXPECT_EQ(nullptr, g_Game.debugDumps.GetRenderingDump(DebugDumps::Rendering::Icon).GetFile());
        // The path starts in the "user" folder that the fixture named in the environment variable.
        EXPECT_TRUE(m_Folder.Exists("user/Pellimor Games/Quorvath/Debug/Dump-IconRendering.txt"));
        menu.SetCurrentPage(&menu.GetRoot());
        // The chat says it (echoed to the debug output). Its notice sound,
        // which this data-less game does not have, is reported once a run:
        // here, or by an earlier test of this process.
        std::vector<std::u16string> reports = capture.TakeTexts();
        // Erasing does nothing when the report is absent, so the count below holds whether or not
        // an earlier test already caused it.
        std::erase(reports, u"Sound not found: UI_COMMON_DEFAULTNOTICE");
        ASSERT_EQ(1u, reports.size());
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the text begins with this prefix. What follows it is left open.
        EXPECT_EQ(0u, reports[0].rfind(u"Chat> Dumped: ", 0)) << Kvar::Test::Narrow(reports[0]);
    }

    // The game answers the entries while it runs: a single step only while
    // paused, the load screen's developer step, and the one-shot engine
    // variables cleared by the frame's update, here with no game to act on.
    TEST_F(GameDebugMenuTest, TheEntriesReachTheGameAndTheFrameClearsTheOneShots)
    {
        Kvar::Test::ReportCapture capture;
        DebugMenuPage& root = Menu().GetRoot();
        // Searches the page's own entries without going into subpages and returns the first match,
        // or null if there is none.
        const auto find = [](DebugMenuPage& page, const char16_t* label) -> DebugMenuItem2* {
            for (int i = 0; i < page.GetItemCount(); ++i)
            {
                const char16_t* itemLabel = page.GetItem(i)->GetLabel();
                if (itemLabel != nullptr && std::u16string(itemLabel) == label)
                {
                    return page.GetItem(i);
                }
            }
            return nullptr;
        };
        // A page is itself an item of its parent page, which allows the cast. It is not checked at
        // run time, so the label must be that of a page. A null result stays null and is caught by
        // the assertion.
        auto* galaxy = static_cast<DebugMenuPage*>(find(root, u"Change Galaxy"));
        ASSERT_NE(nullptr, galaxy);
        DebugMenuItem2* singleStep = find(*galaxy, u"Single Step");
        ASSERT_NE(nullptr, singleStep);
        singleStep->Execute(true);
        // The game is not paused yet, so the entry had no effect. The same call counts once the
        // game is paused.
        EXPECT_EQ(0, g_Game.m_SingleStepCount);
        g_Game.TogglePaused(true, false);
        singleStep->Execute(true);
        EXPECT_EQ(1, g_Game.m_SingleStepCount);
        g_Game.TogglePaused(false, false);

        auto* windows = static_cast<DebugMenuPage*>(find(root, u"Windows"));
        ASSERT_NE(nullptr, windows);
        EXPECT_FALSE(g_GameLoadingSystem.IsStarted());
        find(*windows, u"Force Show Load Screen")->Execute(true);
        EXPECT_TRUE(g_GameLoadingSystem.IsStarted());
        // The loading system is global, so it is stopped before the update below and before other
        // tests run.
        g_GameLoadingSystem.Stop();

        for (int variable : {DebugVariable::ApplyBuffDoAction, DebugVariable::TranslateForward,
                             DebugVariable::TranslateCross, DebugVariable::TranslateUp,
                             DebugVariable::TogglePlanetHasRings})
        {
            DebugVariables::SetBool(variable, true);
        }
        // One update is enough to clear all five, even with no time passing.
        g_Game.Update(0.0f);
        for (int variable : {DebugVariable::ApplyBuffDoAction, DebugVariable::TranslateForward,
                             DebugVariable::TranslateCross, DebugVariable::TranslateUp,
                             DebugVariable::TogglePlanetHasRings})
        {
            EXPECT_FALSE(DebugVariables::GetBool(variable)) << Kvar::Test::Narrow(DebugVariable::ToString(variable));
        }
        // Reports are taken without being checked, so this test does not claim that the game
        // stayed silent.
        capture.TakeAll();
    }

    // Uses no fixture: the menu is built on its own small game and called directly, so nothing
    // here depends on g_Game or on an installed seam.
    TEST(GameDebugMenu, InANetworkGameNeitherMenuOpensAndNoInputChangesAnything)
    {
        Kvar::Test::ReportCapture capture;
        // Declared before the menu, which is built on it, so it is also destroyed after it.
        NetworkedGame game;
        GameDebugMenu menu(game);
        // While the game is still local everything works. The open menus and changed values give
        // the networked part something to take away.
        menu.ToggleGameDebugMenu();
        menu.ToggleEngineDebugMenu();
        EXPECT_TRUE(menu.IsGameDebugMenuOpen());
        EXPECT_TRUE(menu.IsEngineDebugMenuOpen());
        menu.GetSwitch(GameDebugMenu::Switch::WeaponsDisabled).Execute(true);
        menu.GetLagOfCPU().Execute(true);
        // Set to false because the reset brings this variable back to true. The next one goes the
        // other way, so a reset that merely cleared everything would be noticed.
        DebugVariables::SetBool(DebugVariable::EnableAutoAttack, false);
        DebugVariables::SetBool(DebugVariable::TogglePlanetHasRings, true);

        game.isNetworked = true;
        // Open menus close at the next frame.
        {
            Kvar::Test::DebugTextCapture text;
            // The frame that finds the game networked already draws nothing, as the menus are
            // closed before any text is made.
            menu.RenderMenus();
            EXPECT_TRUE(text.Blocks().empty());
        }
        EXPECT_FALSE(menu.IsGameDebugMenuOpen());
        EXPECT_FALSE(menu.IsEngineDebugMenuOpen());
        menu.ToggleGameDebugMenu();
        menu.ToggleEngineDebugMenu();
        EXPECT_FALSE(menu.IsGameDebugMenuOpen());
        EXPECT_FALSE(menu.IsEngineDebugMenuOpen());
        // A toggle that worked would return true here, since the switches were off. False shows
        // that the input was refused.
        EXPECT_FALSE(menu.TogglePlayerAI());
        EXPECT_FALSE(menu.ToggleAllEntitiesVisible());
        EXPECT_FALSE(menu.ToggleDisableMinimumDistanceToTarget());
        menu.ExecuteProfilerItem(1);
        EXPECT_FALSE(menu.IsProfilerVisible());

        // The start of the networked game takes every power away.
        menu.OnGameStarted(true);
        // This switch and the CPU lag were set while the game was local. Refusing new input does
        // not undo them, so the start of the networked game has to.
        EXPECT_FALSE(menu.AreWeaponsDisabled());
        EXPECT_EQ(0, menu.GetCPULagMilliseconds());
        EXPECT_TRUE(DebugVariables::GetBool(DebugVariable::EnableAutoAttack));
        EXPECT_FALSE(DebugVariables::GetBool(DebugVariable::TogglePlanetHasRings));
        capture.ExpectNone();
    }
}
