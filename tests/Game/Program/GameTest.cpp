// The game object: its start-up and shut-down as ordered step lists that
// give every seam back, its frames, the device reset and the entity release,
// on the program's g_Game with no data at all (a fresh working folder).

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/MusicGameState.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowImpl.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Debug/GameWatchedFiles.h"
#include "Game/Debug/WatchedDataFiles.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/HUD/BottomUserInputGridWindow.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/ChangeNameWindow.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/GameEventWindow.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/GameOverWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Program/GameScreenServices.h"
#include "Game/Window/Screens/NPCScreen.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Game/Window/Screens/RelationshipsScreen.h"
#include "Game/Window/Screens/ResearchScreen.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/HUD/InfoCardWindow.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/PlaybackWindow.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/HUD/ScuttleWindow.h"
#include "Game/HUD/SelectionReleases.h"
#include "Game/HUD/TopWindow.h"
#include "Game/HUD/TutorialWindow.h"
#include "Game/HUD/UserInterfaceHub.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Player/LocalPlayerSetupTransport.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ExhaustTrailEffect.h"
#include "Game/Render/Effect/ShieldEffect.h"
#include "Game/Render/GameCameraSystem.h"
#include "Game/Render/MainViewIconQueue.h"
#include "Game/Render/Particle/ParticleGameServices.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Window/DetailedInfoCardDisplay.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/HUDColorGameState.h"
#include "Support/WindowDataFolder.h"
#include "Game/Window/WindowDef.h"
#include "Support/EntityFixtures.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        using GameSteps = std::vector<std::pair<GameStepList::Enum, int>>;

        // Builds the log a complete run of one list must leave: steps count from 1 up to and
        // including count, so a count of 3 gives (list, 1), (list, 2), (list, 3), and 0 gives an
        // empty log. Comparing whole vectors makes a skipped, repeated or swapped step fail as
        // well as a missing one.
        GameSteps NumberedSteps(GameStepList::Enum list, int count)
        {
            GameSteps steps;
            for (int step = 1; step <= count; ++step)
            {
                steps.emplace_back(list, step);
            }
            return steps;
        }

        // Hooked into g_Game through SetStepObserver for the whole life of the fixture. Every list
        // reports into the same vector, so a step of one list that ran inside another would show
        // up between that list's numbers and break the comparison.
        class GameTestStepLog final : public GameStepObserver
        {
        public:
            void OnGameStep(GameStepList::Enum list, int step) override { steps.emplace_back(list, step); }
            // Hands the log out and leaves an empty one behind, so each expectation covers just
            // the steps since the last Take. A test that wants only a later phase calls it once
            // beforehand and drops the result.
            GameSteps Take() { return std::exchange(steps, {}); }

            GameSteps steps;
        };

        // One log for every stand-in, so the tests see the order across them.
        using GameTestCalls = std::vector<std::string>;

        // Records the calls instead of watching anything. Dump answers false and is not logged, so
        // a test that needs real watching swaps in the game's own watched files.
        class GameTestWatchedFiles final : public GameWatchedFiles
        {
        public:
            explicit GameTestWatchedFiles(GameTestCalls& calls) : m_Calls(calls) {}
            void RegisterDataFiles() override { m_Calls.push_back("RegisterDataFiles"); }
            void StartPolling() override { m_Calls.push_back("StartPolling"); }
            void StopPolling() override { m_Calls.push_back("StopPolling"); }
            void CheckChangedFiles() override { m_Calls.push_back("CheckChangedFiles"); }
            void AddWatchedParticleFile(const char16_t*) override { m_Calls.push_back("AddWatchedParticleFile"); }
            bool Dump(const char16_t*) override { return false; }

        private:
            GameTestCalls& m_Calls;
        };

        // Only the preview tick goes into the shared log. Screen changes and entries without a
        // screen have their own fields, so tests that compare the whole shared log are not
        // disturbed by them.
        class GameTestFrontEnd final : public GameFrontEnd
        {
        public:
            explicit GameTestFrontEnd(GameTestCalls& calls) : m_Calls(calls) {}
            // The test's choice, read while g_Game.Update decides between the preview tick and the
            // simulation steps.
            bool IsScreenShownOrPending() const override { return isScreenShown; }
            void RunPreviewTick() override { m_Calls.push_back("PreviewTick"); }
            void ChangeScreen(int screen) override { screens.push_back(screen); }
            void EnterWithoutScreen() override { ++entriesWithoutScreen; }

            bool isScreenShown = false;
            std::vector<int> screens;
            int entriesWithoutScreen = 0;

        private:
            GameTestCalls& m_Calls;
        };

        // Both answers come from the one flag, so they cannot contradict each other. It starts out
        // disconnected, which makes every test a single-player one unless it sets the flag.
        class GameTestNetwork final : public GameNetwork
        {
        public:
            bool IsGameClientConnected() const override { return isConnected; }
            bool IsGameClientDisconnected() const override { return !isConnected; }

            bool isConnected = false;
        };

        class GameTestHUD final : public GameHUD
        {
        public:
            explicit GameTestHUD(GameTestCalls& calls) : m_Calls(calls) {}
            void OnEntityReleased(Entity&) override { m_Calls.push_back("HUD"); }

        private:
            GameTestCalls& m_Calls;
        };

        // Keeps one entity as the shown card. The question and the closing are logged under
        // separate names, so a test can tell that the card was asked about and left open from not
        // being asked at all.
        class GameTestInfoCard final : public InfoCardWindow
        {
        public:
            explicit GameTestInfoCard(GameTestCalls& calls) : m_Calls(calls) {}
            bool IsShowing(const Entity& entity) const override
            {
                // Allowed in a const method because m_Calls is a reference: the log it refers to
                // is not part of this object's own state.
                m_Calls.push_back("InfoCard?");
                // Compared by address, so two entities that are otherwise alike still count as
                // different cards; with nothing shown the pointer is null and the answer is false.
                return &entity == shown;
            }
            void Close() override
            {
                m_Calls.push_back("InfoCardClosed");
                // Forgetting the entity makes later questions answer false, and lets the test
                // check the closing by the pointer as well as by the log.
                shown = nullptr;
            }

            const Entity* shown = nullptr;

        private:
            GameTestCalls& m_Calls;
        };

        class GameTestUserInterface final : public UserInterfaceHub
        {
        public:
            explicit GameTestUserInterface(GameTestCalls& calls) : m_Calls(calls) {}
            void OnEntityReleased(Entity&) override { m_Calls.push_back("UserInterface"); }

        private:
            GameTestCalls& m_Calls;
        };

        class GameTestSelection final : public SelectionReleases
        {
        public:
            explicit GameTestSelection(GameTestCalls& calls) : m_Calls(calls) {}
            void OnEntityReleased(Entity&) override { m_Calls.push_back("Selection"); }

        private:
            GameTestCalls& m_Calls;
        };

        // Writes the size into the log entry itself, so a reset to 800 by 600 leaves "Viewport 800
        // 600" and one string comparison covers the call, its order and both numbers.
        class GameTestCamera final : public GameCameraSystem
        {
        public:
            explicit GameTestCamera(GameTestCalls& calls) : m_Calls(calls) {}
            void SetViewport(int width, int height) override
            {
                m_Calls.push_back("Viewport " + std::to_string(width) + " " + std::to_string(height));
            }
            void OnEntityReleased(Entity&) override { m_Calls.push_back("CameraFocus"); }

        private:
            GameTestCalls& m_Calls;
        };

        class GameTestEvents final : public GameEventSystem
        {
        public:
            explicit GameTestEvents(GameTestCalls& calls) : m_Calls(calls) {}
            void RemoveEventsOf(const Entity&) override { m_Calls.push_back("GameEvents"); }

        private:
            GameTestCalls& m_Calls;
        };

        // A window laid out from its definition file; it logs its layout.
        class GameTestPanelDef final : public WindowDef
        {
        public:
            // The file gives position and size, while the rectangle holds edges: [ 10 , 20 , 300 ,
            // 40 ] becomes (10, 20, 310, 60), since 10 + 300 = 310 and 20 + 40 = 60.
            void Read(Archive& archive) override { archive.ReadIntRect(u"area", area); }

            Rectangle area;
        };

        // Logs the two notifications under different names so that their order can be checked: its
        // own area first, then the place in its parent.
        class GameTestPanel final : public Window
        {
        public:
            explicit GameTestPanel(GameTestCalls& calls) : Window(u"Panel"), m_Calls(calls) {}
            void OnAreaChanged() override
            {
                m_Calls.push_back("AreaChanged");
                // The base class still gets the notification, after the log entry, so the panel
                // goes on behaving as a window while it is being recorded.
                Window::OnAreaChanged();
            }
            void OnParentAreaChanged() override { m_Calls.push_back("ParentAreaChanged"); }

        private:
            GameTestCalls& m_Calls;
        };

        // What a test had installed before the game's start-up.
        class GameTestPauseState final : public SoundPauseState
        {
        public:
            // The answers describe an unpaused single-player session. What the start-up test
            // follows is the object's address: it must be replaced during the run and be back
            // afterwards.
            bool IsGameClientDisconnected() const override { return true; }
            bool IsMultiplayerPaused() const override { return false; }
            int GetSinglePlayerPauseCount() const override { return 0; }
        };

        // The seams the start-up installs, as one comparable record.
        struct GameTestSeams
        {
            // Each field's initializer runs whenever a GameTestSeams is constructed, so declaring
            // one takes a snapshot of that moment. The pointers are kept as const void* because
            // the seams have unrelated types and only their identity matters.
            const void* themes = PlayerThemeSystem::GetGameSystem();
            const void* pictures = PlayerPictureSystem::GetGameSystem();
            // This getter returns a reference, so its address is taken; the same goes for the
            // order queries below, while the other getters already give a pointer.
            const void* exhaustTrailDef = &ExhaustTrailEffect::GetDef();
            const void* explosions = ExplosionEffectSystem::Get();
            const void* entitySystem = g_EntitySystem;
            const void* orderQueries = &EntityOrderQueries::Get();
            const void* hudColorState = g_HUDColor.GetGameState();
            const void* musicState = g_MusicSystem.GetGameState();
            const void* pauseState = g_SoundSystem.GetPauseState();
            const void* windowImpl = GetWindowImpl();
            const void* effectSimulations = EffectSimulationFactory::Get();
            const void* pipCloudBrushInfos = MainViewInterface::Get().GetPipCloudBrushInfos();

            // Compares every field in turn, so a seam added above with an initializer is at once
            // covered by both tests that compare a snapshot before with one after.
            bool operator==(const GameTestSeams&) const = default;
        };

        // g_Game over an empty working folder and user data root, with
        // recording stand-ins for the subsystems still to come, given back
        // at the end.
        class GameTest : public ::testing::Test
        {
        protected:
            // Members are built in the order they are declared, not in the order of this list. The
            // folder must exist before the environment variable and the working directory point
            // into it, and m_Neutral has read g_Game's pointers by the time this body overwrites
            // them.
            GameTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
                , m_WatchedFiles(calls)
                , m_FrontEnd(calls)
                , m_HUD(calls)
                , m_InfoCard(calls)
                , m_UserInterface(calls)
                , m_Selection(calls)
                , m_Camera(calls)
                , m_Events(calls)
            {
                // g_Game is a global that outlives the test, and from here on it holds raw
                // pointers into this fixture. Every pointer set here therefore needs its line in
                // Neutral and in the destructor.
                g_Game.watchedFiles = &m_WatchedFiles;
                g_Game.frontEnd = &m_FrontEnd;
                g_Game.networkSystem = &m_Network;
                g_Game.hud = &m_HUD;
                g_Game.infoCardWindow = &m_InfoCard;
                g_Game.userInterface = &m_UserInterface;
                g_Game.selection = &m_Selection;
                g_Game.cameraSystem = &m_Camera;
                g_Game.gameEventSystem = &m_Events;
                g_Game.SetStepObserver(&steps);
                // As the program's start-up leaves them before the game's.
                Kvar::Test::ReportCapture capture;
                // Settings have to be up before a test can switch one, and before g_Game.StartUp
                // reads them. The reports of this set-up are taken from a capture of its own, so
                // none of them reaches the capture a test opens later.
                g_Settings.SetUp();
                capture.TakeAll();
                // Off unless a test turns it on. The setting is read at the game's start-up, so
                // such a test has to set it before calling StartUp.
                g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, false);
            }

            // This body runs before the members are destroyed, so g_Game lets go of the observer
            // and the recorders while they still exist. It also undoes the global state that the
            // tests change directly.
            ~GameTest() override
            {
                g_Game.SetStepObserver(nullptr);
                g_Game.watchedFiles = m_Neutral.watchedFiles;
                g_Game.frontEnd = m_Neutral.frontEnd;
                g_Game.networkSystem = m_Neutral.networkSystem;
                g_Game.hud = m_Neutral.hud;
                g_Game.infoCardWindow = m_Neutral.infoCardWindow;
                g_Game.userInterface = m_Neutral.userInterface;
                g_Game.selection = m_Neutral.selection;
                g_Game.cameraSystem = m_Neutral.cameraSystem;
                g_Game.gameEventSystem = m_Neutral.gameEventSystem;
                // The update test raises this to 3 on the shared game object; without the reset
                // the next test would run with the wrong speed.
                g_Game.m_SimulationStepsPerFrame = 1;
                // Puts back what a test switched, such as AutoStartGame or the watched files,
                // before the settings are shut down.
                g_Settings.SetDefaults(0);
                g_Settings.ShutDown();
            }

            // The program's neutral answers, taken before the test puts its own.
            struct Neutral
            {
                // The initializers copy g_Game's pointers when the fixture is constructed. Besides
                // the destructor, the camera tests use this record to put the program's own camera
                // system back in place of the recorder.
                GameWatchedFiles* watchedFiles = g_Game.watchedFiles;
                GameFrontEnd* frontEnd = g_Game.frontEnd;
                GameNetwork* networkSystem = g_Game.networkSystem;
                GameHUD* hud = g_Game.hud;
                InfoCardWindow* infoCardWindow = g_Game.infoCardWindow;
                UserInterfaceHub* userInterface = g_Game.userInterface;
                SelectionReleases* selection = g_Game.selection;
                GameCameraSystem* cameraSystem = g_Game.cameraSystem;
                GameEventSystem* gameEventSystem = g_Game.gameEventSystem;
            };

            // Declared first and so destroyed last: the working directory and the environment
            // variable have been restored by the time the folder goes.
            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ScopedWorkingDirectory m_WorkingFolder;
            // Must stay above the recorders, which take a reference to it in their constructors
            // and keep it until they are destroyed.
            GameTestCalls calls;
            GameTestStepLog steps;
            GameTestWatchedFiles m_WatchedFiles;
            GameTestFrontEnd m_FrontEnd;
            GameTestNetwork m_Network;
            GameTestHUD m_HUD;
            GameTestInfoCard m_InfoCard;
            GameTestUserInterface m_UserInterface;
            GameTestSelection m_Selection;
            GameTestCamera m_Camera;
            GameTestEvents m_Events;
            Neutral m_Neutral;
        };
    }

    TEST_F(GameTest, StartUpAndShutDownRunTheirStepsInOrderAndGiveEverySeamBack)
    {
        GameTestPauseState testsPauseState;
        // With an object of the test's own installed first, giving the seam back means restoring
        // the previous holder; merely clearing it to null would fail the comparison.
        g_SoundSystem.SetPauseState(&testsPauseState);
        // Taken after the pause state was installed, so the snapshot contains it. A snapshot taken
        // earlier would not match the one after the shut-down.
        const GameTestSeams before;
        // A copy and not a reference, so it keeps the old identity while the start-up fills in the
        // game's.
        const ExeStats identityBefore = LocalPlayerSetupTransport::Get().GetLocalExeStats();
        Kvar::Test::ReportCapture capture;

        EXPECT_TRUE(g_Game.StartUp());
        // The whole list in one comparison: every step from 1 to START_UP_STEP_COUNT exactly once
        // and in rising order. Taking the log here leaves it empty for the shut-down's own
        // comparison.
        EXPECT_EQ(NumberedSteps(GameStepList::StartUp, Game::START_UP_STEP_COUNT), steps.Take());
        const GameTestSeams running;
        EXPECT_EQ(&g_Game.playerThemeSystem, running.themes);
        EXPECT_EQ(&g_Game.playerPictureSystem, running.pictures);
        EXPECT_EQ(&g_Game.exhaustTrailDef, running.exhaustTrailDef);
        EXPECT_EQ(&g_Game.explosionEffectSystem, running.explosions);
        EXPECT_EQ(&g_Game.entitySystem, running.entitySystem);
        // The game does not offer this object as a member the test could name, so only the change
        // of holder is checked. The return to the old holder follows from the snapshot comparison
        // after the shut-down.
        EXPECT_NE(before.orderQueries, running.orderQueries);
        // Over the game's players, and no local player while no game runs.
        ASSERT_NE(nullptr, g_HUDColor.GetGameState());
        ASSERT_NE(nullptr, g_MusicSystem.GetGameState());
        // -1 stands for no local player, the answer expected as long as the game is started up but
        // no match has been created.
        EXPECT_EQ(-1, g_HUDColor.GetGameState()->GetLocalPlayerIndex());
        EXPECT_EQ(-1, g_MusicSystem.GetGameState()->GetLocalPlayerIndex());
        EXPECT_NE(before.pauseState, running.pauseState);
        EXPECT_NE(before.windowImpl, running.windowImpl);
        EXPECT_NE(before.effectSimulations, running.effectSimulations);
        EXPECT_EQ(&g_Game.pipCloudBrushInfos, running.pipCloudBrushInfos);
        EXPECT_NE(nullptr, g_Game.GetStatsScreen());
        // The constants run on their defaults without a file; this machine's
        // identity is the game's, filled after the definitions and constants.
        EXPECT_TRUE(g_GameplayConstantsSystem.IsStartedUp());
        EXPECT_FALSE(g_Game.exeStats.versionLabel.IsEmpty());
        EXPECT_EQ(g_Game.exeStats, LocalPlayerSetupTransport::Get().GetLocalExeStats());
        EXPECT_EQ(nullptr, g_Game.GetScenarioDef());

        g_Game.ShutDown();
        EXPECT_EQ(NumberedSteps(GameStepList::ShutDown, Game::SHUT_DOWN_STEP_COUNT), steps.Take());
        // The temporary takes a fresh snapshot at this point, so every seam must hold the same
        // address as before the start-up, including the test's own pause state.
        EXPECT_EQ(before, GameTestSeams());
        EXPECT_EQ(nullptr, g_Game.GetStatsScreen());
        EXPECT_FALSE(g_Game.IsStartedUp());
        EXPECT_FALSE(g_GameplayConstantsSystem.IsStartedUp());
        EXPECT_EQ(identityBefore, LocalPlayerSetupTransport::Get().GetLocalExeStats());
        // The watched files are off: no thread started, none waited for.
        EXPECT_EQ((GameTestCalls{"RegisterDataFiles"}), calls);

        // Without data every loader misses its file, and says so once; the
        // settings file is saved once for each profile default given.
        std::set<std::u16string> seen;
        int settingsSaves = 0;
        for (const std::u16string& text : capture.TakeTexts())
        {
            // With the start position 0, rfind can only match at the very beginning, so this is a
            // starts-with test. A text that merely contains the words further on is treated as an
            // ordinary report.
            if (text.rfind(u"Settings Saved: ", 0) == 0)
            {
                ++settingsSaves;
                continue;
            }
            // insert answers false in second when the text is already in the set, so a loader that
            // reports the same miss twice fails here, and the text is printed.
            EXPECT_TRUE(seen.insert(text).second) << Kvar::Test::Narrow(text);
        }
        EXPECT_EQ(3, settingsSaves);
        // The shut-down has put the test's pause state back, and that is a local about to go out
        // of scope; the sound system must not keep its address.
        g_SoundSystem.SetPauseState(nullptr);
    }

    TEST_F(GameTest, ASecondStartUpIsReportedAndChangesNothing)
    {
        Kvar::Test::ReportCapture capture;
        g_Game.StartUp();
        // Drops the reports of the first start-up, so the Expect below compares only what the
        // second one says.
        capture.TakeAll();
        // The address serves as proof that nothing was made anew: a second start-up that rebuilt
        // the screen would most likely change it, besides logging steps.
        Window* const statsScreen = g_Game.GetStatsScreen();
        steps.Take();
        calls.clear();

        // The repeated call still answers true, because the game is running. The sign of the
        // mistake is the report about the existing statistics screen, with no step run and no
        // subsystem called.
        EXPECT_TRUE(g_Game.StartUp());
        capture.Expect({u"m_statsScreen == NULL"});
        EXPECT_TRUE(steps.Take().empty());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(statsScreen, g_Game.GetStatsScreen());

        g_Game.ShutDown();
        capture.TakeAll();
    }

    TEST_F(GameTest, TheHUDStartsWithTheGameAnswersEveryFaceAndGivesThemBack)
    {
        // Replaces the recorders by the program's own HUD and card window for this test. The
        // fixture's destructor puts the neutral ones back, so nothing has to be undone here.
        g_Game.hud = &g_HUD;
        g_Game.infoCardWindow = &g_DetailedInfoCardWindow;
        Kvar::Test::ReportCapture capture;
        // Before a start-up the HUD holds nothing to let go.
        Kvar::Test::TestEntity loose(0);
        // The release hook can be reached before the HUD is started, and it has to pass through
        // without starting it or needing any of its windows.
        g_Game.OnEntityReleased(loose);
        EXPECT_FALSE(g_HUD.IsStartedUp());

        ASSERT_TRUE(g_Game.StartUp());
        capture.TakeAll();
        ASSERT_TRUE(g_HUD.IsStartedUp());
        // Its windows in the HUD's child order, under the root after the front end.
        const std::vector<Window*> windows = {
            g_HUD.GetPlaybackWindow(), g_HUD.GetTopWindow(),      g_HUD.GetEmpireWindow(),
            g_HUD.GetBottomWindow(),   g_HUD.GetRenameWindow(),   g_HUD.GetScuttleWindow(),
            g_HUD.GetQuickMarketWindow(), g_HUD.GetPlayerScreen(), g_HUD.GetNPCScreen(),
            g_HUD.GetResearchScreen(), g_HUD.GetRelationshipsScreen(), g_HUD.GetTutorialWindow(),
            g_HUD.GetChatWindow(),     g_HUD.GetGameEventWindow(), g_HUD.GetEscapeMenu(), g_HUD.GetGameOverWindow()};
        // The count is checked apart from the order. The loop below then stops at the shorter of
        // the two lists, so a missing window gives a failure and not a read past the end.
        EXPECT_EQ(int(windows.size()), g_HUD.children.Size());
        for (int i = 0; i < int(windows.size()) && i < g_HUD.children.Size(); ++i)
        {
            EXPECT_EQ(windows[size_t(i)], g_HUD.children[i]) << i;
        }
        EXPECT_EQ(&g_MainWindow.GetProxyChild(), g_HUD.parent);
        // FindFile answers -1 for a definition that is not registered, so anything else means that
        // the window's layout is known to the registry.
        EXPECT_NE(-1, g_Game.windowDefs.FindFile(u"ChatWindow"));
        EXPECT_NE(-1, g_Game.windowDefs.FindFile(u"NPCScreen"));
        // The index also tells the place in the registry. Two comparisons fix the chain
        // EmpireWindow, ChatWindow, ChangeNameWindow without tying the test to exact numbers.
        EXPECT_LT(g_Game.windowDefs.FindFile(u"EmpireWindow"), g_Game.windowDefs.FindFile(u"ChatWindow"));
        EXPECT_LT(g_Game.windowDefs.FindFile(u"ChatWindow"), g_Game.windowDefs.FindFile(u"ChangeNameWindow"));

        // Every face the program reaches the HUD through is the HUD's.
        EXPECT_EQ(static_cast<UserActionHUD*>(&g_HUD), &g_UserActionSystem.GetHUD());
        // The cast picks out the base of g_HUD that this seam deals in. Each base may lie at its
        // own address inside the object, so both sides have to be pointers of the same base type.
        EXPECT_EQ(static_cast<GalaxyHudNotices*>(&g_HUD), &g_Game.galaxy.GetHudNotices());
        EXPECT_EQ(static_cast<GalaxyChatMessages*>(&g_HUD), &g_Game.galaxy.GetChatMessages());
        EXPECT_EQ(static_cast<HudChatLines*>(&g_HUD), &g_Game.network.GetHudChat());
        EXPECT_EQ(&g_HUD.GetTutorialView(), &g_Game.galaxy.GetTutorial().GetView());
        EXPECT_TRUE(MainViewInterface::Get().IsHUDShown());
        // A galaxy's line reaches the chat; a selection change closes the rename window.
        g_Game.galaxy.GetChatMessages().AddChatSystemMessage(u"Game saved");
        // An assertion and not an expectation, because the count is what shows that the line
        // travelled from the galaxy's chat seam into the chat window's list.
        ASSERT_EQ(1, g_HUD.GetChatWindow()->GetList().GetItemCount());
        Kvar::Test::TestEntity named(0);
        g_HUD.GetRenameWindow()->Open(&named);
        // Two reports in this order: the chat line echoed with its prefix, then the complaint of
        // the rename window, since the plain test entity has no name to edit.
        capture.Expect({u"Chat> Game saved\n", u"_entity->GetINamePtr() != NULL"});
        // Selecting nothing counts as a change of selection too, and that is enough to reach the
        // rename window.
        g_Selection.SelectOnly(nullptr);
        EXPECT_FALSE(g_HUD.IsRenameWindowOpen());
        // The card window hangs after the HUD, shows the screens' cards and
        // hides at once when its entity goes.
        EXPECT_EQ(&g_MainWindow.GetProxyChild(), g_DetailedInfoCardWindow.parent);
        EXPECT_NE(-1, g_Game.windowDefs.FindFile(u"InfoCard"));
        // The icons draw with the game's layout while it runs.
        EXPECT_NE(-1, g_Game.windowDefs.FindFile(u"HUDIcon"));
        EXPECT_EQ(&g_Game.hudIconDef, &HUDIcon::GetDef());
        EXPECT_EQ(g_DetailedInfoCardWindow.GetDisplay(), DetailedInfoCardDisplay::Get());
        // Gives the card window an entity to hold on to, so that the release on the next line has
        // something to end.
        g_DetailedInfoCardWindow.ShowHoverCard(named, 1);
        g_Game.OnEntityReleased(named);
        EXPECT_FALSE(g_DetailedInfoCardWindow.isVisible);
        EXPECT_FALSE(g_DetailedInfoCardWindow.IsShowing(named));

        g_Game.ShutDown();
        // From here on the same seams are checked the other way round: no children, no parent, no
        // registered definitions, and every face answered by something other than the HUD.
        EXPECT_FALSE(g_HUD.IsStartedUp());
        EXPECT_EQ(0, g_HUD.children.Size());
        EXPECT_EQ(nullptr, g_HUD.parent);
        EXPECT_EQ(-1, g_Game.windowDefs.FindFile(u"ChatWindow"));
        EXPECT_EQ(-1, g_Game.windowDefs.FindFile(u"InfoCard"));
        EXPECT_EQ(-1, g_Game.windowDefs.FindFile(u"HUDIcon"));
        // The icon definition goes back to another holder, as an icon drawn while no game runs
        // still asks GetDef for a layout.
        EXPECT_NE(&g_Game.hudIconDef, &HUDIcon::GetDef());
        EXPECT_EQ(nullptr, g_DetailedInfoCardWindow.parent);
        EXPECT_EQ(nullptr, DetailedInfoCardDisplay::Get());
        EXPECT_NE(static_cast<UserActionHUD*>(&g_HUD), &g_UserActionSystem.GetHUD());
        EXPECT_NE(static_cast<GalaxyHudNotices*>(&g_HUD), &g_Game.galaxy.GetHudNotices());
        EXPECT_NE(static_cast<GalaxyChatMessages*>(&g_HUD), &g_Game.galaxy.GetChatMessages());
        EXPECT_NE(static_cast<HudChatLines*>(&g_HUD), &g_Game.network.GetHudChat());
        EXPECT_NE(&g_HUD.GetTutorialView(), &g_Game.galaxy.GetTutorial().GetView());
        EXPECT_FALSE(MainViewInterface::Get().IsHUDShown());
        capture.TakeAll();
    }

    TEST_F(GameTest, WatchedFilesPollOnlyWhenTheSettingIsOn)
    {
        Kvar::Test::ReportCapture capture;
        // Has to come before StartUp, which decides from it whether polling begins.
        g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, true);
        g_Game.StartUp();
        g_Game.Update(0.0f);
        g_Game.ShutDown();
        capture.TakeAll();
        // One log across three calls: the start-up gives StartPolling and then RegisterDataFiles,
        // the update gives CheckChangedFiles, and the shut-down gives StopPolling. With the
        // setting off, the start-up leaves only RegisterDataFiles.
        EXPECT_EQ((GameTestCalls{"StartPolling", "RegisterDataFiles", "CheckChangedFiles", "StopPolling"}), calls);
    }

    // The load screen taken away registers the files again, so that what
    // was loaded meanwhile is watched; only while the files poll.
    TEST_F(GameTest, TheLoadScreensStopRegistersTheFilesAgainWhileTheyPoll)
    {
        Kvar::Test::ReportCapture capture;
        g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, true);
        g_Game.StartUp();
        // The start-up registers the files itself; clearing the log leaves only what the load
        // screen causes.
        calls.clear();
        g_GameLoadingSystem.Start(EntityDefName());
        g_GameLoadingSystem.Stop();
        EXPECT_EQ(GameTestCalls{"RegisterDataFiles"}, calls);
        g_Game.ShutDown();
        // Removes the shut-down's StopPolling. An empty log afterwards means that the loading
        // system no longer reaches the game's watched files, although it still starts and stops.
        calls.clear();
        g_GameLoadingSystem.Start(EntityDefName());
        g_GameLoadingSystem.Stop();
        EXPECT_TRUE(calls.empty()) << "after the shut-down";
        capture.TakeAll();
    }

    // The game's own watched files latch the setting at the start-up: a
    // setting switched during the game changes nothing until the next, and
    // every texture reference the registration took is given back.
    TEST_F(GameTest, TheGamesWatchedFilesLatchTheSettingAtStartUp)
    {
        Kvar::Test::ReportCapture capture;
        WatchedDataFiles& files = g_Game.GetWatchedDataFiles();
        // The game's real watched files take the recorder's place, so this test checks the table
        // itself; the shared call log stays out of it.
        g_Game.watchedFiles = &files;
        ParticleGameServices* servicesBefore = ParticleGameServices::Get();
        // The baseline for the reference check: registering takes textures, and after each
        // shut-down the count has to be back at exactly this number.
        const int texturesBefore = g_TextureSystem.GetFileTextureCount();

        g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, true);
        g_Game.StartUp();
        EXPECT_TRUE(g_Game.IsWatchingFiles());
        EXPECT_TRUE(files.GetTable().IsEnabled());
        EXPECT_TRUE(files.IsRegistered());
        // The exact number depends on what the start-up registers, so it is remembered and not
        // spelled out. One particle file added through the services must then make it one larger.
        const int watched = files.GetTable().GetWatchedFileCount();
        EXPECT_LT(0, watched) << "the camera constants at least";
        ASSERT_NE(nullptr, ParticleGameServices::Get());
        EXPECT_NE(servicesBefore, ParticleGameServices::Get());
        // Goes through the seam and not through the files directly, which shows that the services
        // installed by the start-up lead to this same table.
        ParticleGameServices::Get()->AddWatchedParticleFile(m_Folder.Path("Particle/Loaded.particle").c_str());
        EXPECT_EQ(watched + 1, files.GetTable().GetWatchedFileCount()) << "through the particle services";

        g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, false);
        g_Game.Update(0.0f);
        EXPECT_TRUE(files.GetTable().IsEnabled()) << "latched";
        // The dump succeeds although the setting is already off, because it follows the latched
        // state and not the setting. The second run below shows the opposite case.
        EXPECT_TRUE(files.Dump(m_Folder.Path("Dump-WatchedFiles.txt").c_str()));
        g_Game.ShutDown();
        EXPECT_FALSE(files.GetTable().IsEnabled());
        EXPECT_EQ(0, files.GetTable().GetWatchedFileCount());
        EXPECT_FALSE(files.IsRegistered());
        EXPECT_EQ(servicesBefore, ParticleGameServices::Get());
        // Equal to the count before the start-up, so each reference the registration took was
        // released once; a lost one would leave the count higher.
        EXPECT_EQ(texturesBefore, g_TextureSystem.GetFileTextureCount());

        // Off at the start-up: nothing is watched, switching it on changes nothing.
        g_Game.StartUp();
        EXPECT_FALSE(g_Game.IsWatchingFiles());
        EXPECT_FALSE(files.GetTable().IsEnabled());
        // The reverse of the first run: the setting is on now, but the start-up has latched off.
        // Registering, adding a particle file and updating must all leave the table empty.
        g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, true);
        g_Game.watchedFiles->RegisterDataFiles();
        ParticleGameServices::Get()->AddWatchedParticleFile(m_Folder.Path("Particle/Loaded.particle").c_str());
        g_Game.Update(0.0f);
        EXPECT_EQ(0, files.GetTable().GetWatchedFileCount());
        EXPECT_FALSE(files.Dump(m_Folder.Path("Off.txt").c_str()));
        // A refused dump must not create the file either, so the check on the disk goes with the
        // one on the return value.
        EXPECT_FALSE(m_Folder.Exists("Off.txt"));
        g_Game.ShutDown();
        EXPECT_FALSE(files.GetTable().IsEnabled());
        EXPECT_EQ(texturesBefore, g_TextureSystem.GetFileTextureCount());
        capture.TakeAll();
    }

    // A rendering dump asked for is filled by the next rendered frame and
    // closed at its end; one still open at the shut-down is closed there.
    TEST_F(GameTest, TheRenderingDumpsCloseAtTheEndOfTheNextFrame)
    {
        Kvar::Test::ReportCapture capture;
        // Counted against a baseline because other files may already be open; the test only cares
        // about the one the dump adds.
        const size_t openBefore = g_FileSystem.GetOpenFiles().size();
        g_Game.StartUp();
        g_Game.debugDumps.RequestRenderingDump(DebugDumps::Rendering::IconOverlay);
        // The file is opened by the request itself, before any frame is drawn, so the count is one
        // higher here already.
        EXPECT_EQ(openBefore + 1, g_FileSystem.GetOpenFiles().size());
        g_Game.Render(0.0f);
        EXPECT_EQ(openBefore, g_FileSystem.GetOpenFiles().size());
        // The dump forgets its file as well as closing it. A pointer left behind would let a later
        // frame write to a closed file.
        EXPECT_EQ(nullptr, g_Game.debugDumps.GetRenderingDump(DebugDumps::Rendering::IconOverlay).GetFile());

        // Asked for with no frame following, so the shut-down is the only one left to close it.
        g_Game.debugDumps.RequestRenderingDump(DebugDumps::Rendering::Window);
        g_Game.ShutDown();
        EXPECT_EQ(openBefore, g_FileSystem.GetOpenFiles().size());
        capture.TakeAll();
    }

    // The user's ignored chat names survive a restart of the program.
    TEST_F(GameTest, StartUpReadsTheIgnoredNamesBackAndShutDownForgetsThem)
    {
        Kvar::Test::ReportCapture capture;
        {
            // A separate object in a scope of its own plays the earlier run. It is gone before the
            // game starts, so the name can reach g_Game only through the user data folder.
            IgnoreSystem lastRun;
            lastRun.AddIgnoredName(u"Vossa");
        }
        capture.ExpectNone();
        EXPECT_TRUE(g_Game.StartUp());
        // Added as "Vossa" and asked for as "vossa": the lookup does not depend on upper or lower
        // case, also after the name was read back.
        EXPECT_TRUE(g_Game.ignoreSystem.IsIgnored(u"vossa"));
        EXPECT_EQ(1, g_Game.ignoreSystem.GetIgnoredNameCount());
        g_Game.ShutDown();
        EXPECT_EQ(0, g_Game.ignoreSystem.GetIgnoredNameCount());
        capture.TakeAll();
    }

    // "AutoStartGame" skips the front end: the start-up ends in a game on
    // the small built-in scenario (a small one of the tests' own here).
    TEST_F(GameTest, AutoStartGameEndsTheStartUpInAGameOnTheSmallRandomScenario)
    {
        Kvar::Test::ReportCapture capture;
        // The scenario and the definitions its generator reads; an entity
        // list of no files, so the galaxy is built without bodies or
        // players' entities.
        const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
        // The text starts with the UTF-8 byte order mark. A hex escape in C++ takes in every hex
        // digit that follows, and it ends here only because T is none; a text starting with a
        // letter from A to F would be swallowed into the last byte.
        m_Folder.WriteBytes("data/entity.manifest", "\xEF\xBB\xBFTXT\r\nentityNameCount 0\r\n");
        m_Folder.WriteBytes("data/galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Random-Small\"\r\n");
        m_Folder.WriteBytes("data/Galaxy/Random-Small.galaxy",
                            Kvar::Test::ReadFileBytes(tests / "Game/Core/Fixtures/Random-Small.galaxy"));
        m_Folder.WriteBytes("data/GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                            Kvar::Test::ReadFileBytes(tests / "Game/Galaxy/Fixtures/galaxyScenarioDef.galaxyScenarioDef"));
        // Must come before StartUp, whose loaders look for the manifests and the scenario along
        // these paths.
        g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path("data").c_str());
        g_Settings.SetBool(Settings::Index::AutoStartGame, true);

        EXPECT_TRUE(g_Game.StartUp());
        // StartUp does not return until the match runs: the scenario is loaded, the galaxy built
        // and the simulation released within that one call.
        EXPECT_TRUE(g_Game.isSimulationStarted);
        EXPECT_TRUE(GameScreenServices(g_Game).IsRemoteStatusKnown()) << "every machine has loaded";
        EXPECT_TRUE(g_Game.galaxy.IsStartedUp()) << "built from the scenario file";
        EXPECT_EQ(std::u16string(Game::AUTO_START_SCENARIO),
                  std::u16string(g_Game.galaxy.GetGalaxySetup().scenarioFileName.Get()));
        // The counterpart of the -1 seen after a start-up without a match: here the built-in
        // scenario has given the local player a place.
        EXPECT_NE(-1, g_Game.GetLocalPlayerIndex()) << "the local player plays";
        EXPECT_TRUE(g_MusicSystem.IsMusicAllowed());
        g_Game.ShutDown();
        // The shut-down also ends a match that is still running, so a test may call it without
        // quitting the game first.
        EXPECT_FALSE(g_Game.m_IsGameCreated);
        capture.TakeAll();
    }

    // The start-up makes the real statistics screen and registers both its
    // definitions; quitting a game shows it over the paused game, and its
    // close button hides it, goes to the main menu and releases the game.
    TEST_F(GameTest, QuittingShowsTheStatisticsScreenAndClosingItReturnsToTheMainMenu)
    {
        Kvar::Test::ReportCapture capture;
        const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
        m_Folder.WriteBytes("data/galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Random-Small\"\r\n");
        m_Folder.WriteBytes("data/Galaxy/Random-Small.galaxy",
                            Kvar::Test::ReadFileBytes(tests / "Game/Core/Fixtures/Random-Small.galaxy"));
        m_Folder.WriteBytes("data/GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                            Kvar::Test::ReadFileBytes(tests / "Game/Galaxy/Fixtures/galaxyScenarioDef.galaxyScenarioDef"));
        g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path("data").c_str());
        g_Settings.SetBool(Settings::Index::AutoStartGame, true);
        // An assertion, because everything below works on the created match and on the screen, and
        // would go through null pointers without them.
        ASSERT_TRUE(g_Game.StartUp());
        ASSERT_TRUE(g_Game.m_IsGameCreated);
        StatsScreen* screen = g_Game.GetStatsScreen();
        ASSERT_NE(nullptr, screen);
        EXPECT_EQ(StatsScreen::PAGE_COUNT, screen->tabWindow.GetTabCount());
        // FindFile gives -1 for an unknown name and an index from 0 otherwise, so 0 or more means
        // registered.
        EXPECT_LE(0, g_Game.windowDefs.FindFile(StatsScreen::DEF_NAME));
        EXPECT_LE(0, g_Game.windowDefs.FindFile(StatsScreen::PLAYER_BUTTON_DEF_NAME));
        EXPECT_FALSE(screen->isVisible);

        // Quitting only brings up the statistics. The match stays created until the screen is
        // closed, since the pages still read its figures.
        g_Game.gameSetup.QuitGame();
        EXPECT_TRUE(screen->isVisible);
        EXPECT_TRUE(g_Game.m_IsGameCreated) << "the statistics read the finished game";
        EXPECT_NE(nullptr, g_Game.GetStatsScreenAnswers().GetGameStats());

        // The press is delivered straight to the tab window's handler, so no mouse input or layout
        // is needed.
        screen->tabWindow.OnButtonPressed(&screen->tabWindow.closeButton, 1);
        EXPECT_FALSE(screen->isVisible);
        EXPECT_EQ(std::vector<int>{GameStatsScreenAnswers::MAIN_MENU_SCREEN}, m_FrontEnd.screens);
        EXPECT_FALSE(g_Game.m_IsGameCreated);
        // The answers must drop the statistics together with the match; the objects they pointed
        // to belong to a game that has been released.
        EXPECT_EQ(nullptr, g_Game.GetStatsScreenAnswers().GetGameStats());
        EXPECT_FALSE(GameScreenServices(g_Game).IsRemoteStatusKnown());

        g_Game.ShutDown();
        capture.TakeAll();
    }

    // The escape menu's load page over the game's screen services lists the
    // game's saves, and loading one ends the running game, enters the front
    // end without a screen and starts the saved game.
    TEST_F(GameTest, TheEscapeMenusLoadPageEndsTheGameAndStartsTheChosenSave)
    {
        Kvar::Test::ReportCapture capture;
        const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
        m_Folder.WriteBytes("data/galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Random-Small\"\r\n");
        m_Folder.WriteBytes("data/Galaxy/Random-Small.galaxy",
                            Kvar::Test::ReadFileBytes(tests / "Game/Core/Fixtures/Random-Small.galaxy"));
        m_Folder.WriteBytes("data/GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                            Kvar::Test::ReadFileBytes(tests / "Game/Galaxy/Fixtures/galaxyScenarioDef.galaxyScenarioDef"));
        g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path("data").c_str());
        g_Settings.SetBool(Settings::Index::AutoStartGame, true);
        ASSERT_TRUE(g_Game.StartUp());
        // The save is made from the running match, before the menu exists, so that the page finds
        // it when it fills its list.
        EXPECT_TRUE(g_Game.gameSaveSystem.Save(u"Mid", GameSaveType::SavedSinglePlayer, g_Game.galaxy, false));
        GameScreenServices services(g_Game);
        EscapeMenuScreen menu;
        // Only the second service is given; the load page gets everything this test needs from it.
        menu.SetServices(nullptr, &services);
        EscapeMenuLoadGameContentWindow& page = menu.loadPage;
        // Activating the tab is what fills the list. The folder is fresh, so the one save made
        // above is the only entry.
        page.OnTabActivated();
        EXPECT_EQ(1, page.fileNameList.list.GetItemCount());
        // The button is enabled right after the activation, without the test choosing a row first,
        // and the press below loads the only save there is.
        EXPECT_TRUE(page.IsWindowEnabled(&page.loadButton));

        page.OnButtonPressed(&page.loadButton, 1);
        EXPECT_EQ(1, m_FrontEnd.entriesWithoutScreen);
        // The flag was true before the press as well, so it is the saved name and type below that
        // show that another game was started.
        EXPECT_TRUE(g_Game.isSimulationStarted);
        // The game setup started the saved game (the galaxy then takes the setup the file holds).
        EXPECT_EQ(GameSaveType::SavedSinglePlayer, g_Game.gameSetup.GetGalaxySetup().savedGameType);
        EXPECT_EQ(std::u16string(u"Mid"), g_Game.gameSetup.GetGalaxySetup().savedGameFileName.Get());
        g_Game.ShutDown();
        capture.TakeAll();
    }

    TEST_F(GameTest, ShutDownWithoutStartUpUndoesNothing)
    {
        const GameTestSeams before;
        Kvar::Test::ReportCapture capture;
        g_Game.ShutDown();
        // All steps still run and report themselves when nothing was started; each one has to
        // notice that it has nothing to undo. The snapshots and the empty call log show that none
        // of them acted.
        EXPECT_EQ(NumberedSteps(GameStepList::ShutDown, Game::SHUT_DOWN_STEP_COUNT), steps.Take());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(before, GameTestSeams());
    }

    // A front-end screen runs its preview tick and no simulation step; a
    // networked game one step a frame whatever the single-player speed says.
    TEST_F(GameTest, UpdateRunsThePreviewTickOrTheSimulationSteps)
    {
        // Three inputs and two expected results for each row. All but the last row use a speed of
        // 3, so the networked row's single step can only come from the connection, and the front
        // end's 0 only from the shown screen.
        const struct
        {
            const char* name;
            bool isScreenShown;
            bool isNetworked;
            int stepsPerFrame;
            int expectedSteps;
            bool expectsPreviewTick;
        } cases[] = {
            {"front end", true, false, 3, 0, true},
            {"networked", false, true, 3, 1, false},
            {"single player", false, false, 3, 3, false},
            {"single player, one step", false, false, 1, 1, false},
        };
        for (const auto& c : cases)
        {
            m_FrontEnd.isScreenShown = c.isScreenShown;
            m_Network.isConnected = c.isNetworked;
            g_Game.m_SimulationStepsPerFrame = c.stepsPerFrame;
            calls.clear();
            g_Game.Update(0.0f);
            // The list of update steps is the same for every row. What differs is what the
            // simulation step does inside, which the two checks below look at.
            EXPECT_EQ(NumberedSteps(GameStepList::Update, Game::UPDATE_STEP_COUNT), steps.Take()) << c.name;
            EXPECT_EQ(c.expectedSteps, g_Game.GetLastSimulationStepCount()) << c.name;
            // The test for an empty log comes first, because front() on an empty vector is
            // undefined; rows without a preview tick may well leave the log empty.
            EXPECT_EQ(c.expectsPreviewTick, !calls.empty() && calls.front() == "PreviewTick") << c.name;
        }
    }

    TEST_F(GameTest, AReleasedEntityIsLetGoByEachHolderInOrderAndTheCardCloses)
    {
        Kvar::Test::TestEntity entity(0);
        Kvar::Test::TestEntity other(0);
        // The card shows the very entity about to be released, so the question is answered with
        // yes and the closing has to follow it directly, before the user interface is told.
        m_InfoCard.shown = &entity;

        // The galaxy's release hook is the game object's.
        g_Game.galaxy.GetGame().OnEntityReleased(entity);
        EXPECT_EQ((GameTestCalls{"HUD", "InfoCard?", "InfoCardClosed", "UserInterface", "Selection", "CameraFocus",
                                 "GameEvents"}),
                  calls);
        EXPECT_EQ(nullptr, m_InfoCard.shown);

        // A card showing another entity stays open.
        m_InfoCard.shown = &other;
        calls.clear();
        g_Game.OnEntityReleased(entity);
        // The same order without the closing: the question is asked each time, and the answer
        // alone decides whether the card goes.
        EXPECT_EQ((GameTestCalls{"HUD", "InfoCard?", "UserInterface", "Selection", "CameraFocus", "GameEvents"}),
                  calls);
        EXPECT_EQ(&other, m_InfoCard.shown);
    }

    TEST_F(GameTest, ADeviceResetFitsTheViewportAndTheMainWindowToTheBackBuffer)
    {
        // g_MainWindow is shared by all tests, so its area is remembered here and put back after
        // the device scope has ended.
        const Rectangle areaBefore = g_MainWindow.area;
        {
            // Setting up the scope resets its device with g_Game as a listener, so both effects
            // are there as soon as it is built. The game was not started up, so the viewport and
            // the window must not depend on that.
            Kvar::Test::RecordingDeviceScope scope({&g_Game});
            const DeviceSettings& settings = scope.Layer().GetCurrentSettings();
            const int width = settings.backBufferWidth;
            const int height = settings.backBufferHeight;
            EXPECT_EQ((GameTestCalls{"Viewport " + std::to_string(width) + " " + std::to_string(height)}), calls);
            EXPECT_EQ(Rectangle(0, 0, width, height), g_MainWindow.area);
        }
        g_MainWindow.SetArea(areaBefore);
    }

    // The window kit's layout is the registry's while the game runs: a
    // definition read again lays its window out again, then its place in its parent.
    TEST_F(GameTest, AWindowDefinitionReloadLaysItsWindowOutAgain)
    {
        Kvar::Test::WindowDataFolder data;
        // Written before StartUp, so the file is there when the panel's definition is registered
        // under the name "Panel".
        data.AddWindowFile("Panel.window", Kvar::Test::TEXT_FILE_HEADER + "area [ 10 , 20 , 300 , 40 ]\r\n");
        Kvar::Test::ReportCapture capture;
        g_Game.StartUp();
        capture.TakeAll();
        Window parent(u"Parent");
        GameTestPanel panel(calls);
        GameTestPanelDef def;
        parent.AddChild(&panel);
        // Drops what the start-up and the joining to the parent logged, so the next comparison
        // covers the registration alone.
        calls.clear();

        // Registering reads the file at once and lays the window out; no separate first load is
        // needed.
        g_Game.windowDefs.Register(&def, &panel, u"Panel");
        EXPECT_EQ(Rectangle(10, 20, 310, 60), def.area);
        EXPECT_EQ((GameTestCalls{"AreaChanged", "ParentAreaChanged"}), calls);

        calls.clear();
        // The file is unchanged, and the window is laid out again all the same: a reload notifies
        // even if the area comes out equal.
        g_Game.windowDefs.ReloadFile(g_Game.windowDefs.FindFile(u"Panel"));
        EXPECT_EQ((GameTestCalls{"AreaChanged", "ParentAreaChanged"}), calls);

        // The registry and the parent hold pointers to these locals, so both let go of them before
        // the shut-down and before the end of the scope.
        g_Game.windowDefs.Unregister(&def);
        parent.RemoveChild(&panel);
        g_Game.ShutDown();
        capture.TakeAll();
    }

    // The game's start-up joins the effects to the particle system, so a
    // particle file read again first ends every running effect: none is left
    // pointing into a definition that is about to be replaced.
    TEST_F(GameTest, AParticleFileReloadReleasesEveryRunningEffect)
    {
        Kvar::Test::ReportCapture capture;
        g_Game.StartUp();
        capture.TakeAll();
        {
            Kvar::Test::TestCamera camera;
            Kvar::Test::TestWorld world;
            // The entity the effects are attached to. It lives in the inner scope together with
            // its world, so both are gone before the game shuts down.
            Kvar::Test::TestEntity& ship = world.Create(0u);
            AttachedEffectSpawnInfo info;
            info.Init(GalaxyPositionOffset(), 1, nullptr, &ship, GalaxyOrientation(), u"");
            info.alwaysCreate = true;
            // Creation has to be proven first: with no effect running, the zero counts below would
            // hold without any release.
            ASSERT_NE(nullptr, g_AttachedBuffEffectSystem.CreateEffect(0.0f, info));
            ASSERT_NE(nullptr, g_AttachedExplosionEffectSystem.CreateEffect(0.0f, info));

            // The named file does not exist in the empty folder. The effects must be ended all the
            // same, because the release comes before the reading and does not wait for its
            // outcome.
            g_ParticleSimulationSystem.ReloadParticleFile(g_ParticleSimulationDefinitionSystem,
                                                          u"Particle/Missing.particle");
            EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
            EXPECT_EQ(0, g_AttachedExplosionEffectSystem.GetNumEffects());
            // Only the effects end; the particle system itself stays started and can take new
            // ones.
            EXPECT_TRUE(g_ParticleSimulationSystem.IsStarted());
        }
        g_Game.ShutDown();
        capture.TakeAll();
    }
}

