// One whole frame of the program in a late game of the content set: the
// frame's update (input, the simulation's tick, the interface), the device
// layer's frame (the galaxy view's scene and overlay passes, the HUD and its
// windows, the debug overlays) and the sound system's step, as
// GameProgram::RunFrame runs them, on the device that draws nowhere
// (NullGraphicsDevice), so every renderer takes its drawing path and the
// time is the program's own, not a device's.
//
// The scene: the medium random map of samples/Game, the local player and
// five computer players (Medium), played to tick TARGET_TICK at the fastest
// single-player speed without drawing; then the camera is put over the
// planet whose gravity well holds the most ships, the empire window is
// expanded whole, and the speed goes back to one tick a frame. Each measured
// frame then runs exactly one tick, as a player's does.
//
// At the end the galaxy's full checksum and the deterministic stream's
// state are printed (the frames are a fixed number, so they are the same
// every run).
// Counters: allocs_per_frame (heap allocations per frame after the first,
// to be 0), tick (the tick the scene reached), ships_in_well (the busiest
// well's ships), drawn (1: the frames drew on the device). After the timed
// frames the same number again through a step clock, which prints each
// step's milliseconds and allocations per frame (frame, update, render and
// the tick's twelve steps) to standard error.
// Target: a frame under 8 ms on one core in a Release build.
//
// Where it stands (Release, a loaded shared machine, tick 30,000): about
// 0.12 ms of processor time a frame (median of five runs pinned to one core
// at load 16; worst 0.14), of which the tick's galaxy update is most and the
// render pass under 0.1; the content set's late game is small (its computer
// players build few units: 14 ships in the busiest well), so this is no
// stress scene. The render, the HUD and the overlays allocate nothing per
// frame but a card line's text growing; the tick allocates about 0.13 times
// a frame (1.55 before the mesh names were kept, the ID index's nodes reused
// and the research index left built across a save; 0.17 before a fleet's
// leader choice, a formation's layout and an explore target kept their
// lists' storage and sorted without a stable sort's buffer). What is left:
// the tables of the players' knowledge of a well growing to a size they
// never had when a fleet arrives there (most of it), the autosave's file
// paths once in the frames, and single growths of pip cloud indexes.
//
// BENCH_TICK (environment) takes another tick for the scene, e.g.
// BENCH_TICK=3000 for an early game; the 30,000 ticks cost seconds.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DirectX/NullGraphicsDeviceFactory.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Platform/HostWindow.h"
#include "Engine/Platform/KeepAwake.h"
#include "Engine/Render/Font/FontHeightTextMeasurer.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HUD.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameProgram.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Core/GameStepObserver.h"
#include "Game/Window/GameFrontEnd.h"

