/*
 * Checks Core as a fresh object, frame by frame, and through start-up and shutdown. OnFrame is
 * driven with a fake clock to pin the loader-step and frame-rate bounds, while a functor records
 * what Render receives and the lock count it sees. The CoreStarted tests run against a temporary
 * folder, since StartUp reads a string table and writes a settings file. StartUp also fills the
 * globals g_Settings and g_StringSystem, which outlive the local Core, so those tests have to put
 * them back before the next one begins.
 */
#include "Engine/Core/Core.h"

#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/String/StringSystem.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/TempFolder.h"
#include "Support/TestSleepAndKeepAwake.h"
#include "Support/TestHostWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        // Stands in for the functor and notes, for each Render call, the frame time passed in and
        // the lock count at that moment. The count has to be read inside Render because it is back
        // at 0 once OnFrame returns.
        struct RenderProbe : Core::Functor
        {
            // Borrowed, and read without a null check, so it has to be set before the first frame
            // is rendered.
            const Core* core = nullptr;
            std::vector<float> rendered;
            std::vector<int> locks;
            bool StartUp() override { return true; }
            void ShutDown() override {}
            void Update(float) override {}
            void Render(float frameTime) override
            {
                rendered.push_back(frameTime);
                locks.push_back(core->GetNumLockDeterministicRandomStream());
            }
        };
    }

    TEST(Core, AFreshCoreOwnsItsServicesAndIsIdle)
    {
        Kvar::Test::ReportCapture capture;
        // A local Core is used rather than g_Core, so nothing other tests did to the global can
        // show in these initial values.
        const auto core = std::make_unique<Core>();
        EXPECT_EQ(640, core->GetClientWidth());
        EXPECT_EQ(480, core->GetClientHeight());
        EXPECT_EQ(nullptr, core->GetFunctor());
        EXPECT_EQ(nullptr, core->GetD3D9());
        EXPECT_EQ(nullptr, core->GetMainWindow());
        EXPECT_FALSE(core->IsStarted());
        EXPECT_FALSE(core->IsSecondInstance());
        EXPECT_FALSE(core->IsTextureReloadRequested());
        EXPECT_FALSE(core->GetFrameRateTimer().IsValid());
        EXPECT_EQ(0.0f, core->GetFrameRateTimer().GetStartTime());
        EXPECT_EQ(0, core->GetFrameCount());
        EXPECT_EQ(0.0f, core->GetFramesPerSecond());
        EXPECT_EQ(0, core->GetNumLockDeterministicRandomStream());
        EXPECT_NE(nullptr, core->GetFileArchiveSystem());
        EXPECT_NE(nullptr, core->GetDataFileSystem());
        EXPECT_NE(nullptr, core->GetSocketSystem());
        EXPECT_NE(nullptr, core->GetBrushSystem());
        EXPECT_NE(nullptr, core->GetProfilerCard());
        EXPECT_NE(nullptr, core->GetXInputPads());
        EXPECT_NE(nullptr, core->GetMoviePlayer());
        EXPECT_NE(nullptr, core->GetUPnP());
        EXPECT_NE(nullptr, core->GetGammaRamp());
        ASSERT_NE(nullptr, core->GetStringList());
        EXPECT_EQ(0, core->GetStringList()->Size());

        // Both streams start as a stream seeded with 5 and run independently.
        RandomStream reference;
        reference.Seed(5);
        for (int i = 0; i < 40; ++i)
        {
            const float expected = reference.NextUnit();
            EXPECT_EQ(expected, core->GetDeterministicRandomStream().NextUnit()) << i;
            EXPECT_EQ(expected, core->GetRandomStream().NextUnit()) << i;
        }
        // The general stream alone makes a 41st draw here. The deterministic stream must still
        // give the reference's 41st value; if the two shared state it would already be at the
        // 42nd.
        core->GetRandomStream().NextUnit();
        EXPECT_EQ(reference.NextUnit(), core->GetDeterministicRandomStream().NextUnit());
        capture.ExpectNone();
    }

    // The rate is the number of frames counted before the current one, divided by the seconds on
    // the timer, and is worked out when the timer shows more than 1 s. The current frame then
    // counts as the first of the new period. At 4000 ms the frames at 0, 500, 501 and 1000 give 4
    // / 4 = 1.0 and the count becomes 1.
    TEST(Core, FramesCountTheRateAndStepTheLoaderOnStrictBounds)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        const auto core = std::make_unique<Core>();
        RenderProbe probe;
        probe.core = core.get();
        core->SetFunctor(&probe);

        struct Frame
        {
            uint32_t milliseconds;
            // In seconds, and unchanged until more than 0.5 s have passed since it. At 1000 ms the
            // gap is 1.0 - 0.501 = 0.499 s, so 0.501 stays; at 5000 ms it is 5.0 - 4.0 = 1.0 s, so
            // the loader steps.
            float lastLoaderStep;
            int frameCount;      // after the frame
            // Keeps its last value between measurements. At 5001 ms the three frames at 4000, 4500
            // and 5000 are divided by 5.001 - 4.0 = 1.001 s.
            float framesPerSecond;
        };
        // Times of whole seconds and halves are exact in float, so the bounds are hit exactly.
        // The first frame starts the rate's timer (at 0 s), without a report.
        const Frame frames[] = {
            {0, 0.0f, 1, 0.0f},
            {500, 0.0f, 2, 0.0f},    // exactly 0.5 s since the last step: no step
            {501, 0.501f, 3, 0.0f},
            {1000, 0.501f, 4, 0.0f}, // exactly 1.0 s on the timer: no rate yet
            {4000, 4.0f, 1, 1.0f},   // 4 frames over 4 s; the timer restarts at 4 s
            {4500, 4.0f, 2, 1.0f},
            {5000, 5.0f, 3, 1.0f},   // exactly 1.0 s since the restart: still no new rate
            {5001, 5.0f, 1, 3.0f / 1.001f},
        };
        for (const Frame& frame : frames)
        {
            // The clock has to be moved before OnFrame, as the frame takes its time from it; the
            // 0.25 passed in is just what the functor receives.
            clock.SetRealTime(frame.milliseconds);
            core->OnFrame(0.25f);
            EXPECT_FLOAT_EQ(frame.lastLoaderStep, core->GetLastLoaderStepTime()) << frame.milliseconds;
            EXPECT_EQ(frame.frameCount, core->GetFrameCount()) << frame.milliseconds;
            EXPECT_FLOAT_EQ(frame.framesPerSecond, core->GetFramesPerSecond()) << frame.milliseconds;
            // The lock taken around rendering must be released by the time OnFrame returns, or the
            // count would grow from frame to frame.
            EXPECT_EQ(0, core->GetNumLockDeterministicRandomStream());
        }
        EXPECT_TRUE(core->GetFrameRateTimer().IsValid());
        // The last restart happened on the 5001 ms frame, so that is the start time left behind.
        EXPECT_FLOAT_EQ(5.001f, core->GetFrameRateTimer().GetStartTime());
        // The functor renders every frame with the device's value, inside the lock.
        EXPECT_EQ(std::vector<float>(std::size(frames), 0.25f), probe.rendered);
        EXPECT_EQ(std::vector<int>(std::size(frames), 1), probe.locks);
        capture.ExpectNone();
    }

    TEST(Core, AFrameConsumesATextureReloadRequest)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        const auto core = std::make_unique<Core>();
        core->RequestTextureReload();
        EXPECT_TRUE(core->IsTextureReloadRequested());
        core->OnFrame(0.0f);
        EXPECT_FALSE(core->IsTextureReloadRequested());
    }

    TEST(Core, TheClientSizeIsTheHostWindowsWhenThereIsOne)
    {
        Kvar::Test::ReportCapture capture;
        auto core = std::make_unique<Core>();
        core->SetClientSize(800, 600);
        // The program's platform has no window: the size reported stays.
        core->UpdateClientSize();
        EXPECT_EQ(800, core->GetClientWidth());
        EXPECT_EQ(600, core->GetClientHeight());
        {
            // The window is not handed to the core: UpdateClientSize finds it by itself while the
            // object exists. The size read stays in the core after the window is gone, because
            // nothing updates it again.
            Kvar::Test::TestHostWindow window;
            window.clientWidth = 1016;
            window.clientHeight = 741;
            core->UpdateClientSize();
        }
        EXPECT_EQ(1016, core->GetClientWidth());
        EXPECT_EQ(741, core->GetClientHeight());
        capture.ExpectNone();
    }

    TEST(Core, DirectoryPathsComeFromTheDirectoriesTable)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        // Points the user data root at the temporary folder, so that looking up the Setting
        // directory does not touch the real user's files.
        Kvar::Test::ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", folder.Native().c_str());
        EXPECT_EQ(std::u16string(u"Mesh"), g_Core.GetDirectoryPath(Directories::Index::Mesh).Get());
        EXPECT_EQ(std::u16string(u"Movie"), g_Core.GetDirectoryPath(Directories::Index::Movie).Get());
        // This path lies under the temporary root and differs from run to run, so it is compared
        // with the table's own answer instead of a fixed text like Mesh and Movie.
        EXPECT_EQ(g_Directories.GetPath(Directories::Index::Setting).Get(),
                  std::u16string(g_Core.GetDirectoryPath(Directories::Index::Setting).Get()));
        // Nothing in the test makes this folder by hand; asking for the path is what creates it.
        EXPECT_TRUE(folder.Exists("Pellimor Games/Quorvath/Setting"));
        capture.ExpectNone();
    }

    // Gives each test a user data root and data files of its own. The order of the members
    // matters: the folder comes before the members initialised from it, and since destruction runs
    // in reverse, it is still there when they go.
    class CoreStarted : public ::testing::Test
    {
    protected:
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
        Kvar::Test::ScopedEnvironmentVariable language{"KVAR_LANGUAGE", nullptr};
        Kvar::Test::ScopedWorkingDirectory workingDirectory{folder.Native()};

        void SetUp() override
        {
            // An empty table for the start-up to load.
            folder.WriteBytes("DataSource/String/English.str", "TXT\nNumStrings 0\n");
            // The tests run from this folder because the default SecondaryPath setting is
            // "..\..\DataSource\". Two levels up from Run/Here is the temporary folder itself,
            // where the string table was just written.
            folder.MakeFolder("Run/Here");
        }

        void TearDown() override
        {
            // The string system is global and StartUp loads it, so it is emptied here rather than
            // left loaded for the next test.
            g_StringSystem.Unload();
        }
    };

    TEST_F(CoreStarted, StartUpSetsUpTheSettingsAndLoadsTheStrings)
    {
        Kvar::Test::ScopedWorkingDirectory runFolder(folder.Native("Run/Here"));
        const auto core = std::make_unique<Core>();
        core->StartUp();
        EXPECT_TRUE(core->IsStarted());
        EXPECT_TRUE(g_Settings.IsSetUp());
        EXPECT_TRUE(g_StringSystem.HasStartedUp());
        EXPECT_TRUE(folder.Exists("Pellimor Games/Quorvath/Setting/plenthar.user.setting"));
        core->ShutDown();
        EXPECT_FALSE(core->IsStarted());
        EXPECT_FALSE(g_Settings.IsSetUp());
        capture.TakeAll(); // the settings file's debug lines
        capture.ExpectNone();
    }

    TEST_F(CoreStarted, DestroyingAStartedCoreIsReportedAndFreesEverything)
    {
        Kvar::Test::ScopedWorkingDirectory runFolder(folder.Native("Run/Here"));
        auto core = std::make_unique<Core>();
        core->StartUp();
        // Clears the reports of the start-up, so that the expectation below sees just what the
        // destructor reports.
        capture.TakeAll();
        core.reset(); // the sanitizer would see any member left behind
        capture.Expect({u"! m_IsStarted"});
        // No Core::ShutDown ran to close the global settings, so the test does it; otherwise they
        // would still be set up when the next Core starts.
        g_Settings.ShutDown();
    }

    // Values are chosen to tell the sources apart. The settings' own windowed size defaults to
    // 1024 x 768, so 800 x 600 can only come from the client size, and 75 differs from the default
    // refresh rate of 60.
    TEST_F(CoreStarted, DeviceSettingsComeFromTheVideoSettingsAndTheClientSize)
    {
        Kvar::Test::ScopedWorkingDirectory runFolder(folder.Native("Run/Here"));
        const auto core = std::make_unique<Core>();
        core->StartUp();
        capture.TakeAll();
        core->SetClientSize(800, 600);
        g_Settings.SetInt(Settings::Index::VideoRefreshRate, 75);
        D3D9::PreferredSettings settings;
        core->GetDeviceSettings(settings);
        EXPECT_TRUE(settings.windowed);
        EXPECT_EQ(0, settings.adapterOrdinal);
        EXPECT_EQ(3, settings.adapterFormat);
        EXPECT_EQ(2, settings.backBufferFormat);
        EXPECT_EQ(39, settings.depthStencilFormat);
        EXPECT_EQ(1024, settings.fullScreenWidth);
        EXPECT_EQ(768, settings.fullScreenHeight);
        EXPECT_EQ(75, settings.refreshRate);
        EXPECT_EQ(800, settings.windowedWidth);
        EXPECT_EQ(600, settings.windowedHeight);
        EXPECT_EQ(2, settings.multiSampleType);
        EXPECT_EQ(0u, settings.multiSampleQuality);
        EXPECT_FALSE(settings.useSystemCursor);

        // Without a graphics device both device operations do nothing.
        core->ToggleFullScreen();
        core->ApplyVideoSettings();

        // With one: the toggle flips the mode; applying the video settings
        // only touches a full-screen device.
        Kvar::Test::RecordingDeviceFactory factory;
        // The adapter has to be in place before the device is built from this factory.
        factory.Setup().adapters = {Kvar::Test::StandardAdapter()};
        Kvar::Test::TestSleepAndKeepAwake waits;
        D3D9 device(factory);
        core->SetD3D9(&device);
        // The device is windowed at this point, so its refresh rate stays 60 although the setting
        // already says 75. The toggle below is what carries the 75 over.
        core->ApplyVideoSettings();
        EXPECT_FALSE(device.IsSettingsChangePending());
        EXPECT_EQ(60, device.GetPreferredSettings().refreshRate);
        core->ToggleFullScreen();
        EXPECT_FALSE(device.IsWindowed());
        EXPECT_EQ(75, device.GetPreferredSettings().refreshRate);
        g_Settings.SetBool(Settings::Index::VideoIsWindowed, false);
        g_Settings.SetInt(Settings::Index::VideoRefreshRate, 85);
        // Now the device is full screen and the setting agrees, so the new rate of 85 goes through
        // without a change of mode.
        core->ApplyVideoSettings();
        EXPECT_FALSE(device.IsWindowed());
        EXPECT_EQ(85, device.GetPreferredSettings().refreshRate);
        EXPECT_FALSE(device.IsSettingsChangePending());
        // The toggle goes by the device's current mode: it ends up windowed although the test last
        // set VideoIsWindowed to false.
        core->ToggleFullScreen();
        EXPECT_TRUE(device.IsWindowed());
        // The core was declared before the device and so outlives it; its pointer is cleared
        // before the device is destroyed.
        core->SetD3D9(nullptr);

        // The test changed the mode and the refresh rate in the global settings, so the video
        // group goes back to its defaults before the shutdown.
        g_Settings.SetDefaults(Settings::Group::Video);
        core->ShutDown();
        capture.ExpectNone();
    }
}