namespace Kvar
{
    // The program's camera system: started at step 10 as camera 0 of the
    // entities, the batchers, the user interface, the icons and the sounds,
    // and every one of those given back by the shut-down.
    TEST_F(GameTest, TheCameraSystemIsStartedAsCameraZeroAndGivesEverySeamBack)
    {
        // The fixture has put its recorder here. This brings the program's camera system back,
        // which the following assertion confirms before anything relies on it.
        g_Game.cameraSystem = m_Neutral.cameraSystem;
        ASSERT_EQ(static_cast<GameCameraSystem*>(&g_CameraSystem), g_Game.cameraSystem);
        // The holders of the four seams before the start-up, remembered one by one because
        // GameTestSeams does not include them.
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get();
        MainViewIconQueue* queue = MainViewIconQueue::Get();
        const SoundListener* listener = g_SoundSystem.GetListener();
        Kvar::Test::ReportCapture capture;

        EXPECT_TRUE(g_Game.StartUp());
        // One object answers for the view, the control and the listener, so the three checks
        // compare the same address. Only the icon queue is a part held inside it.
        CameraSystem::CameraInfo& info = g_CameraSystem.GetCameraInfo(0);
        EXPECT_EQ(&info, GalaxyViewCamera::Get(CameraID::Main));
        EXPECT_EQ(&info, GalaxyViewCameraControl::Get());
        EXPECT_EQ(info.icons.GetQueue(), MainViewIconQueue::Get());
        EXPECT_EQ(&info, g_SoundSystem.GetListener());
        EXPECT_TRUE(g_CameraSystem.IsCameraActive(0));
        // The controller's settings were written with their defaults.
        EXPECT_TRUE(m_Folder.Exists("user/Pellimor Games/Quorvath/Setting/plenthar.camera.setting"));

        // Without a galaxy the pass changes nothing, not even the frame.
        const int frame = info.GetFrame();
        // Passing null is the state between matches. The pass has to leave early, before the frame
        // counter is advanced.
        g_CameraSystem.Update(nullptr);
        EXPECT_EQ(frame, info.GetFrame());
        // A frame ends with the lists empty.
        g_Game.Render(0.016f);
        // The lists hold what was found visible for one frame. If they kept their entries, the
        // next frame could reach entities released in the meantime.
        EXPECT_TRUE(info.visibility.GetMeshList().empty());
        EXPECT_TRUE(info.visibility.GetIconList().empty());

        g_Game.ShutDown();
        EXPECT_EQ(camera, GalaxyViewCamera::Get(CameraID::Main));
        EXPECT_EQ(control, GalaxyViewCameraControl::Get());
        EXPECT_EQ(queue, MainViewIconQueue::Get());
        EXPECT_EQ(listener, g_SoundSystem.GetListener());
        // The controller must not keep the galaxy of a game that has been shut down.
        EXPECT_EQ(nullptr, g_CameraSystem.GetCameraController(0).GetGalaxy());
        capture.TakeAll();
    }
}

