// The program's start-up around the game object, one frame and the
// shut-down, on a recording device, a test host window and a test audio
// backend, over an empty working folder and user data root.

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Sound/AudioSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameProgram.h"
#include "Support/ProcessRun.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestAudioBackend.h"
#include "Support/TestHostWindow.h"
#include "Support/TestSleepAndKeepAwake.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        using ProgramSteps = std::vector<std::pair<GameStepList::Enum, int>>;

        void AddProgramSteps(ProgramSteps& steps, GameStepList::Enum list, int first, int last)
        {
            for (int step = first; step <= last; ++step)
            {
                steps.emplace_back(list, step);
            }
        }

        class ProgramStepLog final : public GameStepObserver
        {
        public:
            void OnGameStep(GameStepList::Enum list, int step) override { steps.emplace_back(list, step); }
            ProgramSteps Take() { return std::exchange(steps, {}); }

            ProgramSteps steps;
        };

        class GameProgramTest : public ::testing::Test
        {
        protected:
            GameProgramTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
            {
                m_Factory.Setup().adapters = {Kvar::Test::StandardAdapter()};
                m_Program.SetStepObserver(&m_Steps);
            }

            ~GameProgramTest() override { g_Settings.SetDefaults(0); }

            // The device the settings ask for, made by the next frame.
            void MakeDevice()
            {
                D3D9& layer = m_Program.GetDeviceLayer();
                PreferredDeviceSettings& preferred = layer.GetPreferredSettings();
                preferred.windowed = true;
                preferred.windowedWidth = 800;
                preferred.windowedHeight = 600;
                layer.SetSettingsChangePending();
            }

            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ScopedWorkingDirectory m_WorkingFolder;
            Kvar::Test::TestHostWindow m_Window;
            Kvar::Test::TestSleepAndKeepAwake m_Waits;
            Kvar::Test::TestAudioBackend m_Audio;
            Kvar::Test::RecordingDeviceFactory m_Factory;
            ProgramStepLog m_Steps;
            GameProgram m_Program{m_Factory};
        };
    }

    TEST_F(GameProgramTest, StartUpAFrameAndShutDownRunInOrderAndLeaveEverythingAsTheyFoundIt)
    {
        void* const windowBefore = g_Core.GetMainWindow();
        D3D9* const layerBefore = g_Core.GetD3D9();
        Core::Functor* const functorBefore = g_Core.GetFunctor();
        Kvar::Test::ReportCapture capture;

        m_Program.StartUp();
        std::vector<std::u16string> reports = capture.TakeTexts();
        ProgramSteps expected;
        AddProgramSteps(expected, GameStepList::EngineStartUp, 1, GameProgram::ENGINE_STEP_COUNT);
        AddProgramSteps(expected, GameStepList::StartUp, 1, Game::START_UP_STEP_COUNT);
        EXPECT_EQ(expected, m_Steps.Take());
        EXPECT_TRUE(g_Core.IsStarted());
        EXPECT_EQ(&m_Program.GetDeviceLayer(), g_Core.GetD3D9());
        EXPECT_EQ(&g_Game, g_Core.GetFunctor());
        EXPECT_EQ(m_Window.handle, g_Core.GetMainWindow());
        EXPECT_EQ(m_Window.handle, m_Program.GetDeviceLayer().GetMainWindow());
        EXPECT_TRUE(g_AudioSystem.IsStarted());

        // The frame makes the device; the layer's frame reaches the game's render through Core.
        MakeDevice();
        m_Program.RunFrame();
        ASSERT_NE(nullptr, m_Factory.GetDevice());
        // A new device looks again for what lives on it (and misses it again).
        capture.TakeAll();
        expected.clear();
        AddProgramSteps(expected, GameStepList::Frame, 1, 1);
        AddProgramSteps(expected, GameStepList::Update, 1, Game::UPDATE_STEP_COUNT);
        AddProgramSteps(expected, GameStepList::Frame, 2, 2);
        AddProgramSteps(expected, GameStepList::Render, 1, Game::RENDER_STEP_COUNT);
        AddProgramSteps(expected, GameStepList::Frame, 3, 3);
        EXPECT_EQ(expected, m_Steps.Take());

        m_Program.ShutDown();
        expected.clear();
        AddProgramSteps(expected, GameStepList::EngineShutDown, 1, 1);
        AddProgramSteps(expected, GameStepList::ShutDown, 1, Game::SHUT_DOWN_STEP_COUNT);
        AddProgramSteps(expected, GameStepList::EngineShutDown, 2, GameProgram::ENGINE_STEP_COUNT);
        EXPECT_EQ(expected, m_Steps.Take());
        EXPECT_FALSE(g_Core.IsStarted());
        EXPECT_EQ(layerBefore, g_Core.GetD3D9());
        EXPECT_EQ(functorBefore, g_Core.GetFunctor());
        EXPECT_EQ(windowBefore, g_Core.GetMainWindow());
        EXPECT_EQ(nullptr, m_Program.GetDeviceLayer().GetMainWindow());
        EXPECT_EQ(0, m_Program.GetDeviceLayer().GetDeviceChangeCallbackCount());
        EXPECT_FALSE(g_AudioSystem.IsStarted());
        EXPECT_TRUE(g_FileSystem.GetOpenFiles().empty());
        EXPECT_EQ(0, g_Core.GetFileArchiveSystem()->GetArchiveCount());

        // No settings listener is left: a changed sound setting restarts nothing.
        m_Audio.ClearCalls();
        g_Settings.SetBool(Settings::Index::SoundUseHardware, true);
        EXPECT_TRUE(m_Audio.Calls().empty());

        // Without data every loader misses its file, and says so once (the
        // settings file is saved once for each profile default given).
        for (std::u16string& text : capture.TakeTexts())
        {
            reports.push_back(std::move(text));
        }
        EXPECT_FALSE(reports.empty());
        std::multiset<std::u16string> seen;
        for (const std::u16string& text : reports)
        {
            if (text.rfind(u"Settings Saved: ", 0) == 0)
            {
                continue;
            }
            // The option pages are read by two holders; the theme picker,
            // its button, the game options dialog, the galaxy setup panel, the
            // player table and its lobby player dialog, the galaxy information
            // panel, the save-type selector, the profile page with its name
            // dialog, the random galaxy page with its two dialogs, the game name
            // and password entry, the password dialog and the change-channel
            // dialog by several screens' panels, each reading its own copy.
            seen.insert(text);
            const bool isSharedPanel =
                text.find(u"OptionsTabContent.window'") != std::u16string::npos ||
                text.find(u"'KeyBindingsTabContent.window'") != std::u16string::npos ||
                text.find(u"'ConfirmVideoChangesDialog.window'") != std::u16string::npos ||
                text.find(u"'PlayerThemeButton.window'") != std::u16string::npos ||
                text.find(u"'PlayerThemePickerDialog.window'") != std::u16string::npos ||
                text.find(u"'GameOptionsDialog.window'") != std::u16string::npos ||
                text.find(u"'PlayerSetupContentWindow.window'") != std::u16string::npos ||
                text.find(u"'ChangePlayerNameDialog.window'") != std::u16string::npos ||
                text.find(u"'PlayerSetup.window'") != std::u16string::npos ||
                text.find(u"'OrvixPlayerInfoDialog.window'") != std::u16string::npos ||
                text.find(u"'GalaxyInfo.window'") != std::u16string::npos ||
                text.find(u"'SelectGameSaveType.window'") != std::u16string::npos ||
                text.find(u"'GalaxySetup.window'") != std::u16string::npos ||
                text.find(u"'GalaxyRandomizer.window'") != std::u16string::npos ||
                text.find(u"'GalaxyRandomizerRenameFileDialog.window'") != std::u16string::npos ||
                text.find(u"'GameNameAndPasswordEntry.window'") != std::u16string::npos ||
                text.find(u"'EnterPasswordDialog.window'") != std::u16string::npos ||
                text.find(u"'OrvixChangeChannelDialog.window'") != std::u16string::npos ||
                text.find(u"'GalaxyRandomizerEntityTypeDialog.window'") != std::u16string::npos;
            // Without data no race can be drawn for a random slot, and every
            // screen's player setup draws its own (a test run before this one
            // in the same process may have left races behind).
            const bool isRaceDraw = text == u"players.Size() > 0";
            if (!isSharedPanel && !isRaceDraw)
            {
                EXPECT_EQ(1u, seen.count(text)) << Kvar::Test::Narrow(text);
            }
        }
    }

    TEST_F(GameProgramTest, TheSeamsWorkWhileTheProgramRuns)
    {
        Kvar::Test::ReportCapture capture;
        m_Program.StartUp();
        MakeDevice();
        m_Program.RunFrame();
        ASSERT_NE(nullptr, m_Factory.GetDevice());
        capture.TakeAll();

        // "SoundUseHardware" restarts the backend with the data loaded again.
        m_Audio.ClearCalls();
        g_Settings.SetBool(Settings::Index::SoundUseHardware, true);
        EXPECT_TRUE(m_Audio.WasStartedWithHardware());
        EXPECT_EQ(1, m_Audio.CountCalls("ShutDown"));

        // A gamma change reaches the device's ramp.
        m_Factory.GetDevice()->ClearLog();
        g_Settings.SetFloat(Settings::Index::Gamma, 0.7f);
        bool isRampSet = false;
        for (const std::string& line : m_Factory.GetDevice()->Log())
        {
            isRampSet = isRampSet || line.rfind("SetGammaRamp", 0) == 0;
        }
        EXPECT_TRUE(isRampSet);

        // The device lists were filled when the device was made; their
        // text list shows the adapter's modes with the settings' one selected.
        ResolutionList& resolutions = m_Program.GetResolutionList();
        EXPECT_LT(0, resolutions.GetItemCount());
        EXPECT_TRUE(resolutions.HasSelection());
        EXPECT_EQ(u"ResolutionList_TextList", std::u16string(resolutions.GetTextList().name));
        const int itemCount = resolutions.GetItemCount();
        resolutions.GetTextList().Clear();
        m_Program.GetDeviceLayer().ReleaseDevice();
        ASSERT_TRUE(m_Program.GetDeviceLayer().CreateDevice());
        EXPECT_EQ(itemCount, resolutions.GetItemCount());
        EXPECT_TRUE(resolutions.HasSelection());

        m_Program.ShutDown();
        capture.TakeAll();
    }

    // The game object's discovery client, left open by no screen that
    // closes (a search under way as the program ends), is closed by the
    // shut-down before the socket system goes.
    TEST_F(GameProgramTest, TheShutDownClosesTheDiscoveryClient)
    {
        Kvar::Test::ReportCapture capture;
        m_Program.StartUp();
        SocketSystem& sockets = *g_Core.GetSocketSystem();
        const SocketNetworkConfig previous = sockets.GetNetworkConfig();
        SocketNetworkConfig loopback;
        loopback.listenAddress = MakeIpAddress(127, 0, 0, 1);
        loopback.broadcastAddress = MakeIpAddress(127, 0, 0, 1);
        loopback.localHostAddress = MakeIpAddress(127, 0, 0, 1);
        sockets.SetNetworkConfig(loopback);
        g_Game.discoveryClient.Start(Kvar::Test::FreeLoopbackPort());
        ASSERT_TRUE(g_Game.discoveryClient.IsStarted());
        m_Program.ShutDown();
        EXPECT_FALSE(g_Game.discoveryClient.IsStarted());
        EXPECT_EQ(nullptr, g_Game.discoveryClient.GetCallback());
        sockets.SetNetworkConfig(previous);
        capture.TakeAll();
    }
}
