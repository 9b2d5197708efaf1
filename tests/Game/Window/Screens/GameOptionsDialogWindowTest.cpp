/*
 * Presses the buttons of a real game options dialog and checks the coupling of locked teams with
 * the victors and the diplomatic victory, the remembered settings, and the read-only display. The
 * fixture places the dialog on a screen window and gives it an owner whose flags say whether
 * settings are used and whether the options may be edited. Each test sets those flags or the
 * settings before it opens the dialog, because the buttons must hold their values right after
 * Open. Results are read from the buttons, from the global settings and from the captured reports,
 * which every count of saves empties.
 */
#include "Game/Window/Screens/GameOptionsDialogWindow.h"

#include "Engine/Core/Settings.h"
#include "Engine/Core/SettingsCallback.h"
#include "Engine/Window/MainWindow.h"
#include "Game/Window/Screens/GameOptionsDialogWindowCallback.h"
#include "../ContentSetWindows.h"
#include "Support/KitSoundWorld.h"
#include "../KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using I = Settings::Index;
        constexpr int OPTION_FORWARD = ButtonPressSource::CURSOR_BUTTON_0;
        constexpr int OPTION_BACK = ButtonPressSource::CURSOR_BUTTON_1;

        // The answers are plain fields, so a test can change one while the dialog is open and see
        // whether the dialog asks again.
        struct OptionsOwner final : GameOptionsDialogWindowCallback
        {
            bool UsesRememberedOptions() override { return usesRemembered; }
            bool AreOptionsReadOnly() override { return isReadOnly; }
            void OnGameOptionsChanged() override { ++changedCount; }
            bool usesRemembered = true;
            bool isReadOnly = false;
            int changedCount = 0;
        };

        // Keeps the indices in order of arrival and no values; the test reads the values from the
        // settings afterwards.
        struct SettingsOrder final : SettingsCallback
        {
            void OnSettingChanged(int index) override { changed.push_back(index); }
            std::vector<int> changed;
        };

        // Calls the button's own handler and names the button as the one pressed. No cursor
        // position and no enabled check takes part here.
        template <class B>
        void Press(B& button, int source)
        {
            button.OnButtonPressed(static_cast<ScreenButton*>(&button), source);
        }

        // The content set's options dialog in a 1024 x 768 screen, with the
        // settings in a temporary user folder.
        class GameOptionsDialogWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            GameOptionsDialogWindowTest()
            {
                g_Settings.SetUp();
                Kvar::Test::AddContentSetWindowFile(data, "GameOptionsDialog.window");
                registry.Register(&dialog, &dialog, u"GameOptionsDialog");
                // The main window and the screen get the same size, so the dialog's centred box
                // has a known corner: (1024 - 480) / 2 = 272 and (768 - 300) / 2 = 234.
                g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
                screen.SetArea(Rectangle(0, 0, 1024, 768));
                screen.AddChild(&dialog);
                capture.TakeAll(); // the settings file's line
            }
            // The dialog leaves the screen and the registry while it is still alive, as members
            // are destroyed after this body. The main window and the settings are globals, so they
            // must be put back for the next test.
            ~GameOptionsDialogWindowTest() override
            {
                screen.RemoveChild(&dialog);
                registry.Unregister(&dialog);
                g_MainWindow.SetArea(m_MainArea);
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            // Takes the reports out while counting, so a second call counts what came since the
            // first. An error report fails the test here.
            int SavedCount()
            {
                int saved = 0;
                for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
                {
                    EXPECT_FALSE(report.isError) << Kvar::Test::Narrow(report.text);
                    // A reverse search from position 0 can match at the start alone, so this tests
                    // for the prefix.
                    saved += report.text.rfind(u"Settings Saved: ", 0) == 0 ? 1 : 0;
                }
                return saved;
            }

            // Initialised before the constructor's body runs, so it holds the area from before the
            // test's own size.
            Rectangle m_MainArea = g_MainWindow.area;
            Kvar::Test::KitSoundWorld sounds;
            Window screen{u"Screen"};
            OptionsOwner owner;
            // Keeps the owner's address; the owner is declared first and so outlives the dialog.
            GameOptionsDialogWindow dialog{&owner};
        };
    }

    // Locked teams: victors Locked and no diplomatic victory; unlocked teams
    // never show Locked victors.
    TEST_F(GameOptionsDialogWindowTest, TheCouplingRulesKeepTheOptionsConsistent)
    {
        owner.usesRemembered = false;
        dialog.Open();
        ASSERT_EQ(NumberOfVictors::One, dialog.numberOfVictorsButton.value);

        Press(dialog.diplomaticVictoryEnabledButton, OPTION_FORWARD);
        EXPECT_TRUE(dialog.diplomaticVictoryEnabledButton.value) << "allowed while teams are free";
        // One press changes three values: the teams lock, the victors go from One to Locked, and
        // the diplomatic victory that was just switched on goes off.
        Press(dialog.areTeamsLockedButton, OPTION_FORWARD);
        EXPECT_EQ(NumberOfVictors::Locked, dialog.numberOfVictorsButton.value);
        EXPECT_FALSE(dialog.diplomaticVictoryEnabledButton.value);
        Press(dialog.diplomaticVictoryEnabledButton, OPTION_FORWARD);
        EXPECT_FALSE(dialog.diplomaticVictoryEnabledButton.value) << "falls back while locked";
        Press(dialog.numberOfVictorsButton, OPTION_FORWARD);
        EXPECT_EQ(NumberOfVictors::Locked, dialog.numberOfVictorsButton.value);

        // Locked is no choice for free teams, so unlocking must replace it; the victors come back
        // as One.
        Press(dialog.areTeamsLockedButton, OPTION_FORWARD);
        EXPECT_EQ(NumberOfVictors::One, dialog.numberOfVictorsButton.value);
        Press(dialog.numberOfVictorsButton, OPTION_BACK);
        EXPECT_EQ(NumberOfVictors::Nine, dialog.numberOfVictorsButton.value) << "back from One skips Locked";
        Press(dialog.numberOfVictorsButton, OPTION_FORWARD);
        EXPECT_EQ(NumberOfVictors::One, dialog.numberOfVictorsButton.value) << "forward from Nine skips Locked";
        Press(dialog.numberOfVictorsButton, OPTION_FORWARD);
        EXPECT_EQ(NumberOfVictors::Two, dialog.numberOfVictorsButton.value);

        // The options are gathered from the buttons while the dialog is still open, so no accept
        // is needed to read them.
        const GameOptions options = dialog.GetGameOptions();
        EXPECT_FALSE(options.areTeamsLocked);
        EXPECT_EQ(NumberOfVictors::Two, options.numberOfVictors);
        EXPECT_EQ(0, SavedCount()) << "nothing remembered for this owner";
    }

    // An edited settings file cannot put a value outside its enumeration into
    // a game; cancelling keeps every remembered option; accepting writes all
    // twelve, in order, and saves once.
    TEST_F(GameOptionsDialogWindowTest, RememberedOptionsAreLoadedCheckedAndStoredOnlyOnAccept)
    {
        // The 7 and the -3 lie outside their enumerations and must load as Normal and One; the 3
        // and the 2 below are valid and load as Faster and Large.
        g_Settings.SetInt(I::LastSelectedBuildSpeed, 7);
        g_Settings.SetInt(I::LastSelectedNumberOfVictors, -3);
        g_Settings.SetInt(I::LastSelectedResearchSpeed, 3);
        g_Settings.SetInt(I::LastSelectedFleetSupply, 2);
        g_Settings.SetBool(I::LastSelectedArePiratesActive, false);
        dialog.Open();
        EXPECT_EQ(BuildSpeed::Normal, dialog.buildSpeedButton.value);
        EXPECT_EQ(NumberOfVictors::One, dialog.numberOfVictorsButton.value);
        EXPECT_EQ(ResearchSpeed::Faster, dialog.researchSpeedButton.value);
        EXPECT_EQ(FleetSupplyScalar::Large, dialog.fleetSupplyScalarButton.value);
        EXPECT_FALSE(dialog.arePiratesActiveButton.value);

        Press(dialog.researchSpeedButton, OPTION_FORWARD);
        Press(dialog.areTeamsLockedButton, OPTION_FORWARD);
        dialog.OnCancel();
        dialog.Close();
        EXPECT_EQ(3, g_Settings.GetInt(I::LastSelectedResearchSpeed));
        EXPECT_FALSE(g_Settings.GetBool(I::LastSelectedAreTeamsLocked));
        // Loading corrects the button's value alone: the bad 7 stays in the settings until an
        // accept overwrites it.
        EXPECT_EQ(7, g_Settings.GetInt(I::LastSelectedBuildSpeed));
        EXPECT_EQ(0, SavedCount());
        EXPECT_EQ(0, owner.changedCount);

        dialog.Open();
        EXPECT_EQ(ResearchSpeed::Faster, dialog.researchSpeedButton.value) << "the cancelled choice is gone";
        EXPECT_FALSE(dialog.areTeamsLockedButton.value);
        // One step forward gives Fast, which the stored value must show at the end.
        Press(dialog.cultureSpeedButton, OPTION_FORWARD);
        Press(dialog.areTeamsLockedButton, OPTION_FORWARD);
        // Every setting holds something else now, so each write shows.
        g_Settings.SetBool(I::LastSelectedAreTeamsLocked, false);
        g_Settings.SetBool(I::LastSelectedArePiratesActive, true);
        g_Settings.SetBool(I::LastSelectedUseQuickStart, true);
        g_Settings.SetInt(I::LastSelectedCultureSpeed, 0);
        // Build speed is missing here because it still holds 7, which already differs from the
        // Normal that the dialog will write.
        for (int index : {I::LastSelectedResearchSpeed, I::LastSelectedIncomeSpeed, I::LastSelectedShipPhysicsSpeed,
                          I::LastSelectedFleetSupply, I::LastSelectedNumberOfVictors,
                          I::LastSelectedDiplomaticPointsSpeed})
        {
            g_Settings.SetInt(index, 0);
        }
        g_Settings.SetBool(I::LastSelectedDiplomaticVictoryEnabled, true);
        capture.TakeAll();
        SettingsOrder order;
        g_Settings.AddCallback(&order);
        // Emptied after the callback is added, so that the list holds what Accept changes and
        // nothing earlier.
        order.changed.clear();
        dialog.Accept();
        // The recorder is a local object and the settings outlive it, so it has to be taken off
        // before the test ends.
        g_Settings.RemoveCallback(&order);

        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(1, owner.changedCount);
        EXPECT_EQ((std::vector<int>{I::LastSelectedAreTeamsLocked, I::LastSelectedArePiratesActive,
                                    I::LastSelectedUseQuickStart, I::LastSelectedBuildSpeed,
                                    I::LastSelectedCultureSpeed, I::LastSelectedResearchSpeed,
                                    I::LastSelectedIncomeSpeed, I::LastSelectedShipPhysicsSpeed,
                                    I::LastSelectedFleetSupply, I::LastSelectedDiplomaticVictoryEnabled,
                                    I::LastSelectedNumberOfVictors, I::LastSelectedDiplomaticPointsSpeed}),
                  order.changed);
        EXPECT_EQ(1, SavedCount());
        EXPECT_TRUE(g_Settings.GetBool(I::LastSelectedAreTeamsLocked));
        EXPECT_EQ(int(NumberOfVictors::Locked), g_Settings.GetInt(I::LastSelectedNumberOfVictors));
        EXPECT_EQ(int(CultureSpeed::Fast), g_Settings.GetInt(I::LastSelectedCultureSpeed));
        // Accepting replaces the invalid 7 with the valid value the button had shown all along.
        EXPECT_EQ(int(BuildSpeed::Normal), g_Settings.GetInt(I::LastSelectedBuildSpeed));
        EXPECT_FALSE(g_Settings.GetBool(I::LastSelectedDiplomaticVictoryEnabled));
    }

    // A lobby's other machines see the host's options and change none.
    TEST_F(GameOptionsDialogWindowTest, ReadOnlyOptionsAreShownDisabledAndAcceptedWithoutSettings)
    {
        owner.usesRemembered = false;
        owner.isReadOnly = true;
        GameOptions host;
        host.areTeamsLocked = true;
        host.numberOfVictors = NumberOfVictors::Locked;
        host.buildSpeed = BuildSpeed::Faster;
        host.useQuickStart = true;
        // Given before Open and with remembered options off, so opening must keep the host's
        // values and not load others over them.
        dialog.SetGameOptions(host);
        dialog.Open();
        const GameOptions shown = dialog.GetGameOptions();
        EXPECT_TRUE(shown.areTeamsLocked);
        EXPECT_EQ(NumberOfVictors::Locked, shown.numberOfVictors);
        EXPECT_EQ(BuildSpeed::Faster, shown.buildSpeed);
        EXPECT_TRUE(shown.useQuickStart);

        for (ScreenButton* button : std::vector<ScreenButton*>{
                 &dialog.areTeamsLockedButton, &dialog.arePiratesActiveButton, &dialog.useQuickStartButton,
                 &dialog.buildSpeedButton, &dialog.cultureSpeedButton, &dialog.researchSpeedButton,
                 &dialog.incomeSpeedButton, &dialog.shipPhysicsSpeedButton, &dialog.fleetSupplyScalarButton,
                 &dialog.diplomaticVictoryEnabledButton, &dialog.numberOfVictorsButton,
                 &dialog.diplomaticPointsSpeedButton})
        {
            EXPECT_FALSE(button->IsEnabled()) << Kvar::Test::Narrow(button->name);
        }
        EXPECT_TRUE(dialog.acceptButton.IsEnabled());
        EXPECT_TRUE(dialog.cancelButton.IsEnabled());
        owner.isReadOnly = false;
        EXPECT_TRUE(dialog.buildSpeedButton.IsEnabled()) << "asked afresh";

        // The buttons sit in the dialog's box (480 x 300, centred).
        EXPECT_EQ(Rectangle(292, 278, 492, 304), dialog.areTeamsLockedButton.area);

        // Without remembered options an accept still tells the owner once, but writes no setting
        // and saves nothing.
        dialog.Accept();
        EXPECT_EQ(1, owner.changedCount);
        EXPECT_EQ(0, SavedCount());
    }
}