namespace Kvar
{
    TEST_F(GameTest, TheSkyTheCoronasAndTheGlowStartWithTheGameOnItsDeviceAndLeaveWithIt)
    {
        // The renderer checked below belongs to the program's camera system, so the recorder has
        // to make way before the start-up.
        g_Game.cameraSystem = m_Neutral.cameraSystem;
        Kvar::Test::ReportCapture capture;
        Kvar::Test::RecordingDeviceSetup setup;
        // Entered before the device scope is made, since the scope takes the setup when it is
        // constructed. The glow's effect needs this technique name to be found.
        setup.effects[u"PostProcessFinal.fx"] = Kvar::Test::RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {});
        {
            // The device is there before the game starts, so the glow joins one that is already
            // running and must make its targets while joining.
            Kvar::Test::RecordingDeviceScope device({&g_PipelineEffectSystem}, setup);
            ASSERT_TRUE(g_Game.StartUp());
            // Joined in step 4: the device's reset made the six targets.
            EXPECT_EQ(6, device.Device().Count("CreateRenderTarget"));
            EXPECT_FALSE(g_Game.postProcess.IsEnabled()) << "the setting is off by default";
            // The answer follows the setting at once, without another start-up; the watched files,
            // by contrast, keep what they read at the start.
            g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, true);
            EXPECT_TRUE(g_Game.postProcess.IsEnabled());
            // The sky is the screenshot series' and the shields' cube map's.
            SkyboxSeries* series = device.Layer().SetScreenShotSkyboxes(nullptr);
            EXPECT_EQ(static_cast<SkyboxSeries*>(&g_SkyboxRenderer), series);
            // The setter hands back the previous holder, so passing null is the way to read it.
            // That also removes it, so it has to be put back before the game goes on.
            device.Layer().SetScreenShotSkyboxes(series);
            const ShieldEffect::EnvironmentCubeHook hook = ShieldEffect::SetEnvironmentCubeHook(nullptr);
            EXPECT_NE(nullptr, hook);
            ShieldEffect::SetEnvironmentCubeHook(hook);
            // Camera 0's mesh renderer draws with the game's coronas and colour multipliers.
            const EntityMeshRenderer& renderer = g_CameraSystem.GetEntityMeshRenderer(0);
            EXPECT_EQ(&g_Game.coronaSystem, renderer.GetSources().coronas);
            EXPECT_EQ(&g_Game.postProcess, renderer.GetSources().postProcess);


            // The shut-down happens inside the device scope, so the releases are counted by the
            // same device that counted the creations.
            g_Game.ShutDown();
            g_Settings.SetBool(Settings::Index::IsPostProcessSceneEnabled, false);
            // Six made and six released: every target of the glow went back to the device.
            EXPECT_EQ(6, device.Device().Count("RenderTarget.Release"));
            // The shut-down has taken the sky out of the screenshot series, so this reading swap
            // finds null and there is nothing to put back.
            EXPECT_EQ(nullptr, device.Layer().SetScreenShotSkyboxes(nullptr));
            EXPECT_EQ(nullptr, renderer.GetSources().coronas);
            EXPECT_EQ(nullptr, g_SkyboxRenderer.GetStarsMesh());
        }
        capture.TakeAll();
    }
}
