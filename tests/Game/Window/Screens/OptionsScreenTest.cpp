// The options screen and its option pages on the content set's definitions:
// the percentage bars both ways, each page's reset, the screenshot toggle,
// the texture quality buttons and the apply, the mods page over a data
// file system of its own, and the screen's saves and close. Settings are
// saved into a temporary user folder; each save is seen by its report.

#include "Game/Window/Screens/OptionsScreen.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/MultiSampleTypeList.h"
#include "Engine/DirectX/RefreshRateList.h"
#include "Engine/DirectX/ResolutionList.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/OptionsScreenOwner.h"
#include "Support/RecordingKeyBindings.h"
#include "Support/TestUserInputCatalog.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"
#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using I = Settings::Index;

        // Counts the close notices, so a test can tell one notice from none or from several.
        struct RecordingOptionsOwner final : OptionsScreenOwner
        {
            void OnOptionsScreenClosed() override { ++closes; }
            int closes = 0;
        };

        // Fixture that builds the whole options screen on real definition files, with recording or
        // deviceless objects behind it. Settings are a global shared by all tests, so the
        // constructor sets them up and the destructor puts them back. The report capture is what
        // makes saves countable.
        class OptionsScreenTest : public ::testing::Test
        {
        protected:
            OptionsScreenTest()
            {
                g_Settings.SetUp();
                screen.RegisterWindowDefs(folder.registry);
                screen.SetArea(Rectangle(0, 0, 1024, 768));
                // Reports from the setup are thrown away, so the first TakeSaves counts only what
                // the test itself caused.
                capture.TakeAll();
            }

            ~OptionsScreenTest() override
            {
                screen.UnregisterWindowDefs(folder.registry);
                g_Settings.SetDefaults(0);
                // Hidden overlays are a state of the global settings that is undone by toggling. A
                // test that stopped halfway would otherwise hand it on to the next one.
                if (g_Settings.AreOverlaysHidden())
                {
                    g_Settings.ToggleOverlays();
                }
                g_Settings.ShutDown();
                capture.TakeAll();
            }

            // The settings file writes since the last call.
            int TakeSaves()
            {
                // Taking the texts empties the capture, so each save is counted once. Any other
                // report fails the test here, which makes every call a check for stray errors as
                // well.
                int saves = 0;
                for (const std::u16string& text : capture.TakeTexts())
                {
                    if (text.rfind(u"Settings Saved: ", 0) == 0)
                    {
                        ++saves;
                    }
                    else
                    {
                        ADD_FAILURE() << "unexpected report: " << Narrow(text);
                    }
                }
                return saves;
            }

            // A BOOL, INT or FLOAT setting's value.
            static double Number(const Settings::Value& value)
            {
                // Values of different types become comparable as doubles. Any other type gives -1
                // on both sides, so a test for equality passes on it and a test for difference
                // fails.
                switch (value.GetDataType())
                {
                    case DataType::BOOL: return value.PeekBool() ? 1.0 : 0.0;
                    case DataType::INT: return value.PeekInt();
                    case DataType::FLOAT: return value.PeekFloat();
                    default: return -1.0;
                }
            }

            static void Press(ScreenButton& button, int source = ButtonPressSource::CURSOR_BUTTON_0)
            {
                // Calls the button's callback straight away, without asking whether the button is
                // enabled. Tests use this to show that a page ignores a press it should not act
                // on.
                button.callback->OnButtonPressed(&button, source);
            }

            // Members are built in this order and destroyed in reverse. The capture comes first,
            // so it is there while everything below is built and torn down.
            ReportCapture capture;
            TempFolder m_User;
            // Takes its value from the folder above, so it has to be declared after it; it is also
            // undone before the folder goes away.
            ScopedEnvironmentVariable m_UserData{"KVAR_USER_DATA_ROOT", m_User.Native().c_str()};
            // Every default, never set up.
            const Settings defaults;
            ScreensDataFolder folder{{"OptionsScreen.window", "UserInterfaceOptionsTabContent.window",
                                      "SoundOptionsTabContent.window", "EffectOptionsTabContent.window",
                                      "CinematicOptionsTabContent.window", "ManageMods.window",
                                      "VideoOptionsTabContent.window", "ConfirmVideoChangesDialog.window",
                                      "KeyBindingsTabContent.window"}};
            RecordingOptionsOwner owner;
            // The program's lists over a device layer without a device.
            D3D9 layer;
            ResolutionList resolutions{layer};
            RefreshRateList refreshRates{layer};
            MultiSampleTypeList multiSampleTypes{layer};
            TestUserInputCatalog catalog;
            RecordingKeyBindings keyBindings;
            // Declared last because it is handed the owner, the lists, the catalog and the key
            // bindings above, which must exist before it and outlive it.
            OptionsScreen screen{owner, {resolutions, refreshRates, multiSampleTypes}, catalog, keyBindings};
        };
    }

    // A value set anywhere moves the bar at once (truncated and clamped);
    // the next paint writes the bar's value back, and nothing is saved.
    TEST_F(OptionsScreenTest, APercentageBarShowsTheSettingAndWritesItsPositionBackOnPaint)
    {
        PercentageSettingScrollBar& music = screen.soundPage.scrollBars[0];
        ASSERT_EQ(I::SoundMusicVolume, music.settingIndex);
        EXPECT_EQ(30, music.scrollBar.position) << "the default from the start";
        // Each row is the value stored, the bar position it gives and the value the paint writes
        // back. 0.999 is 99.9 percent, cut to 99, and comes back as 0.99; 1.3 is held at 100 and
        // comes back as 1.0.
        const struct
        {
            float stored;
            int position;
            float written;
        } CASES[] = {{1.3f, 100, 1.0f}, {-0.2f, 0, 0.0f}, {0.999f, 99, 0.99f}, {0.5f, 50, 0.5f}};
        for (const auto& c : CASES)
        {
            // The position is checked before any paint, so it is the change of the setting itself
            // that moves the bar.
            g_Settings.SetFloat(I::SoundMusicVolume, c.stored);
            EXPECT_EQ(c.position, music.scrollBar.position) << c.stored;
            EXPECT_EQ(0, music.scrollBar.minimum);
            EXPECT_EQ(100, music.scrollBar.maximum);
            music.Paint(Point(-1, -1));
            EXPECT_FLOAT_EQ(c.written, g_Settings.GetFloat(I::SoundMusicVolume)) << c.stored;
        }
        EXPECT_EQ(0, TakeSaves());
    }

    // Each reset restores exactly its group and saves once; the bars follow.
    TEST_F(OptionsScreenTest, EachResetRestoresItsGroupAndSaves)
    {
        // For each reset button, the settings it must restore and some it must leave alone. The
        // kept ones include settings of other pages, and also camera and rendering switches that
        // the page's own reset does not touch.
        const struct
        {
            ScreenButton* reset;
            std::vector<int> restored;
            std::vector<int> kept;
        } CASES[] = {
            {&screen.soundPage.resetButton,
             {I::SoundStopWhenWindowLosesFocus, I::ChangeMusicVolumeInBattle, I::SoundUseHardware},
             {I::ShowNames, I::ShakeCamera}},
            {&screen.userInterfacePage.resetButton,
             {I::ShowNames, I::AutoPinFrigates, I::ShowUserInputOnInfoCards, I::IsAutoSaveOn},
             {I::IsCameraZoomToCursor, I::IsCameraFreeRotateEnabled, I::ShakeCamera}},
            {&screen.effectPage.resetButton,
             {I::ShowAsteroids, I::ShakeCamera, I::ShowMeshTeamColor},
             {I::IsPostProcessSceneEnabled, I::IsShipBrighteningEnabled, I::ShowNames}},
        };
        for (const auto& c : CASES)
        {
            // Both lists are moved off their defaults first. Without this the restored settings
            // would match the defaults even if the reset did nothing.
            for (const std::vector<int>* list : {&c.restored, &c.kept})
            {
                for (int setting : *list)
                {
                    g_Settings.ToggleBool(setting);
                }
            }
            g_Settings.SetFloat(I::SoundMusicVolume, 0.9f);
            g_Settings.SetInt(I::TextureQualityForShipBump, 3);
            Press(*c.reset);
            // The button's parent is the page's anchor window and the parent of that is the page,
            // whose name marks the failing case.
            EXPECT_EQ(1, TakeSaves()) << Narrow(c.reset->parent->parent->name);
            for (int setting : c.restored)
            {
                EXPECT_EQ(Number(defaults.GetValue(setting)), Number(g_Settings.GetValue(setting)))
                    << Narrow(Settings::GetKeyName(setting));
            }
            for (int setting : c.kept)
            {
                // A kept setting still has its toggled value, so it must differ from the default.
                EXPECT_NE(Number(defaults.GetValue(setting)), Number(g_Settings.GetValue(setting)))
                    << Narrow(Settings::GetKeyName(setting));
            }
            // The next case toggles again and needs to start from the defaults. ShakeCamera is
            // kept in the first two cases: without this line the second toggle would bring it back
            // to its default and the check for a difference would fail.
            g_Settings.SetDefaults(0);
            // Empties the capture, so the next case again expects exactly one save.
            TakeSaves();
        }
    }

    TEST_F(OptionsScreenTest, TheScreenShotButtonHidesAndGivesBackTheOverlaysWithoutSaving)
    {
        ToggleScreenShotModeButton& toggle = screen.userInterfacePage.toggleScreenShotModeButton;
        // Set explicitly, so that the value given back at the end is known to be the one from
        // before the hiding.
        g_Settings.SetBool(I::ShowNames, true);
        EXPECT_EQ(std::u16string(u"Hide Overlays"), std::u16string(toggle.GetText()));
        Press(toggle);
        // Hiding switches the settings themselves off, so the earlier values have to be remembered
        // for the second press.
        EXPECT_FALSE(g_Settings.GetBool(I::ShowNames));
        EXPECT_FALSE(g_Settings.GetBool(I::ShowInfoCards));
        EXPECT_EQ(std::u16string(u"Show Overlays"), std::u16string(toggle.GetText()));
        Press(toggle);
        EXPECT_TRUE(g_Settings.GetBool(I::ShowNames));
        EXPECT_TRUE(g_Settings.GetBool(I::ShowInfoCards));
        // Neither press saves, so the hidden state does not reach the user's settings file.
        EXPECT_EQ(0, TakeSaves());
    }

    // Forward for every source but a right click, wrapping within 0..3; a
    // stored level outside shows nothing and is wrapped by the first press.
    TEST_F(OptionsScreenTest, ATextureQualityButtonStepsAndWrapsItsLevelAndSaves)
    {
        TextureQualitySettingButton& button = screen.effectPage.textureButtons[3];
        ASSERT_EQ(I::TextureQualityForShipBump, button.settingIndex);
        // Each row is the stored level, the source of the press and the level expected after it. A
        // right click on 0 steps to -1 and wraps to 3; a left click on 7 steps to 8 and wraps to
        // 0; a right click on -1 steps to -2 and wraps to 2.
        const struct
        {
            int stored;
            int source;
            int level;
        } CASES[] = {{0, ButtonPressSource::CURSOR_BUTTON_1, 3}, {3, ButtonPressSource::CURSOR_BUTTON_0, 0},
                     {1, ButtonPressSource::ENTER_KEY, 2},        {2, ButtonPressSource::GAMEPAD_ACCEPT, 3},
                     {7, ButtonPressSource::CURSOR_BUTTON_0, 0},   {-1, ButtonPressSource::CURSOR_BUTTON_1, 2}};
        for (const auto& c : CASES)
        {
            g_Settings.SetInt(I::TextureQualityForShipBump, c.stored);
            if (c.stored < 0 || c.stored > 3)
            {
                // A level without a name gives a null text, so callers have to be ready for one.
                EXPECT_EQ(nullptr, button.GetText()) << c.stored;
            }
            Press(button, c.source);
            EXPECT_EQ(c.level, g_Settings.GetInt(I::TextureQualityForShipBump)) << c.stored;
            // Each press saves by itself, without waiting for the apply button.
            EXPECT_EQ(1, TakeSaves());
        }
        g_Settings.SetInt(I::TextureQualityForShipBump, 1);
        EXPECT_EQ(std::u16string(u"Medium"), std::u16string(button.GetText()));
    }

    // A level changed and changed back still enables apply; apply asks the
    // core for one reload and disables itself; a reset enables it again.
    TEST_F(OptionsScreenTest, ApplyReloadsTexturesOnceAfterAnyLevelChange)
    {
        EffectOptionsTabContentWindow& page = screen.effectPage;
        EXPECT_FALSE(page.applyChangesButton.IsEnabled());
        Press(page.textureButtons[0]);
        // The right click undoes the step before it, so this button ends at the level it started
        // from.
        Press(page.textureButtons[0], ButtonPressSource::CURSOR_BUTTON_1);
        Press(page.textureButtons[5]);
        EXPECT_TRUE(page.applyChangesButton.IsEnabled());
        // A new level is stored at once, but the textures wait for the apply button.
        EXPECT_FALSE(g_Core.IsTextureReloadRequested());

        Press(page.applyChangesButton);
        EXPECT_TRUE(g_Core.IsTextureReloadRequested());
        EXPECT_FALSE(page.applyChangesButton.IsEnabled());
        // One save for each of the three texture presses; applying adds none, since the levels are
        // already saved.
        EXPECT_EQ(3, TakeSaves());
        // The core's frame takes the request.
        g_Core.OnFrame(0.0f);
        EXPECT_FALSE(g_Core.IsTextureReloadRequested()) << "one request, taken by the next frame";

        // A reset can change the texture levels too, so the apply button has to be available
        // again.
        Press(page.resetButton);
        EXPECT_TRUE(page.applyChangesButton.IsEnabled());
        TakeSaves();
    }

    TEST_F(OptionsScreenTest, TheScreenSavesWhenLeftAndItsCloseGoesToItsOwner)
    {
        screen.OnScreenClosed();
        EXPECT_EQ(1, TakeSaves());
        // The press is given to the tab window, which holds the close button, and has to travel
        // from there through the screen to the owner.
        screen.tabWindow.OnButtonPressed(&screen.tabWindow.closeButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_EQ(1, owner.closes);
        EXPECT_EQ(OptionsScreen::TAB_COUNT, screen.tabWindow.GetTabCount());
        EXPECT_EQ(&screen.userInterfacePage, screen.tabWindow.GetActiveContent());
    }

    // Add and clear act on an input row only; a header row or none leaves
    // them disabled. The list is rebuilt whenever its tab is shown.
    TEST_F(OptionsScreenTest, TheKeyBindingButtonsActOnTheSelectedInputOnly)
    {
        // Gives input 12 a display name, so that the list has a known input to look for.
        catalog.displayNameIds[12] = u"IDS_INPUT_12";
        KeyBindingsTabContentWindow& page = screen.keyBindingsPage;
        // The list is filled when the tab is shown, so this has to come before the search for the
        // row.
        page.OnTabActivated();
        int inputRow = -1;
        for (int row = 0; row < page.uiMappingList.GetItemCount(); ++row)
        {
            // Keeps the row already found when this one is no match; -1 is left if the input is
            // not listed, and the assertion below then stops the test.
            inputRow = page.uiMappingList.GetItem(row).userInputId == 12 ? row : inputRow;
        }
        ASSERT_EQ(1, inputRow) << "under its category's header";
        // The rows tried are no selection, the category header at 0, the input at 1, and the row
        // after it, which is not an input either.
        const struct
        {
            int row;
            bool isEnabled;
        } ROWS[] = {{-1, false}, {0, false}, {inputRow, true}, {inputRow + 1, false}};
        for (const auto& r : ROWS)
        {
            // The selection is written directly, with no click or notice, so the buttons have to
            // work out their state from it when asked.
            page.uiMappingList.selectedItem = r.row;
            EXPECT_EQ(r.isEnabled, page.addMappingButton.IsEnabled()) << r.row;
            EXPECT_EQ(r.isEnabled, page.clearMappingButton.IsEnabled()) << r.row;
            // Both buttons are pressed for every row, even while disabled. Only the input row may
            // leave traces in the recorded calls.
            Press(page.addMappingButton);
            Press(page.clearMappingButton);
        }
        // Clearing saves the bindings at once. Adding only starts the wait for an input, so it has
        // no save of its own.
        EXPECT_EQ((std::vector<std::string>{"await 12", "clear 12", "save"}), keyBindings.calls);

        keyBindings.calls.clear();
        Press(page.resetAllMappingsButton);
        EXPECT_EQ((std::vector<std::string>{"defaults", "save"}), keyBindings.calls);
        page.OnTabActivated();
        // Showing the tab again rebuilds the rows, and an old row number could then mean another
        // input, so the selection is dropped.
        EXPECT_EQ(-1, page.uiMappingList.selectedItem);
        // Key bindings are saved through their own object, so no settings file is written.
        EXPECT_EQ(0, TakeSaves());
    }

    // The controls sit below the page's anchor window, placed by the
    // content set's definitions from the anchor's corner.
    TEST_F(OptionsScreenTest, ControlsArePlacedFromTheAnchorWindow)
    {
        const SoundOptionsTabContentWindow& page = screen.soundPage;
        // The anchor is moved by the shared offset but keeps the page's full size, as the next
        // check shows.
        EXPECT_EQ(page.area.GetTopLeft() + screen.sharedDef.anchorOffset, page.anchorWindow.area.GetTopLeft());
        EXPECT_EQ(page.area.GetSize(), page.anchorWindow.area.GetSize());
        const BoolSettingCheckBox& first = page.checkBoxes[0];
        EXPECT_EQ(&page.anchorWindow, first.parent);
        // The definition's area is relative to the anchor, so the position on screen is the sum of
        // the two corners.
        EXPECT_EQ(page.anchorWindow.area.GetTopLeft() + first.definitionArea.GetTopLeft(), first.area.GetTopLeft());
        EXPECT_EQ(7, page.anchorWindow.children.Size());
    }

    // The mods page over a data file system of its own, with three mods.
    class ManageModsTest : public OptionsScreenTest
    {
    protected:
        // The mods are added before the tab is activated, because activating it is what fills the
        // lists. The page is pointed at the test's own file system first, so no other mods appear.
        ManageModsTest()
        {
            for (const char16_t* name : {u"ModA", u"ModB", u"ModC"})
            {
                data.AddAvailableMod(name);
            }
            page.dataFileSystem = &data;
            page.OnTabActivated();
        }

        // The names of the enabled mods from the top row down, which is from the highest priority
        // to the lowest.
        std::vector<std::u16string> Enabled() const
        {
            std::vector<std::u16string> names;
            for (int i = 0; i < page.enabledModNameList.GetItemCount(); ++i)
            {
                names.emplace_back(page.enabledModNameList.GetItem(i).text.Get());
            }
            return names;
        }
        std::u16string SelectedEnabled() const
        {
            // A negative row means that nothing is selected.
            const int row = page.enabledModNameList.GetFirstSelected();
            return row >= 0 ? std::u16string(page.enabledModNameList.GetItem(row).text.Get()) : u"(none)";
        }
        std::u16string ChecksumText() { return page.GetLabelText(&page.enabledModChecksumValueLabel); }
        void SelectAvailable(int row)
        {
            // The old selection is cleared first, since selecting a row by itself is not relied on
            // to deselect the others.
            page.availableModNameList.ClearSelection();
            page.availableModNameList.SetItemSelected(row, true);
        }

        DataFileSystem data;
        ManageModsWindow& page = screen.modsPage;
    };

    TEST_F(ManageModsTest, EnablingAppendsAtTheLowestPriorityAndTheButtonsFollowTheSelection)
    {
        EXPECT_EQ(3, page.availableModNameList.GetItemCount());
        EXPECT_EQ(std::u16string(u"0"), ChecksumText()) << "no mod enabled";
        EXPECT_FALSE(page.disableModButton.IsEnabled());
        EXPECT_FALSE(page.applyModChangesButton.IsEnabled());

        SelectAvailable(1);
        Press(page.enableModButton);
        // The button follows the row selected in the available list, and that row is still ModB.
        EXPECT_FALSE(page.enableModButton.IsEnabled()) << "ModB is enabled already";
        EXPECT_FALSE(page.increaseModPriorityButton.IsEnabled()) << "a single row moves nowhere";
        EXPECT_FALSE(page.decreaseModPriorityButton.IsEnabled());
        SelectAvailable(0);
        EXPECT_TRUE(page.enableModButton.IsEnabled());
        Press(page.enableModButton);
        // ModA was enabled second and therefore stands below ModB, although it comes first in the
        // available list.
        EXPECT_EQ((std::vector<std::u16string>{u"ModB", u"ModA"}), Enabled());
        EXPECT_EQ(std::u16string(u"ModB"), SelectedEnabled()) << "kept by name";
        EXPECT_FALSE(page.increaseModPriorityButton.IsEnabled()) << "the top row";
        EXPECT_TRUE(page.decreaseModPriorityButton.IsEnabled());

        // ModB moves from row 0 to row 1 and the selection goes with it, so the two priority
        // buttons swap their states.
        Press(page.decreaseModPriorityButton);
        EXPECT_EQ((std::vector<std::u16string>{u"ModA", u"ModB"}), Enabled());
        EXPECT_EQ(std::u16string(u"ModB"), SelectedEnabled()) << "the moved mod stays selected";
        EXPECT_TRUE(page.increaseModPriorityButton.IsEnabled());
        EXPECT_FALSE(page.decreaseModPriorityButton.IsEnabled()) << "the bottom row";
        EXPECT_TRUE(page.applyModChangesButton.IsEnabled());

        // Disabling acts on the selected mod, ModB, and leaves ModA as the only row.
        Press(page.disableModButton);
        EXPECT_EQ((std::vector<std::u16string>{u"ModA"}), Enabled());
        EXPECT_EQ(std::u16string(u"ModA"), SelectedEnabled()) << "row 0 when the name is gone";
        // Removes the last mod, so there is no row left to fall back to and the checksum returns
        // to that of an empty list.
        Press(page.disableModButton);
        EXPECT_TRUE(Enabled().empty());
        EXPECT_EQ(std::u16string(u"(none)"), SelectedEnabled());
        EXPECT_EQ(std::u16string(u"0"), ChecksumText());

        Press(page.applyModChangesButton);
        EXPECT_TRUE(data.IsModListApplied());
        EXPECT_FALSE(page.applyModChangesButton.IsEnabled());
        // Drains the reports; a save is allowed here, but any other report still fails the test.
        TakeSaves();
    }

    // The folder's path is the message's text as it is.
    TEST_F(ManageModsTest, ThePathButtonShowsTheModsFolderAsGiven)
    {
        Window parent{u"Parent"};
        // The message window is a global and needs a parent to open in, so it is hung into a local
        // window for this test.
        parent.AddChild(&g_MessageWindow);
        Press(page.showModPathButton);
        // The opening sound is missing here; whether that is said depends on what ran before.
        for (const std::u16string& text : capture.TakeTexts())
        {
            EXPECT_EQ(u"Sound not found: WINDOWOPEN", text);
        }
        EXPECT_TRUE(g_MessageWindow.IsOpen());
        EXPECT_EQ(std::u16string(u"Mods Folder"), std::u16string(g_MessageWindow.title.Get()));
        EXPECT_EQ(std::u16string(data.GetModsFolder().Get()), std::u16string(g_MessageWindow.message.Get()));
        // Closed and taken out of its parent before the local window is destroyed, so that the
        // global does not stay tied to a window that is gone.
        g_MessageWindow.Close();
        parent.RemoveChild(&g_MessageWindow);
        capture.TakeAll();
    }
}