#include "Support/AllocationCount.h"
#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Kvar
{
    namespace
    {
        constexpr int TARGET_TICK = 30000;
        constexpr int SMOKE_TICK = 200;
        constexpr int COMPUTERS = 5;

        std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

        int TargetTick()
        {
            if (const char* tick = std::getenv("BENCH_TICK"))
            {
                return std::max(1, std::atoi(tick));
            }
            return Bench::IsSmokeRun() ? SMOKE_TICK : TARGET_TICK;
        }

        // The program, started on the null device, in a game of the content
        // set at its target tick.
        class LateGame
        {
        public:
            LateGame()
                : m_Folder(std::filesystem::temp_directory_path() / ("kvar-frame-bench-" + std::to_string(::getpid())))
            {
                std::filesystem::create_directories(m_Folder / "user");
                std::filesystem::create_directories(m_Folder / "effects" / "PipelineEffect");
                ::setenv("KVAR_USER_DATA_ROOT", (m_Folder / "user").c_str(), 1);
                // The effect system asks for each effect's file by name; the
                // null device reads none of them.
                for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
                {
                    const char16_t* name = PipelineEffectID::ToName(id);
                    std::ofstream(m_Folder / "effects" / "PipelineEffect" / std::string(name, name + std::char_traits<char16_t>::length(name)));
                }
                {
                    // The data files' watcher polls on a thread of its own,
                    // whose allocations would count as the frames'; nothing
                    // edits the files here.
                    Settings settings;
                    settings.SetUp();
                    settings.SetBool(Settings::Index::IsWatchedFilesOn, false);
                    settings.Save();
                    settings.ShutDown();
                }
                Platform::SetSleeper([](uint32_t) {});
                m_pPreviousMeasurer = FontSystem::SetTextMeasurer(&m_Measurer);
                g_Core.GetDataFileSystem()->AddSearchPath(Wide(KVAR_CONTENT_DATA).c_str());
                g_Core.GetDataFileSystem()->AddSearchPath(Wide((m_Folder / "effects").string()).c_str());
                m_Program.StartUp();
                D3D9& layer = m_Program.GetDeviceLayer();
                g_Core.GetDeviceSettings(layer.GetPreferredSettings());
                layer.GetPreferredSettings().windowed = true;
                layer.GetPreferredSettings().windowedWidth = 1280;
                layer.GetPreferredSettings().windowedHeight = 1024;
                layer.SetSettingsChangePending();
                m_Program.RunFrame();
                StartGame();
            }

            ~LateGame()
            {
                m_Program.ShutDown();
                FontSystem::SetTextMeasurer(m_pPreviousMeasurer);
                Platform::SetSleeper(nullptr);
                std::error_code ignored;
                std::filesystem::remove_all(m_Folder, ignored);
            }

            bool IsReady() const { return m_IsReady; }
            int GetShipsInWell() const { return m_ShipsInWell; }
            GameProgram& Program() { return m_Program; }

        private:
            void StartGame()
            {
                GalaxySetup galaxy;
                galaxy.scenarioFileName = u"Random-Medium";
                galaxy.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
                for (int location = GalaxyScenarioFileLocation::BuiltInSmall;
                     location <= GalaxyScenarioFileLocation::BuiltInLarge; ++location)
                {
                    if (GalaxyScenarioFileSystem::AcceptsPlayerCount(location, 1 + COMPUTERS))
                    {
                        galaxy.scenarioFileLocation = GalaxyScenarioFileLocation::Enum(location);
                        break;
                    }
                }
                PlayerSetup players;
                players.SetUpRandomizerPreview(g_Game.gameSetup.GetLocalPlayerName(), 0, 0, 0);
                players.SetType(PlayerSetupType::SinglePlayerSkirmish);
                // The local player in slot 0 and computers in every other
                // slot: the first ones stay, Medium, the rest are closed.
                for (int i = 1; i < PlayerSetup::SLOT_COUNT; ++i)
                {
                    PlayerSetupSlot& slot = players.GetSlot(i);
                    if (i <= COMPUTERS)
                    {
                        slot.aiDifficulty = 1;
                    }
                    else
                    {
                        slot.status = PlayerSetupSlotStatus::Closed;
                    }
                }
                g_Game.gameSetup.SetupAndStartGame(galaxy, players);
                if (g_Game.frontEnd->IsScreenShownOrPending())
                {
                    g_Game.frontEnd->LeaveFrontEnd();
                }
                if (!g_Game.isSimulationStarted)
                {
                    std::fputs("GameFrameBench: the game did not start\n", stderr);
                    return;
                }
                // The fastest speed while nothing is measured, and without
                // drawing: the frames before the scene are the simulation's.
                for (int i = 0; i < 4; ++i)
                {
                    g_Game.ChangeGameSpeed(true);
                }
                const int target = TargetTick();
                int stalled = 0;
                while (g_TimeSystem.GetGameTimeTick() < target && g_Game.isSimulationStarted && stalled < 1000)
                {
                    const int before = g_TimeSystem.GetGameTimeTick();
                    g_Game.Update(0.0f);
                    stalled = g_TimeSystem.GetGameTimeTick() == before ? stalled + 1 : 0;
                }
                for (int i = 0; i < 4; ++i)
                {
                    g_Game.ChangeGameSpeed(false);
                }
                LookAtTheBusiestWell();
                if (HUD* hud = g_Game.hud->GetHUD(); hud != nullptr && hud->GetEmpireWindow() != nullptr)
                {
                    hud->GetEmpireWindow()->RequestExpandAll();
                }
                m_IsReady = g_Game.isSimulationStarted;
            }

            void LookAtTheBusiestWell()
            {
                const EntityList* planets = g_Game.galaxy.GetEntityListOfType(EntityType::Planet);
                Entity* busiest = nullptr;
                if (planets == nullptr)
                {
                    return;
                }
                for (Entity* planet : *planets)
                {
                    const IParent* well = planet != nullptr ? planet->GetIParentPtr() : nullptr;
                    const int ships = well != nullptr ? well->GetShips().Size() : -1;
                    if (ships > m_ShipsInWell)
                    {
                        m_ShipsInWell = ships;
                        busiest = planet;
                    }
                }
                GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
                if (busiest != nullptr && camera != nullptr)
                {
                    camera->ZoomToEntity(*busiest);
                }
            }

            std::filesystem::path m_Folder;
            FontHeightTextMeasurer m_Measurer;
            TextMeasurer* m_pPreviousMeasurer = nullptr;
            NullGraphicsDeviceFactory m_Factory;
            GameProgram m_Program{m_Factory};
            bool m_IsReady = false;
            int m_ShipsInWell = 0;
        };

        // Where a frame's time and allocations go: each step of the frame,
        // the update, the tick and the render is charged what happened from
        // its start to the next step's; printed once the frames ran.
        class StepClock final : public GameStepObserver
        {
        public:
            void OnGameStep(GameStepList::Enum list, int step) override
            {
                const auto now = std::chrono::steady_clock::now();
                const long long allocations = Bench::GetAllocationCount();
                if (m_IsOpen)
                {
                    Totals& totals = m_Totals[m_Open];
                    totals.seconds += std::chrono::duration<double>(now - m_Start).count();
                    totals.allocations += allocations - m_Allocations;
                }
                m_Open = {int(list), step};
                m_IsOpen = true;
                m_Start = now;
                m_Allocations = allocations;
            }
            // The time after the last step of a frame goes to that step.
            void EndFrame() { OnGameStep(GameStepList::Frame, 0); m_IsOpen = false; }

            void Print(int frames) const
            {
                static const char* const LISTS[] = {"engine start-up", "start-up", "frame",    "update",
                                                    "render",          "shut-down", "engine shut-down", "tick"};
                std::fprintf(stderr, "step                  ms/frame  allocs/frame\n");
                for (const auto& [key, totals] : m_Totals)
                {
                    if (key.second == 0)
                    {
                        continue;
                    }
                    std::fprintf(stderr, "%-16s %3d  %8.4f  %10.2f\n", LISTS[key.first], key.second,
                                 totals.seconds * 1000.0 / frames, double(totals.allocations) / frames);
                }
            }

        private:
            struct Totals
            {
                double seconds = 0.0;
                long long allocations = 0;
            };
            std::map<std::pair<int, int>, Totals> m_Totals;
            std::pair<int, int> m_Open;
            bool m_IsOpen = false;
            std::chrono::steady_clock::time_point m_Start;
            long long m_Allocations = 0;
        };

        void BM_LateGameFrame(benchmark::State& state)
        {
            LateGame game;
            if (!game.IsReady())
            {
                state.SkipWithError("the content set's game did not reach its scene");
                return;
            }
            // The first frame after the scene was set (the camera's move, the
            // empire window's rebuild) makes what later frames reuse.
            game.Program().RunFrame();
            long long allocations = 0;
            int frames = 0;
            for (auto _ : state)
            {
                const long long before = Bench::GetAllocationCount();
                game.Program().RunFrame();
                allocations += Bench::GetAllocationCount() - before;
                ++frames;
            }
            // The same frames again, each step timed (the clock's own calls
            // cost time, so the figure above is the frame's).
            StepClock clock;
            game.Program().SetStepObserver(&clock);
            g_Game.SetStepObserver(&clock);
            for (int i = 0; i < frames; ++i)
            {
                game.Program().RunFrame();
                clock.EndFrame();
            }
            g_Game.SetStepObserver(nullptr);
            game.Program().SetStepObserver(nullptr);
            clock.Print(frames);
            // A fixed number of frames from a fixed scene: a change made
            // for speed leaves both as they were.
            std::printf("galaxy checksum %08x, deterministic stream state %d\n",
                        unsigned(g_Game.galaxy.GetCheckSum(true)),
                        int(g_Core.GetDeterministicRandomStream().GetSeed()));
            state.counters["allocs_per_frame"] = frames > 0 ? double(allocations) / frames : 0.0;
            state.counters["tick"] = g_TimeSystem.GetGameTimeTick();
            state.counters["ships_in_well"] = game.GetShipsInWell();
            // 1 when the frames drew on the device (a frame without one draws nothing).
            state.counters["drawn"] = g_Core.GetGraphicsDevice() != nullptr ? 1 : 0;
        }
        BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMillisecond)->Iterations(Bench::FixedIterations(300));
    }
}

BENCHMARK_MAIN();
