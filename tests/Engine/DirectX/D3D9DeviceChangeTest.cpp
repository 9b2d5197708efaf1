/*
 * Runs the graphics layer against a recording device factory and a test window, and checks what a
 * change of settings does to the device, the window and the registered callbacks. Settings are
 * written to the preferred settings and applied; when there is no device, the next RenderFrame
 * makes it. A change to an existing device either resets it ("lost", "reset") or gives it up
 * ("lost", "destroyed") for a later frame to make anew. Screenshots are requested first and taken
 * by the frames that follow.
 */
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/D3D9RenderCallback.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/KeepAwake.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestHostWindow.h"
#include "Support/TestScreenShotServices.h"
#include "Support/TestSleepAndKeepAwake.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Platform::ExecutionState::CONTINUOUS;
        using Platform::ExecutionState::DISPLAY_REQUIRED;

        // Keeps the order of the layer's calls as words. "reset" also follows "created" for a new
        // device, so the word does not by itself mean that Reset was called on the device.
        class JournalCallback final : public D3D9DeviceChangeCallback
        {
        public:
            void OnDeviceCreated() override { journal.push_back("created"); }
            void OnDeviceDestroyed() override { journal.push_back("destroyed"); }
            void OnDeviceReset() override { journal.push_back("reset"); }
            void OnDeviceLost() override { journal.push_back("lost"); }

            std::vector<std::string> Take()
            {
                std::vector<std::string> taken;
                taken.swap(journal);
                return taken;
            }

            std::vector<std::string> journal;
        };

        class CountingRenderCallback final : public D3D9RenderCallback
        {
        public:
            void OnFrame(float) override { ++frames; }
            int frames = 0;
        };

        // A failed device call is an assertion only the first time in the
        // run; after that it goes to the debug output alone.
        void ExpectDeviceFailure(Kvar::Test::ReportCapture& capture)
        {
            const std::vector<std::u16string> texts = capture.TakeTexts();
            // Both 0 and 1 pass: a test run alone sees the first failure of the process, while in
            // a full run another test may already have used it up.
            EXPECT_LE(texts.size(), 1u);
            for (const std::u16string& text : texts)
            {
                EXPECT_EQ(0u, text.find(u"DirectXAssert: [!FAILED(dxVerifyHR)]")) << Kvar::Test::Narrow(text);
            }
        }

        // A layer over a recording factory of one adapter, a test host
        // window and recorded waits; Start runs frames until the device
        // exists in the preferred settings.
        struct DeviceChanges : public ::testing::Test
        {
            DeviceChanges()
            {
                // Members are built before this body runs, so the layer already holds the factory
                // when its one adapter is put in. That has to happen before the first Apply.
                factory.Setup().adapters = {Kvar::Test::StandardAdapter()};
                layer.RegisterDeviceChangeCallback(&callback);
                layer.SetRenderCallback(&renderer);
            }

            void Apply(bool windowed, int width, int height)
            {
                PreferredDeviceSettings& preferred = layer.GetPreferredSettings();
                preferred.windowed = windowed;
                preferred.windowedWidth = width;
                preferred.windowedHeight = height;
                // The full-screen size gets the same values as the windowed one, so width and
                // height hold whichever mode is chosen.
                preferred.fullScreenWidth = width;
                preferred.fullScreenHeight = height;
                preferred.refreshRate = 60;
                layer.SetSettingsChangePending();
                layer.ApplyPendingSettings();
            }

            void Start()
            {
                Apply(true, 640, 480);
                layer.RenderFrame();
                // Inside a helper, ASSERT ends Start alone; the calling test still goes on with
                // its own steps.
                ASSERT_NE(nullptr, layer.GetDevice());
                // What starting up recorded is dropped, so that a test sees its own changes. The
                // device's log and the renderer's frame count are not emptied and still include
                // the first frame.
                callback.Take();
                window.TakeLog();
                Kvar::Test::TestSleepAndKeepAwake::Sleeps().clear();
                Kvar::Test::TestSleepAndKeepAwake::KeepAwakeRequests().clear();
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestHostWindow window;
            Kvar::Test::TestSleepAndKeepAwake waits;
            Kvar::Test::RecordingDeviceFactory factory;
            // Outlive the layer, which tells them of its device's end.
            JournalCallback callback;
            CountingRenderCallback renderer;
            D3D9 layer{factory};
        };
    }

    TEST_F(DeviceChanges, TheFirstFrameMakesTheDeviceOfTheBestConfiguration)
    {
        Apply(true, 640, 480);
        // Applying settings without a device only marks that one is wanted; the callback hears
        // nothing until a frame makes it.
        EXPECT_TRUE(layer.NeedsDevice());
        EXPECT_EQ(nullptr, layer.GetDevice());
        EXPECT_EQ(std::vector<std::string>{}, callback.journal);

        layer.RenderFrame();
        ASSERT_NE(nullptr, layer.GetDevice());
        EXPECT_EQ((std::vector<std::string>{"created", "reset"}), callback.Take());
        EXPECT_EQ(1, renderer.frames);
        EXPECT_EQ(1, factory.GetDevice()->Count("Present"));
        // The frame without a device waited once.
        EXPECT_EQ(std::vector<uint32_t>{50}, Kvar::Test::TestSleepAndKeepAwake::Sleeps());
        EXPECT_EQ(2, layer.GetCurrentSettings().backBufferCount);
        EXPECT_EQ(0, layer.GetChangingDeviceCount());
    }

    TEST_F(DeviceChanges, TheSameSettingsUnforcedTouchNothing)
    {
        Start();
        // Equal settings without force count as success. The device's log still reaches back to
        // its creation, so the empty match at the end also shows that making a device involves no
        // Reset.
        EXPECT_TRUE(layer.ChangeDevice(layer.GetCurrentSettings(), false));
        EXPECT_EQ(std::vector<std::string>{}, window.TakeLog());
        EXPECT_EQ(std::vector<std::string>{}, callback.Take());
        EXPECT_EQ(std::vector<uint32_t>{}, Kvar::Test::TestSleepAndKeepAwake::KeepAwakeRequests());
        EXPECT_EQ(std::vector<std::string>{}, factory.GetDevice()->Matching("Reset"));
    }

    TEST_F(DeviceChanges, FullScreenAndBackKeepTheWindowedPlacementAndStyle)
    {
        window.placement.normalPosition = {100, 100, 740, 580};
        // Set before Start, as this is the windowed state the layer has to remember on its way to
        // full screen.
        window.isTopmost = true;
        window.style |= Platform::WindowStyle::MAXIMIZE;
        Start();
        // The maximize bit is taken out because the style comes back without it.
        const uint32_t windowedStyle = window.style & ~Platform::WindowStyle::MAXIMIZE;

        Apply(false, 1024, 768);
        EXPECT_FALSE(layer.IsWindowed());
        EXPECT_EQ((std::vector<std::string>{"Hide", "SetStyle 80080000", "ClipCursor none"}), window.TakeLog());
        // The same adapter, type and flags: lost, reset.
        EXPECT_EQ((std::vector<std::string>{"lost", "reset"}), callback.Take());
        EXPECT_EQ((std::vector<std::string>{"Reset 1024x768 full screen"}), factory.GetDevice()->Matching("Reset"));
        EXPECT_EQ(std::vector<uint32_t>{CONTINUOUS}, Kvar::Test::TestSleepAndKeepAwake::KeepAwakeRequests());

        // Overwritten during full screen, so that the placement and topmost state checked below
        // can only come from what the layer saved.
        window.placement = Platform::WindowPlacement();
        window.isTopmost = false;
        Apply(true, 640, 480);
        EXPECT_TRUE(layer.IsWindowed());
        EXPECT_EQ(windowedStyle, window.style);
        EXPECT_EQ((Platform::WindowRect{100, 100, 740, 580}), window.placement.normalPosition);
        EXPECT_TRUE(window.isTopmost);
        // The requests were not emptied between the two changes: the first entry is from entering
        // full screen, the second from the way back.
        EXPECT_EQ(std::vector<uint32_t>({CONTINUOUS, CONTINUOUS | DISPLAY_REQUIRED}),
                  Kvar::Test::TestSleepAndKeepAwake::KeepAwakeRequests());
        capture.ExpectNone();
    }

    TEST_F(DeviceChanges, FullScreenClipsTheCursorWhenAsked)
    {
        Start();
        layer.GetPreferredSettings().clipCursorInFullScreen = true;
        Apply(false, 1024, 768);
        // The rectangle is 800 by 600 (810 - 10 and 620 - 20), so it comes from the test window
        // and not from the 1024x768 asked for.
        EXPECT_EQ("ClipCursor 10 20 810 620", window.TakeLog().back());
    }

    TEST_F(DeviceChanges, AWindowMarkedToRestoreMaximizedIsRestoredForFullScreen)
    {
        window.placement.restoreToMaximized = true;
        Start();
        Apply(false, 1024, 768);
        // The placement is written back with its mark cleared before Restore; with the mark still
        // set, restoring could bring the window back maximized.
        EXPECT_EQ((std::vector<std::string>{"Hide", "SetStyle 80080000", "SetPlacement", "Restore", "ClipCursor none"}),
                  window.TakeLog());
        EXPECT_FALSE(window.placement.restoreToMaximized);
    }

    TEST_F(DeviceChanges, AWindowedChangeSizesTheClientArea)
    {
        Start();
        window.isMaximized = true;
        Apply(true, 800, 600);
        // Restore comes before SetClientSize, so that the size is given to a normal window and not
        // to a maximized one.
        EXPECT_EQ((std::vector<std::string>{"ClipCursor none", "Restore", "SetClientSize 800 600"}), window.TakeLog());
        EXPECT_EQ(800, window.clientWidth);

        // A desktop too small for the size: the device follows the client area.
        window.limitWidth = 1000;
        window.isVisible = false;
        Apply(true, 1200, 900);
        // 1200 is over the limit of 1000. The device is first reset to 1200x900, the window then
        // reaches only 1000x900, and a second reset brings the back buffer down to that; the
        // height fits and stays 900.
        EXPECT_EQ(1000, layer.GetCurrentSettings().backBufferWidth);
        EXPECT_EQ(900, layer.GetCurrentSettings().backBufferHeight);
        EXPECT_EQ("Show", window.TakeLog().back());
        EXPECT_EQ((std::vector<std::string>{"Reset 800x600 windowed", "Reset 1200x900 windowed",
                                            "Reset 1000x900 windowed"}),
                  factory.GetDevice()->Matching("Reset"));
        capture.ExpectNone();
    }

    TEST_F(DeviceChanges, AnotherDeviceTypeIsMadeAgainByTheNextFrame)
    {
        Start();
        DeviceSettings settings = layer.GetCurrentSettings();
        settings.deviceType = DeviceType::REF;
        // A different device type is not handled by a reset: ChangeDevice gives the device up,
        // still returns true, and leaves the making of the new one to the next frame.
        EXPECT_TRUE(layer.ChangeDevice(settings, false));
        EXPECT_EQ(nullptr, layer.GetDevice());
        EXPECT_TRUE(layer.NeedsDevice());
        EXPECT_EQ((std::vector<std::string>{"lost", "destroyed"}), callback.Take());

        layer.RenderFrame();
        EXPECT_NE(nullptr, layer.GetDevice());
        EXPECT_EQ((std::vector<std::string>{"created", "reset"}), callback.Take());
        EXPECT_EQ(2, factory.GetCreatedCount());
        capture.ExpectNone();
    }

    TEST_F(DeviceChanges, ADeviceThatCannotBeResetIsMadeAgain)
    {
        Start();
        // Makes the next Reset fail. The callback hears "lost" before the attempt and "destroyed"
        // after it; "reset" comes only once the next frame has made a new device.
        factory.GetDevice()->FailNext("Reset");
        Apply(false, 1024, 768);
        ExpectDeviceFailure(capture);
        EXPECT_EQ(nullptr, layer.GetDevice());
        EXPECT_EQ((std::vector<std::string>{"lost", "destroyed"}), callback.Take());
        layer.RenderFrame();
        EXPECT_EQ((std::vector<std::string>{"created", "reset"}), callback.Take());
    }

    TEST_F(DeviceChanges, FramesThatDrawNothingWait)
    {
        // No device and none needed.
        layer.RenderFrame();
        EXPECT_EQ(std::vector<uint32_t>{50}, Kvar::Test::TestSleepAndKeepAwake::Sleeps());
        Start();
        // Start has already drawn a frame that the renderer counts, so the checks below are
        // relative to this number.
        const int framesBefore = renderer.frames;
        layer.SetMinimized(true);
        layer.RenderFrame();
        // The one entry is the wait of the minimized frame, as Start emptied the list.
        EXPECT_EQ(std::vector<uint32_t>{50}, Kvar::Test::TestSleepAndKeepAwake::Sleeps());
        EXPECT_EQ(framesBefore, renderer.frames);
        layer.SetMinimized(false);
        layer.ForceRender();
        EXPECT_EQ(framesBefore + 1, renderer.frames);
    }

    TEST_F(DeviceChanges, TheDeviceCursorFollowsUnlessTheSystemCursorIsUsed)
    {
        Start();
        // The device gets the call at once, with no frame in between.
        layer.ShowCursor(false);
        EXPECT_FALSE(layer.IsCursorShown());
        EXPECT_EQ((std::vector<std::string>{"ShowCursor 0"}), factory.GetDevice()->Matching("ShowCursor"));
    }

    namespace
    {
        // Adds a string table and screenshot services to the device fixture. The order of members
        // matters: root takes its path from userData, and both must stand before the constructor
        // body asks for the directory, or it would not lie in the temporary folder.
        struct ScreenShots : public DeviceChanges
        {
            ScreenShots()
                : strings({{"IDSScreenShotSaved", "Saved %s"}, {"IDSNothing", ""}})
            {
                layer.SetScreenShotServices(&services, &services, &services);
                directory = g_Directories.GetPath(Directories::Index::ScreenShot).Get();
            }

            std::vector<std::string> Saves() const { return factory.GetDevice()->Matching("SaveBackBuffer"); }

            // The user folders of this test, not the machine's.
            Kvar::Test::TempFolder userData;
            Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", userData.Native().c_str()};
            Kvar::Test::TestStringTable strings;
            Kvar::Test::TestScreenShotServices services;
            std::u16string directory;
        };
    }

    TEST_F(ScreenShots, NamedShotsAreSavedAndAnnounced)
    {
        Start();
        layer.RequestScreenShot(u"Mine");
        layer.RenderFrame();
        EXPECT_EQ((std::vector<std::string>{"SaveBackBuffer Mine.bmp"}), Saves());
        ASSERT_EQ(1u, services.messages.size());
        // "Saved " has 6 characters, so 6 plus the folder's length covers the text up to the end
        // of the folder; the file name behind it is left open.
        EXPECT_EQ(u"Saved " + directory, services.messages[0].substr(0, 6 + directory.size()));
        EXPECT_FALSE(layer.IsScreenShotPending());
        EXPECT_FALSE(layer.IsScreenShotNamed());
        capture.ExpectNone();
    }

    TEST_F(ScreenShots, UnnamedShotsTakeTheNextFreeNames)
    {
        Start();
        const std::string folder = "Pellimor Games/Quorvath/ScreenShot/";
        // Empty files are enough, since what counts is that the name is taken. With 0 and 1 in
        // use, the two requests without a name get 2 and 3.
        userData.WriteBytes(folder + "ScreenShot_0.bmp", "");
        userData.WriteBytes(folder + "ScreenShot_1.bmp", "");
        for (int shot = 0; shot < 2; ++shot)
        {
            layer.RequestScreenShot(nullptr);
            layer.RenderFrame();
        }
        EXPECT_EQ((std::vector<std::string>{"SaveBackBuffer ScreenShot_2.bmp", "SaveBackBuffer ScreenShot_3.bmp"}),
                  Saves());
        EXPECT_EQ(2u, services.messages.size());
        capture.ExpectNone();
    }

    TEST_F(ScreenShots, ATranslationAskingForOtherArgumentsIsReportedNotRead)
    {
        Start();
        // Built later, this table takes over from the fixture's. Its "%d" meets the string
        // argument, which gives the first report, and its "%s" then finds no argument left, which
        // gives the second. A message is posted all the same.
        Kvar::Test::TestStringTable wrong({{"IDSScreenShotSaved", "Saved %d %s"}, {"IDSNothing", ""}});
        layer.RequestScreenShot(u"Mine");
        layer.RenderFrame();
        capture.Expect({u"format argument matches its conversion", u"format has an argument for every conversion"});
        ASSERT_EQ(1u, services.messages.size());
    }

    TEST_F(ScreenShots, AFailedSavePostsNothing)
    {
        Start();
        // The announcement depends on the result of the save, so a failed one must leave the
        // message list empty.
        factory.GetDevice()->FailNext("SaveBackBuffer");
        layer.RequestScreenShot(u"Mine");
        layer.RenderFrame();
        ExpectDeviceFailure(capture);
        EXPECT_TRUE(services.messages.empty());
    }

    TEST_F(ScreenShots, WithAllSkyboxesOneShotAFrameThenOneHidden)
    {
        Start();
        services.takeScreenshotsWithAllSkyboxes = true;
        services.skyboxCount = 3;
        layer.RequestScreenShot(u"Sky");
        // The state expected after each frame with 3 skyboxes. Frames 1 to 3 each end with one
        // more switch, the third also hides the skybox for the last shot, and the fourth shows it
        // again and ends the series, which makes 3 + 1 = 4 saves.
        const struct
        {
            int switches;
            bool hidden;
            bool pending;
        } frames[] = {{1, false, true}, {2, false, true}, {3, true, true}, {3, false, false}};
        for (const auto& frame : frames)
        {
            layer.RenderFrame();
            EXPECT_EQ(frame.switches, services.switches);
            EXPECT_EQ(frame.hidden, services.hideSkybox);
            EXPECT_EQ(frame.pending, layer.IsScreenShotPending());
        }
        EXPECT_EQ(4u, Saves().size());
        EXPECT_EQ(0, layer.GetScreenShotSeriesCount());
        // One more frame must save nothing, which shows that the series does not start over.
        layer.RenderFrame();
        EXPECT_EQ(4u, Saves().size());
        capture.ExpectNone();
    }
}
