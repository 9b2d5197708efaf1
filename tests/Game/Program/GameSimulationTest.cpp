// The running core on the program's g_Game: the simulation step and its
// twelve-step tick, single-player, networked, hosting and migrating steps,
// pauses and speeds, a game's creation, start, stop and release, the
// control commands' authority checks, and the computer players' bounty step
// the start takes from the pirate screen's definition. What later issues
// build (records, checksums, statistics, events, tutorial, interface,
// network) is recorded through the game's hooks in one ordered log.

#include "Support/ConstantsDataFolder.h"
#include "Support/EntityFixtures.h"
#include "Support/HUDDriver.h"
#include "Support/QuestGame.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestCommands.h"
#include "Support/TestPlayerGame.h"

#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Platform/KeepAwake.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/BuildAI.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/RelationshipModifier.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Core/SimulationEventHooks.h"
#include "Game/Core/SimulationInterfaceHooks.h"
#include "Game/Core/SimulationStateHooks.h"
#include "Game/Core/SimulationTutorialHook.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameCheckSumSystem.h"
#include "Game/Network/GameCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/Screens/NPCScreen.h"
#include "Game/Window/WindowDefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Calls = std::vector<std::string>;

        // Every hook of the running core, written to one log.
        class SimulationTestHooks final : public SimulationStateHooks,
                                          public SimulationEventHooks,
                                          public SimulationTutorialHook,
                                          public SimulationInterfaceHooks
        {
        public:
            explicit SimulationTestHooks(Calls& calls) : m_Calls(calls) {}

            bool IsPlayingBack() const override { return isPlayingBack; }
            bool HasRecordedTickLeft() const override { return false; }
            void RecordTick(Galaxy&) override { m_Calls.push_back("RecordTick"); }
            void TakeCheckSums(Galaxy&) override { m_Calls.push_back("TakeCheckSums"); }
            void SampleStatistics(Galaxy&) override { m_Calls.push_back("SampleStatistics"); }
            void CheckAutoSave(Galaxy&) override { m_Calls.push_back("CheckAutoSave"); }
            void ResetStatistics() override { m_Calls.push_back("ResetStatistics"); }
            bool LoadGame(Galaxy&, const GalaxySetup&) override
            {
                m_Calls.push_back("LoadGame");
                return true;
            }
            void StartRecording(Galaxy&) override { m_Calls.push_back("StartRecording"); }
            void OpenSyncLog() override { m_Calls.push_back("OpenSyncLog"); }
            void WriteStatistics() override { m_Calls.push_back("WriteStatistics"); }
            void StopRecording() override { m_Calls.push_back("StopRecording"); }
            void ResetCheckSums() override { m_Calls.push_back("ResetCheckSums"); }
            unsigned int GetSyncCheckSum() const override { return 0xC0FFEEu; }
            void CompareClientCheckSum(int tick, int player, unsigned int) override
            {
                m_Calls.push_back("Compare " + std::to_string(tick) + " " + std::to_string(player));
            }
            void SaveGame(const char16_t* name, int saveType, Galaxy&) override
            {
                m_Calls.push_back("SaveGame " + std::string(name, name + std::char_traits<char16_t>::length(name)) +
                                  " " + std::to_string(saveType));
            }

            void UpdateAchievements() override { m_Calls.push_back("UpdateAchievements"); }
            void UpdateEvents(Galaxy&) override { m_Calls.push_back("UpdateEvents"); }
            void PostGameStart(Entity&, const char16_t*, const char16_t*) override { m_Calls.push_back("GameStart"); }
            void ResetEvents() override { m_Calls.push_back("ResetEvents"); }

            void Start(int tutorialType) override { m_Calls.push_back("Tutorial " + std::to_string(tutorialType)); }

            void RefreshForNewSimulation() override { m_Calls.push_back("RefreshInterface"); }
            void ShowStart(Entity*, bool) override { m_Calls.push_back("ShowStart"); }
            void OpenHUDForNewGame() override { m_Calls.push_back("OpenHUD"); }
            void ResetPlayerScreen() override { m_Calls.push_back("ResetPlayerScreen"); }
            void ResetEmpireWindow() override { m_Calls.push_back("ResetEmpireWindow"); }
            void OpenStarvingNetworkPage() override { m_Calls.push_back("OpenNetworkPage"); }

            bool isPlayingBack = false;

        private:
            Calls& m_Calls;
        };

        // This machine's connections: what it is (client, host, migrating)
        // and the ids of the messages it sent, into the log.
        class SimulationTestNetwork final : public GameNetwork, public CommandNetwork
        {
        public:
            explicit SimulationTestNetwork(Calls& calls) : m_Calls(calls) {}

            bool IsGameClientConnected() const override { return isConnected; }
            bool IsGameClientDisconnected() const override { return !isConnected; }
            void StopGame() override { m_Calls.push_back("StopGame"); }
            void CloseLanResponder() override { m_Calls.push_back("CloseLanResponder"); }

            bool IsClientConnected() const override { return isConnected; }
            bool IsServerSetUp() const override { return isServer; }
            bool IsMigrating() const override { return isMigrating; }
            void SendToHost(const uint8_t* bytes, int size) override { Sent("to host", bytes, size); }
            void SendToAllClients(const uint8_t* bytes, int size) override { Sent("to all", bytes, size); }

            bool isConnected = false;
            bool isServer = false;
            bool isMigrating = false;
            std::vector<std::vector<uint8_t>> messages;

        private:
            void Sent(const char* where, const uint8_t* bytes, int size)
            {
                messages.emplace_back(bytes, bytes + size);
                BitStreamArchive message(size, bytes);
                CommandSystem::CommandHeader header;
                header.Read(message);
                m_Calls.push_back(std::string(where) + " " + std::to_string(header.commandId));
            }

            Calls& m_Calls;
        };

        class SimulationTestSteps final : public GameStepObserver
        {
        public:
            explicit SimulationTestSteps(Calls& calls) : m_Calls(calls) {}
            void OnGameStep(GameStepList::Enum list, int step) override
            {
                if (list == GameStepList::Tick)
                {
                    m_Calls.push_back("Tick " + std::to_string(step));
                }
            }

        private:
            Calls& m_Calls;
        };

        Calls TickCalls()
        {
            return {"Tick 1", "Tick 2", "RecordTick", "Tick 3", "Tick 4", "Tick 5", "Tick 6", "TakeCheckSums",
                    "Tick 7", "SampleStatistics", "Tick 8", "UpdateEvents", "Tick 9", "CheckAutoSave",
                    "Tick 10", "Tick 11", "Tick 12"};
        }

        template <class T>
        void DecodeInto(const std::vector<uint8_t>& bytes, T& command)
        {
            BitStreamArchive message(int(bytes.size()), bytes.data());
            CommandSystem::CommandHeader header;
            header.Read(message);
            command.Read(message);
            EXPECT_FALSE(message.HasReadFailed());
        }

        template <class T>
        T Decode(const std::vector<uint8_t>& bytes)
        {
            T command;
            DecodeInto(bytes, command);
            return command;
        }

        class GameSimulationTest : public ::testing::Test
        {
        protected:
            GameSimulationTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
                , hooks(calls)
                , network(calls)
                , steps(calls)
            {
                g_Settings.SetUp();
                capture.TakeAll();
                g_Game.stateHooks = &hooks;
                g_Game.eventHooks = &hooks;
                g_Game.tutorialHook = &hooks;
                g_Game.interfaceHooks = &hooks;
                g_Game.networkSystem = &network;
                g_Game.commandSystem.SetNetwork(&network);
                g_Game.commandSystem.StartUp();
                g_Game.SetStepObserver(&steps);
                g_TimeSystem.SetGameTime(0, 0.0);
                capture.TakeAll();
            }

            ~GameSimulationTest() override
            {
                network.isServer = false;
                if (g_Game.m_IsGameCreated)
                {
                    g_Game.ReleaseGame(false);
                }
                g_Game.SetStepObserver(nullptr);
                g_Game.commandSystem.ShutDown();
                // As the game's shut-down does: the galaxy's lists go before
                // the pools their nodes come from.
                if (!g_Game.galaxy.IsStartedUp())
                {
                    g_Game.galaxy.FreeContents();
                }
                g_Game.commandSystem.SetNetwork(nullptr);
                g_Game.stateHooks = m_Neutral.stateHooks;
                g_Game.eventHooks = m_Neutral.eventHooks;
                g_Game.tutorialHook = m_Neutral.tutorialHook;
                g_Game.interfaceHooks = m_Neutral.interfaceHooks;
                g_Game.networkSystem = m_Neutral.networkSystem;
                g_Game.m_SimulationStepsPerFrame = 1;
                g_TimeSystem.SetGameTime(0, 0.0);
                g_Settings.SetDefaults(0);
                g_Settings.ShutDown();
                capture.TakeAll();
            }

            // A saved game's start: nothing to generate, the hooks load it.
            void StartLoadedGame()
            {
                GalaxySetup setup;
                setup.savedGameType = GameSaveType::SavedSinglePlayer;
                g_Game.CreateGame();
                g_Game.StartSimulation(7, setup);
                calls.clear();
                capture.TakeAll();
            }

            void Steps(int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    g_Game.SimulationStep();
                }
            }

            int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

            struct Neutral
            {
                SimulationStateHooks* stateHooks = g_Game.stateHooks;
                SimulationEventHooks* eventHooks = g_Game.eventHooks;
                SimulationTutorialHook* tutorialHook = g_Game.tutorialHook;
                SimulationInterfaceHooks* interfaceHooks = g_Game.interfaceHooks;
                GameNetwork* networkSystem = g_Game.networkSystem;
            };

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ScopedWorkingDirectory m_WorkingFolder;
            Calls calls;
            SimulationTestHooks hooks;
            SimulationTestNetwork network;
            SimulationTestSteps steps;
            Neutral m_Neutral;
        };
    }

    TEST_F(GameSimulationTest, HundredTicksRunTheirStepsInOrderAndMakeHundredSinglePrecisionHundredths)
    {
        StartLoadedGame();
        Steps(1);
        EXPECT_EQ(TickCalls(), Calls(calls.begin() + 1, calls.end()));
        EXPECT_EQ("UpdateAchievements", calls.front());
        Steps(99);
        EXPECT_EQ(100, g_TimeSystem.GetGameTimeTick());
        EXPECT_EQ(100, Count("Tick 12"));
        EXPECT_DOUBLE_EQ(100 * 0.009999999776482582, g_TimeSystem.GetGameSeconds());
        EXPECT_NE(1.0, g_TimeSystem.GetGameSeconds());
        EXPECT_FLOAT_EQ(0.3f, g_Game.GetGameTimeSinceTick(70) - g_Game.m_RenderTimeOffset);
        capture.ExpectNone();
    }

    TEST_F(GameSimulationTest, NoStepRunsATickWithoutASimulation)
    {
        Steps(3);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(0, g_TimeSystem.GetGameTimeTick());
        capture.ExpectNone();
    }

    TEST_F(GameSimulationTest, ASinglePlayerCommandRunsTwoTicksLaterAndWaitsWhilePaused)
    {
        Kvar::Test::ScopedTestCommands commands;
        StartLoadedGame();
        Steps(3);
        // Issued while the clock reads 3: queued during tick 3, scheduled
        // after it for tick 5.
        Kvar::Test::TestCommand order(CommandID::Ping, 5);
        g_Game.commandSystem.SendCommand(order);
        Steps(2);
        EXPECT_TRUE(Kvar::Test::CommandLog().empty());
        Steps(1);
        ASSERT_EQ(1u, Kvar::Test::CommandLog().size());
        EXPECT_EQ(5, Kvar::Test::CommandLog()[0].tick);

        g_Game.TogglePaused(true, false);
        g_Game.commandSystem.SendCommand(order); // at 6
        Steps(4);
        EXPECT_EQ(6, g_TimeSystem.GetGameTimeTick());
        EXPECT_EQ(1u, Kvar::Test::CommandLog().size());
        g_Game.TogglePaused(false, false);
        Steps(3);
        ASSERT_EQ(2u, Kvar::Test::CommandLog().size());
        EXPECT_EQ(8, Kvar::Test::CommandLog()[1].tick);
        capture.ExpectNone();
    }

    TEST_F(GameSimulationTest, PausedSingleStepsRunOneTickEachAndPausesNeverGoBelowZero)
    {
        StartLoadedGame();
        g_Game.TogglePaused(false, false);
        EXPECT_EQ(0, g_Game.m_PauseCount);
        g_Game.RequestSingleStep(); // not paused: nothing
        g_Game.TogglePaused(true, false);
        g_Game.TogglePaused(true, false);
        for (int i = 0; i < 3; ++i)
        {
            g_Game.RequestSingleStep();
        }
        for (int expectedTick : {1, 2, 3, 3})
        {
            Steps(1);
            EXPECT_EQ(expectedTick, g_TimeSystem.GetGameTimeTick());
        }
        g_Game.TogglePaused(false, false);
        EXPECT_TRUE(g_Game.IsPaused()) << "the pause nests";
        g_Game.TogglePaused(false, false);
        EXPECT_FALSE(g_Game.IsPaused());
        capture.ExpectNone();
    }

    TEST_F(GameSimulationTest, ANetworkedFrameRunsGrantedTicksAndReportsBeforeEachHundredthTick)
    {
        StartLoadedGame();
        PlayerSetup players;
        players.GetSlot(2).status = PlayerSetupSlotStatus::Human;
        g_Game.galaxy.GetPlayerSystem()->SetPlayerSetup(players);
        network.isConnected = true;
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 21;
        Steps(1);
        EXPECT_EQ(2, g_TimeSystem.GetGameTimeTick());
        ASSERT_EQ(1u, network.messages.size());
        EXPECT_EQ("to host 8", calls[1]) << "the report goes before the tick";
        EXPECT_EQ("Tick 1", calls[2]);
        const auto report = Decode<SimulationUpdatedCommand>(network.messages[0]);
        EXPECT_EQ(2, report.playerIndex);
        EXPECT_EQ(0, report.gameTimeTick);
        EXPECT_EQ(0xC0FFEEu, report.checkSum);

        g_TimeSystem.SetGameTime(99, 0.99);
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 2;
        Steps(2);
        ASSERT_EQ(2u, network.messages.size());
        EXPECT_EQ(100, Decode<SimulationUpdatedCommand>(network.messages[1]).gameTimeTick);
        EXPECT_EQ(101, g_TimeSystem.GetGameTimeTick());
        EXPECT_EQ(4, g_Game.multiPlayerUpdate.m_TickDurations.Size());

        Steps(1); // starved
        EXPECT_EQ(101, g_TimeSystem.GetGameTimeTick());
        capture.TakeAll(); // the time system's line
    }

    // A screen that comes up in a frame's first tick (the game ended here)
    // stops the frame's second: the game ends at that tick on every machine,
    // and the tick not run stays granted. A hold of the game at its tick
    // (the headless player's script at work) stops ticks the same way,
    // whether it begins within a frame or before it, and a host held grants
    // nothing; released, the game runs its queued ticks again.
    TEST_F(GameSimulationTest, AScreenOrAHoldThatComesUpInAFramesTickStopsItsNextTick)
    {
        class EndingFrontEnd final : public GameFrontEnd, public GameStepObserver
        {
        public:
            bool IsScreenShownOrPending() const override { return isShown; }
            bool IsTickHeld() const override { return isHeld; }
            void OnGameStep(GameStepList::Enum list, int step) override
            {
                if (list == GameStepList::Tick && step == Game::TICK_STEP_COUNT &&
                    g_TimeSystem.GetGameTimeTick() + 1 >= lastTick)
                {
                    (holdsAtLastTick ? isHeld : isShown) = true;
                }
            }
            int lastTick = 0;
            bool holdsAtLastTick = false;
            bool isShown = false;
            bool isHeld = false;
        };
        StartLoadedGame();
        EndingFrontEnd frontEnd;
        GameFrontEnd* previous = g_Game.frontEnd;
        g_Game.frontEnd = &frontEnd;
        g_Game.SetStepObserver(&frontEnd);
        network.isConnected = true;

        for (const bool holds : {false, true})
        {
            SCOPED_TRACE(holds ? "held" : "screen");
            frontEnd.holdsAtLastTick = holds;
            frontEnd.isShown = false;
            frontEnd.isHeld = false;
            network.isConnected = true;
            g_Game.m_SimulationStepsPerFrame = 1;
            // Networked: two granted ticks in one frame, the first the last.
            frontEnd.lastTick = 41;
            g_TimeSystem.SetGameTime(40, 0.40);
            g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 21;
            g_Game.Update(0.0f);
            EXPECT_EQ(41, g_TimeSystem.GetGameTimeTick());
            EXPECT_EQ(20, g_Game.multiPlayerUpdate.serverUpdateTicksQueued) << "the tick not run stays granted";

            // Single player: a frame of four steps at the fastest speed.
            network.isConnected = false;
            frontEnd.isShown = false;
            frontEnd.isHeld = false;
            frontEnd.lastTick = 43;
            g_Game.m_SimulationStepsPerFrame = 4;
            g_Game.Update(0.0f);
            EXPECT_EQ(43, g_TimeSystem.GetGameTimeTick());
        }

        // Held before the frame: a host neither runs its queued ticks nor
        // grants; released, it does both.
        frontEnd.lastTick = 1000;
        network.isConnected = true;
        network.isServer = true;
        g_Game.m_SimulationStepsPerFrame = 1;
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 3;
        frontEnd.isHeld = true;
        calls.clear();
        for (int frame = 0; frame < 3; ++frame)
        {
            g_Game.Update(0.0f);
        }
        EXPECT_EQ(43, g_TimeSystem.GetGameTimeTick());
        EXPECT_EQ(3, g_Game.multiPlayerUpdate.serverUpdateTicksQueued);
        EXPECT_EQ(0, Count("to all 1")) << "a held host grants nothing";
        frontEnd.isHeld = false;
        g_Game.Update(0.0f);
        EXPECT_EQ(44, g_TimeSystem.GetGameTimeTick());
        EXPECT_EQ(1, Count("to all 1"));

        g_Game.SetStepObserver(&steps);
        g_Game.frontEnd = previous;
        capture.TakeAll(); // the time system's line
    }

    // "Fake Lag of CPU": after its granted ticks a networked step sleeps
    // that long (recorded here, never waited for) and counts the sleep as
    // tick time; without the value it does not sleep.
    TEST_F(GameSimulationTest, TheCPULagSleepsAfterTheGrantedTicksAndCountsAsTickTime)
    {
        static std::vector<uint32_t> s_Sleeps;
        s_Sleeps.clear();
        Platform::SetSleeper([](uint32_t milliseconds) { s_Sleeps.push_back(milliseconds); });
        StartLoadedGame();
        network.isConnected = true;
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 1;
        Steps(1);
        EXPECT_TRUE(s_Sleeps.empty());
        for (int i = 0; i < 25; ++i)
        {
            g_Game.debugMenu.GetLagOfCPU().Execute(true);
        }
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 1;
        Steps(1);
        EXPECT_EQ((std::vector<uint32_t>{25}), s_Sleeps);
        EXPECT_EQ(3, g_Game.multiPlayerUpdate.m_TickDurations.Size()) << "two ticks and the sleep";
        g_Game.debugMenu.GetLagOfCPU().SetValue(0);
        Platform::SetSleeper(nullptr);
        capture.TakeAll(); // the time system's line
    }

    // While "Take ScreenShot On SingleStep" is on, each single step asks the
    // device layer for a screenshot named by the pause tick and the step.
    TEST_F(GameSimulationTest, EachSingleStepTakesAScreenShotWhileTheSwitchIsOn)
    {
        Kvar::Test::RecordingDeviceScope device({});
        StartLoadedGame();
        g_Game.TogglePaused(true, false);
        g_Game.RequestSingleStep();
        Steps(1);
        EXPECT_FALSE(device.Layer().IsScreenShotPending());
        g_Game.debugMenu.GetSwitch(GameDebugMenu::Switch::TakeScreenShotOnSingleStep).Execute(true);
        g_Game.RequestSingleStep();
        g_Game.RequestSingleStep();
        Steps(2);
        ASSERT_TRUE(device.Layer().IsScreenShotNamed());
        const std::u16string path = device.Layer().GetScreenShotPath().Get();
        EXPECT_TRUE(path.ends_with(u"SSSS-0-0001.bmp")) << Kvar::Test::Narrow(path);
        EXPECT_EQ(2, g_Game.m_SingleStepIndex);
        EXPECT_EQ(3, g_TimeSystem.GetGameTimeTick());
        g_Game.debugMenu.GetSwitch(GameDebugMenu::Switch::TakeScreenShotOnSingleStep).m_Value = false;
        g_Game.TogglePaused(false, false);
        g_Game.m_SingleStepIndex = 0;
        capture.TakeAll();
    }

    TEST_F(GameSimulationTest, AMigrationRunsTheTicksAlreadyGrantedOneAStep)
    {
        StartLoadedGame();
        network.isConnected = true;
        network.isMigrating = true;
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 7;
        for (int step = 1; step <= 8; ++step)
        {
            Steps(1);
            EXPECT_EQ(step < 8 ? step : 7, g_TimeSystem.GetGameTimeTick());
            const std::vector<std::u16string> lines = capture.TakeTexts();
            EXPECT_EQ(step < 8 ? 1u : 0u, lines.size());
            if (!lines.empty())
            {
                EXPECT_EQ(u"doing migration simulation update.\n", lines[0]);
            }
        }
        EXPECT_TRUE(network.messages.empty());
    }

    // A report due while the host is lost cannot go anywhere; the new host
    // would wait for it for good. It is held and goes, in order, once the
    // migration is over; a machine that gave the migration up plays alone
    // and sends nothing.
    TEST_F(GameSimulationTest, ReportsDueDuringAMigrationGoToTheNewHostOnceItIsOver)
    {
        StartLoadedGame();
        PlayerSetup players;
        players.GetSlot(2).status = PlayerSetupSlotStatus::Human;
        g_Game.galaxy.GetPlayerSystem()->SetPlayerSetup(players);
        network.isMigrating = true;
        g_TimeSystem.SetGameTime(199, 1.99);
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 103;
        Steps(103);
        EXPECT_EQ(302, g_TimeSystem.GetGameTimeTick());
        EXPECT_TRUE(network.messages.empty());
        EXPECT_EQ(2, g_Game.multiPlayerUpdate.GetHeldReportCount());

        network.isMigrating = false;
        network.isConnected = true;
        Steps(1); // nothing granted yet: the held reports go all the same
        ASSERT_EQ(2u, network.messages.size());
        EXPECT_EQ(200, Decode<SimulationUpdatedCommand>(network.messages[0]).gameTimeTick);
        const auto last = Decode<SimulationUpdatedCommand>(network.messages[1]);
        EXPECT_EQ(300, last.gameTimeTick);
        EXPECT_EQ(2, last.playerIndex);
        EXPECT_EQ(0xC0FFEEu, last.checkSum);
        EXPECT_EQ(0, g_Game.multiPlayerUpdate.GetHeldReportCount());
        Steps(1);
        EXPECT_EQ(2u, network.messages.size()) << "sent once";

        network.isMigrating = true;
        g_TimeSystem.SetGameTime(399, 3.99);
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 2;
        Steps(2);
        EXPECT_EQ(1, g_Game.multiPlayerUpdate.GetHeldReportCount());
        network.isMigrating = false;
        network.isConnected = false;
        Steps(1);
        EXPECT_EQ(2u, network.messages.size());
        EXPECT_EQ(0, g_Game.multiPlayerUpdate.GetHeldReportCount());
        capture.TakeAll(); // the migration's and the time system's lines
    }

    TEST_F(GameSimulationTest, AHostGrantsWhileUnpausedAndKeepsRunningGrantedTicksWhenPaused)
    {
        StartLoadedGame();
        network.isConnected = true;
        network.isServer = true;
        Steps(1);
        EXPECT_EQ((Calls{"UpdateAchievements", "to all 1"}), calls);
        EXPECT_EQ(0, g_TimeSystem.GetGameTimeTick()) << "the grant comes back through the network";

        // A grant arrives: its commands are scheduled and 5 ticks may run.
        UpdateSimulationCommand grant;
        DecodeInto(network.messages[0], grant);
        grant.Execute(&g_Game.galaxy);
        EXPECT_EQ(5, g_Game.multiPlayerUpdate.serverUpdateTicksQueued);
        g_Game.m_IsMultiPlayerPaused = true;
        calls.clear();
        Steps(1);
        EXPECT_EQ(1, g_TimeSystem.GetGameTimeTick());
        EXPECT_EQ(0, Count("to all 1"));

        g_Game.m_IsMultiPlayerPaused = false;
        g_Game.multiPlayerUpdate.serverUpdateTicksQueued = 6; // above the limit of 5
        calls.clear();
        Steps(1);
        EXPECT_EQ(0, Count("to all 1"));
        Steps(1); // 5 queued: within it
        EXPECT_EQ(1, Count("to all 1"));
        capture.TakeAll(); // the sync log's line
    }

    TEST_F(GameSimulationTest, AGrantWithoutASimulationSchedulesNothing)
    {
        Kvar::Test::ScopedTestCommands commands;
        UpdateSimulationCommand grant;
        grant.simulationCommands.Add(new Kvar::Test::TestCommand(CommandID::Ping, 1));
        grant.Execute(nullptr);
        EXPECT_EQ(0, g_Game.multiPlayerUpdate.serverUpdateTicksQueued);
        EXPECT_EQ(0, g_Game.commandSystem.GetClumpCount());

        StartLoadedGame();
        grant.Execute(&g_Game.galaxy);
        EXPECT_EQ(5, g_Game.multiPlayerUpdate.serverUpdateTicksQueued);
        ASSERT_EQ(1, g_Game.commandSystem.GetClumpCount());
        EXPECT_EQ(1, g_Game.commandSystem.GetClump(0).executeTick);
        EXPECT_TRUE(grant.simulationCommands.IsEmpty());
        capture.ExpectNone();
    }

    TEST_F(GameSimulationTest, NetworkedPausesStopAtTheSettingWhileResumesPass)
    {
        StartLoadedGame();
        network.isServer = true;
        g_Settings.SetInt(Settings::Index::MultiPlayerMaxPauseCount, 2);
        const struct
        {
            bool isPaused;
            int remaining;
        } expected[] = {{true, 2}, {false, 0}, {true, 1}, {false, 0}};
        for (int request = 0; request < 5; ++request)
        {
            g_Game.ToggleMultiPlayerPaused(3);
        }
        ASSERT_EQ(4u, network.messages.size()) << "the third pause is ignored";
        for (size_t i = 0; i < 4; ++i)
        {
            const auto message = Decode<TogglePausedMessageCommand>(network.messages[i]);
            EXPECT_EQ(expected[i].isPaused, message.isPaused) << i;
            EXPECT_EQ(expected[i].remaining, message.remainingPauseCount) << i;
            EXPECT_EQ(3, message.playerIndex) << i;
        }
        EXPECT_FALSE(g_Game.m_IsMultiPlayerPaused);
        EXPECT_EQ(2, g_Game.m_MultiPlayerPauseCount);

        network.isServer = false;
        g_Game.ToggleMultiPlayerPaused(3);
        capture.Expect({u"g_Game.networkSystem->GetGameServer().IsSetup()"});
        EXPECT_EQ(4u, network.messages.size());
        capture.TakeAll();
    }

    TEST_F(GameSimulationTest, GameSpeedMovesThroughItsTableAndLeavesAnyOtherValue)
    {
        const struct
        {
            int from;
            bool faster;
            int to;
        } rows[] = {{1, true, 2}, {2, true, 4}, {6, true, 8}, {8, true, 8}, {8, false, 6}, {1, false, 1}, {3, true, 3}};
        for (const auto& row : rows)
        {
            g_Game.m_SimulationStepsPerFrame = row.from;
            g_Game.ChangeGameSpeed(row.faster);
            EXPECT_EQ(row.to, g_Game.m_SimulationStepsPerFrame) << row.from << " " << row.faster;
        }
        capture.TakeAll(); // the string table's: no texts loaded
    }

    TEST_F(GameSimulationTest, ALifecycleCallsItsHooksInOrderAndOutOfOrderCallsAreReported)
    {
        GalaxySetup setup;
        setup.savedGameType = GameSaveType::SavedSinglePlayer;
        g_Game.CreateGame();
        EXPECT_EQ(&g_Game.galaxy, g_Game.commandSystem.GetGalaxy());
        g_Game.m_PauseCount = 2;
        g_Game.StartSimulation(7, setup);
        EXPECT_TRUE(g_Game.isSimulationStarted);
        EXPECT_EQ(&g_Game.galaxy, Galaxy::GetRunningGalaxy());
        g_Game.StopSimulation(true);
        EXPECT_EQ(nullptr, Galaxy::GetRunningGalaxy());
        g_Game.ReleaseGame(false);
        EXPECT_EQ(0, g_Game.m_PauseCount);
        EXPECT_EQ(nullptr, g_Game.commandSystem.GetGalaxy());
        EXPECT_EQ((Calls{"CloseLanResponder", "ResetStatistics", "LoadGame", "RefreshInterface", "StartRecording",
                         "ResetPlayerScreen", "WriteStatistics", "StopRecording", "ResetEmpireWindow",
                         "ResetCheckSums", "StopGame", "ResetEvents"}),
                  calls);
        capture.TakeAll();

        g_Game.StartSimulation(7, setup);
        g_Game.StopSimulation(false);
        g_Game.ReleaseGame(false);
        const std::vector<std::u16string> reports = capture.TakeTexts();
        for (const char16_t* expected : {u"m_IsGameCreated"})
        {
            EXPECT_NE(reports.end(), std::find(reports.begin(), reports.end(), std::u16string(expected)));
        }
    }

    TEST_F(GameSimulationTest, AStartWithoutALocalPlayerLeavesTheInterfaceSettingsAndTutorialAlone)
    {
        InstallGameCommands();
        g_Settings.SetString(Settings::Index::LastUsedPlayerDefName, u"Unchanged");
        PlayerSetup players; // no Human slot: no local player
        GalaxySetup setup;
        setup.tutorialType = 1;
        StartGameCommand start(11, setup, players);
        start.Execute(nullptr);
        EXPECT_TRUE(g_Game.m_IsGameCreated);
        EXPECT_TRUE(g_Game.isSimulationStarted);
        EXPECT_EQ(-1, g_Game.GetLocalPlayerIndex());
        for (const char* untouched : {"ShowStart", "OpenHUD", "Tutorial 1", "OpenSyncLog", "GameStart"})
        {
            EXPECT_EQ(0, Count(untouched)) << untouched;
        }
        EXPECT_EQ(std::u16string(u"Unchanged"),
                  std::u16string(g_Settings.GetString(Settings::Index::LastUsedPlayerDefName)));
        EXPECT_TRUE(g_Game.galaxy.IsLoadScreenStopPending()) << "a single-player start: the galaxy takes it down";
        g_GameLoadingSystem.Stop();
        capture.TakeAll();
    }

    // The control commands' checks on real players: a command that speaks
    // for a player must come from that player, a dropped connection from
    // the system, and a saved game's name must be plain.
    class ControlCommandAuthorityTest : public GameSimulationTest
    {
    protected:
        ControlCommandAuthorityTest() { game.Start(2); }
        ~ControlCommandAuthorityTest() override { capture.TakeAll(); }

        Galaxy& World() { return game.World(); }

        Kvar::Test::TestPlayerGame game;
    };

    TEST_F(ControlCommandAuthorityTest, ASurrenderOrDisconnectNamingAnotherPlayerChangesNothing)
    {
        IPlayer& second = game.Player(1);
        second.SetPlayerAIControlActive(false);
        PlayerSetupSlot* slot = World().GetPlayerSystem()->GetCurrentSlot(1);
        slot->networkPlayerID = 5;
        const struct
        {
            int sender;
            bool isForSurrender;
            bool changes;
        } rows[] = {{0, true, false}, {0, false, false}, {1, false, false}, {1, true, true}, {-1, false, true}};
        for (const auto& row : rows)
        {
            InGamePlayerDisconnectedCommand command;
            command.playerIndex = 1;
            command.isForSurrender = row.isForSurrender;
            command.SetSenderPlayerIndex(row.sender);
            const bool wasLost = second.GetVictoryStatus() == IPlayer::VICTORY_LOST;
            command.Execute(&World());
            const bool lost = second.GetVictoryStatus() == IPlayer::VICTORY_LOST;
            const bool takenOver = second.IsPlayerAIControlActive();
            if (row.isForSurrender)
            {
                EXPECT_EQ(row.changes, lost && !wasLost) << row.sender;
                EXPECT_FALSE(takenOver) << "a surrender hands nobody to the computer";
            }
            else
            {
                EXPECT_EQ(row.changes, takenOver) << row.sender;
                EXPECT_EQ(row.changes ? PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID : 5, slot->networkPlayerID);
            }
        }
        InGamePlayerDisconnectedCommand outside;
        outside.playerIndex = 12;
        outside.SetSenderPlayerIndex(-1);
        outside.Execute(&World());
    }

    TEST_F(ControlCommandAuthorityTest, ASavedGameTakesOnlyAPlainShortName)
    {
        // The most the command's field holds.
        const std::u16string longest(SaveGameCommand::FILE_NAME_CAPACITY - 1, u'n');
        const struct
        {
            const char16_t* name;
            bool isSaved;
        } rows[] = {
            {u"..\\x", false}, {u"../x", false}, {u"..", false}, {u"C:x", false}, {u"a\nb", false},
            {u"Game 1", true}, {u"123456789012345678901234567890123456789012345678901234567890123", true},
            {u"1234567890123456789012345678901234567890123456789012345678901234", false},
            {longest.c_str(), false},
        };
        for (const auto& row : rows)
        {
            SaveGameCommand command;
            command.m_FileName = row.name;
            calls.clear();
            capture.TakeAll();
            command.Execute(&World());
            EXPECT_EQ(row.isSaved ? 1u : 0u, calls.size()) << Kvar::Test::Narrow(row.name);
            // A refused name is said on the machine, never dropped unsaid.
            const std::vector<std::u16string> said = capture.TakeTexts();
            EXPECT_EQ(row.isSaved ? 0u : 1u, said.size()) << Kvar::Test::Narrow(row.name);
            if (!row.isSaved && !said.empty())
            {
                EXPECT_EQ(0u, said[0].find(u"Saved game name refused: '")) << Kvar::Test::Narrow(said[0]);
            }
            if (row.isSaved && !calls.empty())
            {
                EXPECT_EQ("SaveGame " + Kvar::Test::Narrow(row.name) + " 0", calls[0]) << "SavedSinglePlayer";
            }
        }

        hooks.isPlayingBack = true;
        SaveGameCommand duringPlayback(u"Game 1");
        calls.clear();
        duringPlayback.Execute(&World());
        EXPECT_TRUE(calls.empty());
    }

    TEST_F(ControlCommandAuthorityTest, ReportsAndPauseRequestsSpeakOnlyForTheirSender)
    {
        network.isServer = true;
        SimulationUpdatedCommand report;
        report.playerIndex = 1;
        report.gameTimeTick = 100;
        report.SetSenderPlayerIndex(0);
        report.Execute(&World());
        EXPECT_TRUE(calls.empty());
        report.SetSenderPlayerIndex(1);
        report.Execute(&World());
        EXPECT_EQ(Calls{"Compare 100 1"}, calls);
        EXPECT_EQ(100, game.Player(1).GetLastKnownTick());

        // A tick already reported: from the player's connection it is
        // refused with a debug line; made here it is this code's fault.
        capture.TakeAll();
        CommandSystem receiver;
        report.SetReceipt(&receiver, CommandOrigin::FromClient(2));
        report.Execute(&World());
        const std::vector<Kvar::Test::CapturedReport> refused = capture.TakeAll();
        ASSERT_EQ(1u, refused.size());
        EXPECT_FALSE(refused[0].isError);
        EXPECT_EQ(u"CommandSystem: Refused Command [ID=8] from client 2 (1 dropped from it): lastKnownTick < "
                  u"_lastKnownTick\n",
                  refused[0].text);
        report.SetReceipt(nullptr, CommandOrigin::FromThisMachine());
        report.Execute(&World());
        capture.Expect({u"lastKnownTick < _lastKnownTick"});
        EXPECT_EQ(Calls{"Compare 100 1"}, calls);

        TogglePausedCommand pause;
        pause.playerIndex = 1;
        pause.SetSenderPlayerIndex(0);
        pause.Execute(&World());
        EXPECT_FALSE(g_Game.m_IsMultiPlayerPaused);
        pause.SetSenderPlayerIndex(1);
        pause.Execute(&World());
        EXPECT_TRUE(g_Game.m_IsMultiPlayerPaused);

        UpdatePlayerClientInfoCommand info;
        info.playerIndex = 1;
        info.clientInfo.isLagging = true;
        info.clientInfo.latency = 0.5f;
        info.Execute(&World());
        EXPECT_TRUE(game.Player(1).IsLagging());
        EXPECT_FLOAT_EQ(0.5f, game.Player(1).GetClientInfo().latency);
        info.playerIndex = 40;
        info.Execute(&World());
    }

    // A client's progress report names a tick of its own choosing: one off
    // the report interval, or far ahead of the host, has no checksum to be
    // compared with. It is refused with the peer's debug line, never asserted
    // (a peer could fill the host's log with assertion lines), and the
    // player's progress stays where it was.
    TEST_F(ControlCommandAuthorityTest, AClientsReportOfATickNoReportCarriesIsRefusedWithoutAnAssertion)
    {
        network.isServer = true;
        g_TimeSystem.SetGameTime(300, 3.0);
        const struct
        {
            int tick;
            const char16_t* why;
        } rows[] = {
            {150, u"The reported tick is not one of the report ticks."},
            {-100, u"lastKnownTick < _lastKnownTick"},
            {300 + GameCheckSumSystem::MAX_REPORT_LEAD_TICKS + GameCheckSumSystem::REPORT_TICK_INTERVAL,
             u"The reported tick is too far ahead of the host's."},
        };
        CommandSystem receiver;
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.tick);
            capture.TakeAll();
            calls.clear();
            SimulationUpdatedCommand report;
            report.playerIndex = 1;
            report.gameTimeTick = row.tick;
            report.SetSenderPlayerIndex(1);
            report.SetReceipt(&receiver, CommandOrigin::FromClient(2));
            report.Execute(&World());
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(-1, game.Player(1).GetLastKnownTick());
            const std::vector<Kvar::Test::CapturedReport> refused = capture.TakeAll();
            ASSERT_EQ(1u, refused.size());
            EXPECT_FALSE(refused[0].isError);
            EXPECT_NE(std::u16string::npos, refused[0].text.find(row.why)) << Kvar::Test::Narrow(refused[0].text);
        }
    }

    // Random bodies for every game command, as a hostile peer would send
    // them: what reads whole runs on real players and a real galaxy, and
    // nothing another machine sent raises an assertion or an error.
    TEST_F(ControlCommandAuthorityTest, RandomBodiesOfEveryGameCommandRaiseNoFault)
    {
        CommandID::Creator saved[CommandID::COUNT];
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            saved[id] = CommandID::SetCreator(id, nullptr);
        }
        InstallGameCommands();
        capture.TakeAll();
        // This machine hosts: what its clients send reaches it.
        network.isServer = true;
        CommandSystem receiver;
        std::mt19937 random(118);
        int executed = 0;
        std::vector<uint8_t> body;
        std::vector<std::string> faults;
        for (int i = 0; i < 3500; ++i)
        {
            const int id = int(random() % CommandID::COUNT);
            // The start and the save act on the whole program, not the
            // galaxy; the pause notice needs the interface this world lacks.
            if (id == CommandID::StartGame || id == CommandID::SaveGame || id == CommandID::TogglePausedMessage)
            {
                continue;
            }
            body.resize(random() % 48);
            for (uint8_t& byte : body)
            {
                // Mostly small values, as indices and counts are.
                byte = uint8_t(random() % 4 == 0 ? random() : random() % 3);
            }
            std::unique_ptr<Command> command(CommandID::CreateCommand(id));
            ASSERT_NE(nullptr, command);
            command->SetSenderPlayerIndex(int(random() % 2));
            const bool isFromHost = CommandID::GetCategory(id) == CommandID::ToEveryMachine;
            command->SetReceipt(&receiver, isFromHost ? CommandOrigin::FromHost() : CommandOrigin::FromClient(2));
            BitStreamArchive message(int(body.size()), body.data());
            command->Read(message);
            if (!message.HasReadFailed())
            {
                command->Execute(&World());
                ++executed;
            }
            for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
            {
                if (report.isError)
                {
                    faults.push_back(std::to_string(id) + ": " + Kvar::Test::Narrow(report.text));
                }
            }
        }
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            CommandID::SetCreator(id, saved[id]);
        }
        std::sort(faults.begin(), faults.end());
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        EXPECT_EQ(std::vector<std::string>{}, faults);
        EXPECT_GT(executed, 1000) << "most bodies should read whole";
    }

    // The computer players' bounty step is the pirate screen's "smallAmount"
    // as loaded when the game starts: a definition changed during the game
    // (the debug tools' reload) waits for the next start, so the machines of
    // one game never bid apart.
    TEST_F(GameSimulationTest, TheBountyStepIsTheDefinitionsSmallAmountTakenWhenTheGameStarts)
    {
        g_GameplayConstantsSystem.SetChangeBountySmallAmount(0.0f);
        Kvar::Test::HUDDriver driver(1024, 768);
        ButtonPressAmount& amounts = const_cast<ButtonPressAmount&>(driver.Hud().GetNPCScreen()->GetChangeBountyPressAmount());
        ASSERT_EQ(100.0f, amounts.m_SmallAmount);
        StartLoadedGame();
        EXPECT_EQ(100.0f, g_GameplayConstantsSystem.GetChangeBountySmallAmount());

        amounts.m_SmallAmount = 250.0f;
        EXPECT_EQ(100.0f, g_GameplayConstantsSystem.GetChangeBountySmallAmount());
        g_Game.StopSimulation(false);
        g_Game.ReleaseGame(false);
        StartLoadedGame();
        EXPECT_EQ(250.0f, g_GameplayConstantsSystem.GetChangeBountySmallAmount());
        g_Game.StopSimulation(false);
        g_Game.ReleaseGame(false);
        amounts.m_SmallAmount = 100.0f;
        g_GameplayConstantsSystem.SetChangeBountySmallAmount(0.0f);
        capture.TakeAll();
    }

    // The joined bounty step: the program started on the content set's
    // pirate screen definition, and on each machine (the host, then a client
    // whose local player is another human) a computer player warned of a
    // pirate raid against it, in a scene whose bounty step is the program
    // galaxy's own constants. Both machines run the computer players
    // themselves, so each bids the "smallAmount" its own game start took and
    // both end alike. A reload of the definition during a game (the debug
    // tools' file watch) changes no bid before the next game starts.
    TEST_F(GameSimulationTest, AComputerPlayerWarnedOfARaidBidsTheDefinitionsStepOnEveryMachineUntilTheNextGame)
    {
        const std::filesystem::path content = std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game";
        Kvar::Test::ConstantsDataFolder constantsFolder(Kvar::Test::ReadFileBytes(content / "GameInfo/Gameplay.constants"));
        g_GameplayConstantsSystem.StartUp();
        g_GameplayConstantsSystem.SetChangeBountySmallAmount(0.0f);
        Kvar::Test::HUDDriver driver(1024, 768);
        WindowDefs& defs = driver.Defs();
        const int npcFile = defs.FindFile(u"NPCScreen");
        FixedString<260> npcPath;
        ASSERT_TRUE(defs.GetFilePath(npcFile, npcPath));
        const std::filesystem::path npcFilePath(Platform::ToNativePath(npcPath.Get()));
        const std::string original = Kvar::Test::ReadFileBytes(npcFilePath);
        // The definition file edited and read again, as the file watch does.
        const auto reloadWithStep = [&](const std::string& amount) {
            std::string edited = original;
            const std::string key = "smallAmount ";
            const size_t at = edited.find(key, edited.find("changeBountyButtonPressAmount"));
            ASSERT_NE(std::string::npos, at);
            edited.replace(at + key.size(), edited.find('\r', at) - at - key.size(), amount);
            std::ofstream(npcFilePath, std::ios::binary | std::ios::trunc) << edited;
            defs.ReloadFile(npcFile);
        };
        const ButtonPressAmount& pressAmount = driver.Hud().GetNPCScreen()->GetChangeBountyPressAmount();
        ASSERT_EQ(100.0f, pressAmount.m_SmallAmount) << "the content set's step";

        // The host's start of a saved multiplayer game (the test's load
        // hook loads nothing), as it goes to every machine.
        InstallGameCommands();
        std::vector<uint8_t> startWire;
        {
            GalaxySetup setup;
            setup.savedGameType = GameSaveType::SavedMultiPlayer;
            StartGameCommand start(11, setup, PlayerSetup());
            BitStreamArchive output;
            start.Write(output);
            ASSERT_FALSE(output.HasWriteFailed());
            startWire.assign(output.GetData(), output.GetData() + output.GetDataLength());
        }

        struct Machine
        {
            float bid = 0.0f;
            float creditsLeft = 0.0f;
            uint32_t checkSum = 0;
        };
        // One game on one machine. Player 0 (a hard computer player) holds
        // a bounty of 1 and 1000 credits, likes player 2 least and is warned
        // of the raid; its next build cycle places one bid on player 2.
        const auto play = [&](bool isHost, int localPlayer, const std::function<void()>& duringGame) {
            network.isServer = isHost;
            network.isConnected = !isHost;
            BitStreamArchive input(int(startWire.size()), startWire.data());
            std::unique_ptr<Command> start(CommandID::CreateCommand(CommandID::StartGame));
            start->Read(input);
            EXPECT_FALSE(input.HasReadFailed());
            start->Execute(nullptr);
            EXPECT_TRUE(g_Game.isSimulationStarted);
            // A client's start takes its load screen down itself; the host's
            // galaxy would at its first update.
            if (isHost)
            {
                g_GameLoadingSystem.Stop();
            }
            // The start's debug lines, and the load screen's about files
            // this fixture has none of.
            capture.TakeAll();
            Machine machine;
            {
                Kvar::Test::QuestGame q;
                q.World().constants.bountyStepFrom = g_Game.galaxy.GetGameOptions().GetGameplayConstants();
                q.World().localPlayerIndex = localPlayer;
                for (int i = 0; i < Kvar::Test::QuestGame::PLAYERS; ++i)
                {
                    q.World().playerSetup.GetSlot(i).aiDifficulty = PlayerAIDifficulty::Hard;
                }
                for (int other = 1; other < Kvar::Test::QuestGame::PLAYERS; ++other)
                {
                    q.Player(0).GetDiplomacyAI().GetPlayerInfo(other)->relationshipMod[RelationshipModifier::Missions] =
                        other == 2 ? 0.0f : 5.0f;
                }
                PirateRaidSystem& raids = q.StartPirates();
                q.Planet(Kvar::Test::QuestGame::PIRATE);
                q.Player(1).ChangeBountyOnPlayer(0, 1.0f, false);
                Kvar::Test::QuestGame::SetTime(101.0);
                raids.Update(1.0f);
                EXPECT_EQ(PirateRaidSystem::STATE_RAID_ANNOUNCED, raids.GetState());
                EXPECT_EQ(q.World().GetPlayer(0), raids.GetCurrentTargetPlayer());
                q.SetStocks(0, 1000.0f, 0.0f, 0.0f);
                BuildAI& build = q.Player(0).GetBuildAI();
                build.GetBountyAI().ResetBidCount();
                if (duringGame)
                {
                    duringGame();
                }
                Kvar::Test::QuestGame::SetTime(102.0);
                build.Update();
                machine.bid = q.World().playerSystem.GetBountyOnPlayer(2, UISimulationContext::Simulation);
                machine.creditsLeft = q.Credits(0);
                machine.checkSum = q.World().GetCheckSum();
                q.capture.ExpectNone();
            }
            capture.ExpectNone();
            g_Game.StopSimulation(false);
            // Out of the network game first, as the network's StopGame leaves it.
            network.isServer = false;
            network.isConnected = false;
            g_Game.ReleaseGame(false);
            // The stop's and release's debug lines, and the shut-down of a
            // galaxy the hooks' load never started.
            std::vector<std::u16string> reports;
            for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
            {
                reports.push_back(report.text);
            }
            EXPECT_EQ((std::vector<std::u16string>{u"Game: StopSimulation.\n", u"m_IsStartedUp", u"Game: ReleaseGame.\n"}),
                      reports);
            return machine;
        };

        const Machine host = play(true, 1, nullptr);
        const Machine client = play(false, 3, nullptr);
        EXPECT_EQ(100.0f, host.bid);
        EXPECT_EQ(900.0f, host.creditsLeft);
        EXPECT_EQ(host.bid, client.bid);
        EXPECT_EQ(host.creditsLeft, client.creditsLeft);
        EXPECT_EQ(host.checkSum, client.checkSum);

        // Reloaded during the game: the file's new step reaches the press
        // amount at once, the bid of the running game keeps the start's.
        const Machine reloaded = play(true, 1, [&] {
            reloadWithStep("250.000000");
            EXPECT_EQ(250.0f, pressAmount.m_SmallAmount);
        });
        EXPECT_EQ(100.0f, reloaded.bid);
        EXPECT_EQ(host.checkSum, reloaded.checkSum);

        const Machine nextHost = play(true, 1, nullptr);
        const Machine nextClient = play(false, 3, nullptr);
        EXPECT_EQ(250.0f, nextHost.bid);
        EXPECT_EQ(750.0f, nextHost.creditsLeft);
        EXPECT_EQ(nextHost.bid, nextClient.bid);
        EXPECT_EQ(nextHost.checkSum, nextClient.checkSum);
        EXPECT_NE(host.checkSum, nextHost.checkSum);

        reloadWithStep("100.000000");
        g_GameplayConstantsSystem.SetChangeBountySmallAmount(0.0f);
        g_GameplayConstantsSystem.ShutDown();
        capture.ExpectNone();
    }
}
