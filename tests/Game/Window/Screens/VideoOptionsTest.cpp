// The video page of the options screen on the recording device with the
// usual desktop adapter: the program's three lists shown in their text
// lists and refilled by a new device, the has-changes rule, the apply with
// its confirmation kept, and the revert after 15 seconds of real time
// without an answer, from the frame update alone.

#include "Game/Window/Screens/OptionsScreen.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/MultiSampleTypeList.h"
#include "Engine/DirectX/RefreshRateList.h"
#include "Engine/DirectX/ResolutionList.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Window/Screens/OptionsScreenOwner.h"
#include "Support/RecordingKeyBindings.h"
#include "Support/TestUserInputCatalog.h"
#include "Support/FakeClock.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"
#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        using I = Settings::Index;

        // Gives the screen the owner it needs and ignores the closing, which no test here looks
        // at.
        struct NoOwner final : OptionsScreenOwner
        {
            void OnOptionsScreenClosed() override {}
        };

        // The usual desktop adapter, each combination offering no
        // multisampling and two samples.
        RecordingDeviceSetup DesktopSetup()
        {
            // The standard adapter is copied and edited, then handed over as the only one. Every
            // combination of every device gets both sample types, so the multisample list has
            // entries whichever combination is used.
            D3D9EnumAdapterInfo adapter = StandardAdapter();
            for (D3D9EnumDeviceInfo& device : adapter.deviceInfos)
            {
                for (D3D9EnumDeviceCombo& combo : device.deviceCombos)
                {
                    for (int type : {0, 2})
                    {
                        D3D9EnumMultiSample multiSample;
                        multiSample.type = type;
                        combo.multiSamples.Add(multiSample);
                    }
                }
            }
            RecordingDeviceSetup setup;
            setup.adapters = {adapter};
            return setup;
        }

        // The settings as the running device has them, so nothing differs.
        class VideoOptionsTest : public ::testing::Test
        {
        public:
            VideoOptionsTest()
            {
                // The settings come up before the device is asked for a mode, because the
                // preferred mode is filled from them on the next step.
                g_Settings.SetUp();
                // The mode the settings ask for, as the program's start makes it.
                g_Core.GetDeviceSettings(scope.Layer().GetPreferredSettings());
                // The change is marked pending and applied at once, since no frame loop runs here
                // to pick it up.
                scope.Layer().SetSettingsChangePending();
                scope.Layer().ApplyPendingSettings();
                // The casts give the three pointers one type; a braced list of different pointer
                // types would not compile in a range-for.
                for (DeviceOptionList* list : {static_cast<DeviceOptionList*>(&resolutions),
                                               static_cast<DeviceOptionList*>(&refreshRates),
                                               static_cast<DeviceOptionList*>(&multiSampleTypes)})
                {
                    // The callback covers later devices only. This device already exists, so
                    // Refresh fills the list for the first time.
                    scope.Layer().RegisterDeviceChangeCallback(list);
                    list->Refresh();
                }
                // The settings are copied back from the device, not the reverse, so HasChanges
                // starts out false. UseSystemCursor is the opposite of the device's cursor, hence
                // the negation.
                g_Settings.SetInt(I::VideoMultiSampleType, scope.Layer().GetCurrentSettings().multiSampleType);
                g_Settings.SetBool(I::UseSystemCursor, !scope.Layer().UsesDeviceCursor());
                g_Settings.SetBool(I::VideoIsWindowed, scope.Layer().IsWindowed());
                // The screen gets references to the lists, the catalogue and the key bindings,
                // which are members and outlive it.
                screen.emplace(owner, DeviceOptionLists{resolutions, refreshRates, multiSampleTypes}, catalog,
                               keyBindings);
                screen->RegisterWindowDefs(folder.registry);
                screen->SetArea(Rectangle(0, 0, 1024, 768));
                screen->tabWindow.SelectTabOfContent(&Page());
                capture.TakeAll();
            }

            ~VideoOptionsTest() override
            {
                // The teardown runs backwards: definitions out of the registry, then the screen,
                // then the lists' callbacks while the device layer still exists. The lists are
                // shown inside the page but belong to the fixture.
                screen->UnregisterWindowDefs(folder.registry);
                screen.reset();
                for (DeviceOptionList* list : {static_cast<DeviceOptionList*>(&resolutions),
                                               static_cast<DeviceOptionList*>(&refreshRates),
                                               static_cast<DeviceOptionList*>(&multiSampleTypes)})
                {
                    scope.Layer().UnregisterDeviceChangeCallback(list);
                }
                // The settings are global, so values changed by a test are put back to defaults
                // before shutting down.
                g_Settings.SetDefaults(0);
                g_Settings.ShutDown();
                capture.TakeAll();
            }

            VideoOptionsTabContentWindow& Page() { return screen->videoPage; }

            // The line of the resolution list with the given text.
            int ResolutionLine(const char16_t* text)
            {
                // Lines are found by their text, so tests do not depend on the list's order. An
                // unknown text fails the test and gives -1, which as a selection means none.
                for (int i = 0; i < resolutions.GetItemCount(); ++i)
                {
                    if (std::u16string(resolutions.GetItem(i).text.Get()) == text)
                    {
                        return i;
                    }
                }
                ADD_FAILURE() << "no line " << Narrow(text);
                return -1;
            }

            int TakeSaves()
            {
                int saves = 0;
                for (const std::u16string& text : capture.TakeTexts())
                {
                    // rfind from position 0 can match only at the start, so this is a prefix test.
                    // Taking the texts also empties the capture, and a second call counts only
                    // later saves.
                    saves += text.rfind(u"Settings Saved: ", 0) == 0 ? 1 : 0;
                }
                return saves;
            }

            ReportCapture capture;
            TempFolder m_User;
            // Declared after m_User, whose path it reads, and set before the constructor body
            // brings the settings up.
            ScopedEnvironmentVariable m_UserData{"KVAR_USER_DATA_ROOT", m_User.Native().c_str()};
            FakeClock clock;
            ScreensDataFolder folder{{"OptionsScreen.window", "UserInterfaceOptionsTabContent.window",
                                      "SoundOptionsTabContent.window", "EffectOptionsTabContent.window",
                                      "CinematicOptionsTabContent.window", "ManageMods.window",
                                      "VideoOptionsTabContent.window", "ConfirmVideoChangesDialog.window",
                                      "KeyBindingsTabContent.window"}};
            // Declared before the three lists because each takes its device layer; destroyed after
            // them for the same reason.
            RecordingDeviceScope scope{{}, DesktopSetup()};
            ResolutionList resolutions{scope.Layer()};
            RefreshRateList refreshRates{scope.Layer()};
            MultiSampleTypeList multiSampleTypes{scope.Layer()};
            NoOwner owner;
            TestUserInputCatalog catalog;
            RecordingKeyBindings keyBindings;
            std::optional<OptionsScreen> screen;
        };
    }

    TEST_F(VideoOptionsTest, ThePageShowsTheProgramsListsWithTheSettingsSelectedAndANewDeviceRefillsThem)
    {
        for (DeviceOptionList* list : {static_cast<DeviceOptionList*>(&resolutions),
                                       static_cast<DeviceOptionList*>(&refreshRates),
                                       static_cast<DeviceOptionList*>(&multiSampleTypes)})
        {
            // The lists belong to the program, here the fixture, and the page only adopts them:
            // their parent becomes its anchor window.
            EXPECT_EQ(&Page().anchorWindow, list->parent) << Narrow(list->name);
            EXPECT_TRUE(list->HasSelection()) << Narrow(list->name);
        }
        EXPECT_EQ(u"ResolutionList_TextList", std::u16string(resolutions.GetTextList().name));
        EXPECT_EQ(2, resolutions.GetItemCount());
        EXPECT_EQ(1024, resolutions.GetSelectedResolution());
        EXPECT_EQ(768, resolutions.GetSelectedResolutionHeight());
        // The page's area for the list is relative to the anchor window, so it is moved by the
        // anchor's corner before comparing.
        Rectangle expected = Page().resolutionListArea;
        expected.Offset(Page().anchorWindow.area.GetTopLeft());
        EXPECT_EQ(expected, resolutions.area);

        // Emptied by hand, so the two lines found after the new device can only come from the
        // refill and not be left over.
        resolutions.GetTextList().Clear();
        scope.ReleaseDevice();
        ASSERT_TRUE(scope.Layer().CreateDevice());
        EXPECT_EQ(2, resolutions.GetItemCount());
        EXPECT_EQ(1024, resolutions.GetSelectedResolution());
        capture.TakeAll();
    }

    // Each difference alone enables apply; the resolution counts against
    // the full-screen size while the device runs windowed.
    TEST_F(VideoOptionsTest, ApplyIsEnabledExactlyWhileSomethingDiffersFromTheDevice)
    {
        // The cases rely on windowed mode, where the chosen line is compared with the full-screen
        // size instead of the window's.
        ASSERT_TRUE(scope.Layer().IsWindowed());
        EXPECT_FALSE(Page().HasChanges());
        EXPECT_FALSE(Page().applyChangesButton.IsEnabled());
        const struct
        {
            const char* what;
            // A plain function pointer, so the lambdas cannot capture and receive the fixture as
            // an argument. The last case moves only a setting: a height of 1024 against the
            // selected line's 768.
            void (*change)(VideoOptionsTest&);
        } CASES[] = {
            {"windowed", [](VideoOptionsTest& t) { g_Settings.ToggleBool(I::VideoIsWindowed); (void)t; }},
            {"cursor", [](VideoOptionsTest& t) { g_Settings.ToggleBool(I::UseSystemCursor); (void)t; }},
            {"resolution", [](VideoOptionsTest& t) { t.resolutions.Select(t.ResolutionLine(u"1280 x 1024")); }},
            {"full-screen size", [](VideoOptionsTest&) { g_Settings.SetInt(I::VideoFullScreenHeight, 1024); }},
        };
        for (const auto& c : CASES)
        {
            c.change(*this);
            EXPECT_TRUE(Page().HasChanges()) << c.what;
            EXPECT_TRUE(Page().applyChangesButton.IsEnabled()) << c.what;
            // Everything is restored whichever case ran, so changes do not add up and each case
            // proves its own difference.
            g_Settings.SetBool(I::VideoIsWindowed, true);
            g_Settings.SetBool(I::UseSystemCursor, !scope.Layer().UsesDeviceCursor());
            g_Settings.SetInt(I::VideoFullScreenWidth, 1024);
            g_Settings.SetInt(I::VideoFullScreenHeight, 768);
            resolutions.Select(ResolutionLine(u"1024 x 768"));
            EXPECT_FALSE(Page().HasChanges()) << c.what << ", undone";
        }
        // The cursor setting is toggled as well, so there is a real difference. Apply is then
        // disabled because of the missing selection and not for want of changes.
        resolutions.Select(-1);
        g_Settings.ToggleBool(I::UseSystemCursor);
        EXPECT_FALSE(Page().applyChangesButton.IsEnabled()) << "a list without a selection";
        capture.TakeAll();
    }

    TEST_F(VideoOptionsTest, KeepingTheAppliedModeWritesItsSettingsAndSaves)
    {
        // Applying reaches the device first and the settings only on acceptance: 1280 is preferred
        // by the layer while the setting still reads 1024.
        resolutions.Select(ResolutionLine(u"1280 x 1024"));
        Page().OnButtonPressed(&Page().applyChangesButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_TRUE(Page().confirmDialog.IsOpen());
        EXPECT_EQ(1280, scope.Layer().GetPreferredSettings().fullScreenWidth) << "the device has the new mode";
        EXPECT_EQ(1024, g_Settings.GetInt(I::VideoFullScreenWidth)) << "not yet written";
        // Saves reported up to here are thrown away, so the one counted at the end belongs to
        // accepting the dialog.
        TakeSaves();

        Page().confirmDialog.Accept();
        EXPECT_FALSE(Page().confirmDialog.IsOpen());
        EXPECT_EQ(1280, g_Settings.GetInt(I::VideoFullScreenWidth));
        EXPECT_EQ(1024, g_Settings.GetInt(I::VideoFullScreenHeight));
        EXPECT_EQ(60, g_Settings.GetInt(I::VideoRefreshRate));
        EXPECT_EQ(multiSampleTypes.GetSelectedMultiSampleType(), g_Settings.GetInt(I::VideoMultiSampleType));
        // The device stays windowed throughout; the new resolution is stored as the full-screen
        // size without switching modes.
        EXPECT_TRUE(g_Settings.GetBool(I::VideoIsWindowed));
        EXPECT_EQ(1, TakeSaves());
    }

    // Switched to full screen and left unanswered: 15 s of real time bring
    // the windowed mode back, with nothing painted.
    TEST_F(VideoOptionsTest, AnUnansweredModeIsRevertedAfterFifteenSecondsOfRealTime)
    {
        BoolSettingCheckBox& windowed = Page().isWindowedCheckBox;
        // The box is clicked instead of the setting being written, so the box and its setting
        // change together, as they must again when the mode is reverted.
        windowed.OnCheckBoxClicked(&windowed);
        ASSERT_FALSE(g_Settings.GetBool(I::VideoIsWindowed));
        // The clock is set before the press, so the dialog's wait begins at 1000 ms and its limit
        // falls at 16000.
        clock.SetRealTime(1000);
        Page().OnButtonPressed(&Page().applyChangesButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_TRUE(Page().confirmDialog.IsOpen());
        EXPECT_FALSE(scope.Layer().GetPreferredSettings().windowed);

        // 16000 - 1000 is exactly 15000 ms, which still counts as waiting; one millisecond more,
        // 15001, reverts. UpdateFrame alone has to notice it.
        clock.SetRealTime(16000);
        screen->UpdateFrame();
        EXPECT_TRUE(Page().confirmDialog.IsOpen()) << "15 s exactly is not past";
        clock.SetRealTime(16001);
        screen->UpdateFrame();
        EXPECT_FALSE(Page().confirmDialog.IsOpen());
        EXPECT_TRUE(g_Settings.GetBool(I::VideoIsWindowed)) << "the check box pressed back";
        // The revert changes the preferred settings and leaves the change pending, so the
        // preferred mode is checked here and not the running device's.
        EXPECT_TRUE(scope.Layer().GetPreferredSettings().windowed);
        EXPECT_TRUE(scope.Layer().IsSettingsChangePending()) << "for the next frame";
        capture.TakeAll();
    }
}
