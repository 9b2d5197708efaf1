#pragma once
// The one game object (g_Game). It holds the game's subsystems, loads their
// data and makes its windows in StartUp, drives one frame through Update and
// Render (the engine's frame functor), unloads everything in ShutDown, and
// hears the device's resets and the galaxy's entity releases.
//
// Life: constructed among the program's globals and destroyed at exit; the
// conversion tool does only that, so the constructor opens, reserves and
// allocates nothing (every member is embedded or a neutral answer, and the
// galaxy and the entity pools take their blocks at start-up). A program
// (GameProgram) runs StartUp once before the first frame and ShutDown once
// after the last. ShutDown undoes only the steps StartUp ran, and gives every
// seam StartUp installed what it held before.
//
// StartUp (38 steps), ShutDown (13), Update (4) and Render (3) are lists of
// numbered steps; a GameStepObserver hears each as it runs. A step reaches
// its subsystem through a narrow interface (the public pointers below),
// whose answers stay neutral while no owner has installed its own, so a
// game object without the program around it (the tool) steps through
// them quietly.
//
// The running core. A game is created (the command system bound to the
// galaxy) by the start-game command, which then starts its simulation (the
// galaxy exists and ticks run); StopSimulation and ReleaseGame undo each.
// Every frame runs N simulation steps (the single-player speed; one in a
// networked game); a step runs the ticks this machine may run: one in single
// player unless paused, 0 to 2 granted ones in a networked game
// (MultiPlayerUpdate), the granted ones left during a host migration. A tick
// is twelve numbered steps (GameStepList::Tick): the tick's commands, the
// galaxy, the checksums, statistics, events and autosave, then the clock.
// What the tick and the lifecycle ask of the saved games, records and
// checksums, the events and achievements, the tutorial and the interface
// goes through the four hook pointers below, whose answers stay neutral
// while no owner has installed its own.
//
// g_Game is place 23 of the program's globals (src/Vextrel/Globals.cpp). The
// built subsystems are embedded (window definitions, player themes and
// pictures, pip cloud layouts, brush animations, explosions, the exhaust
// trail settings, the entity system and pools, the galaxy). The seams the
// start-up installs, and gives back at shut-down, are the window kit and its
// definitions' layout, the effects' particle services, the explosion and
// trail definitions, the theme and picture systems, g_EntitySystem, the HUD
// colours', music's and sound pause's game state, the entity order queries,
// the faces of the HUD (g_HUD, started in step 14 with GameHUDServices)
// and of the detail card window (g_DetailedInfoCardWindow, registered under
// "InfoCard" in step 29, beside the icon layout "HUDIcon" that HUDIcon draws with) through GameHUDSeams, (step 1) the debug text
// renderer and the debug menu's answers to the galaxy, the user actions, the
// game client and server, the window kit, the sound system, the screenshots
// and the engine menu's buff names, and (step 33) the particles' game
// services (GameParticleServices) and the explosion and trail reload lines.
// With "IsWatchedFilesOn" on at step 33 the watched data files poll
// (WatchedDataFiles, latched until shut-down step 12) and the load screen's
// stop registers them again. The shut-down also frees the galaxy's contents
// (Galaxy::FreeContents), since g_Game outlives the pooled list nodes.
//
// Render step 2 draws, with a device, the scene pass, then the overlay pass:
// the hub's band box (UserInterfaceHub::GetActiveBandBox), the main view's
// overlays, the window tree with the HUD (the painter filling the game's
// GameDebugStringLists while their switches are on, and each rendering dump
// asked for during the passes it names), then, unless the frame asks for
// none, the debug overlays (GameDebugOverlays) in their fixed order. The
// program's only worker thread polls the watched data files.
//
// The pacing. The game owns the CommandSystem and the MultiPlayerUpdate
// pacing (Game/Network). A step does nothing without a simulation; during a
// host migration it runs one of the ticks already granted; a host first runs
// MultiPlayerUpdate::UpdateServer (lag check, client information every 5 s of
// real time, the grant of five ticks unless paused, lagging or over its queue
// limit; the lag check and the limit count only the humans of other machines
// still connected, so a player who left, handed to the computer by the
// disconnect command, is never waited for); a networked machine then runs 0,
// 1 or 2 granted ticks (two above 20 queued, a progress report before every
// hundredth tick); a single-player step runs one tick unless paused (single
// steps aside) and then schedules its pending commands, so a command issued
// at tick T runs at T + 2.
//
// The lifecycle is CreateGame, StartSimulation, StopSimulation and
// ReleaseGame; the start makes the galaxy the running one and the stop clears
// it and gives the settings their user values back. The hooks' owners:
// SimulationStateHooks (records, checksums, statistics, saved games: G4),
// SimulationEventHooks (events and achievements: G12), SimulationTutorialHook
// (G13), SimulationInterfaceHooks (HUD, selection, camera, screens:
// GameInterfaceHooks of Game/Interaction opens and refreshes the HUD, selects
// the opening planet and asks camera 0 for its opening view, and builds the
// research and player screens again); the network's part is GameNetwork (G8).
//
// The control commands (ControlCommands.h) fill their factory rows through
// InstallGameCommands (GameCommands.h), which the start-up calls once; each
// command family adds one install function there. Their Execute checks the
// player index and that a command speaking for a player comes from that
// player; a saved game's name must be plain and short.

#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/SkyboxSeries.h"
#include "Engine/Time/Timer.h"
#include "Engine/Window/DebugTextBlockRenderer.h"
#include "Game/Core/Achievements.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameStats.h"
#include "Game/Core/GameStepObserver.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/Core/NameSystem.h"
#include "Game/Debug/DebugDumps.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Debug/GameDebugStringLists.h"
#include "Game/Debug/WatchedDataFiles.h"
#include "Game/Entity/EntityOrderQueries.h"
#include "Game/Entity/EntityPool.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Support/PipCloudBrushInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenarioDef.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ExeStats.h"
#include "Game/Network/GameBroadcastClient.h"
#include "Game/Network/GameCheckSumSystem.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/MultiPlayerUpdate.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Player/PlayerHUDColorState.h"
#include "Game/Player/PlayerMusicState.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Program/GameDebugMenuAnswers.h"
#include "Game/Program/GameEventFocusAnswers.h"
#include "Game/Program/GameDebugOverlays.h"
#include "Game/Program/GameEventServices.h"
#include "Game/Program/GameGalaxyOptions.h"
#include "Game/Program/GameHUDSeams.h"
#include "Game/Program/GameHUDServices.h"
#include "Game/Program/GameMainViewAnswers.h"
#include "Game/Program/GameNetworkServices.h"
#include "Game/Program/GameRecordSystem.h"
#include "Game/Program/GameSaveSystem.h"
#include "Game/Program/GameSetup.h"
#include "Game/Program/GameLanScreenSetup.h"
#include "Game/Program/GameLobbyScreenSetup.h"
#include "Game/Program/GameOrvixScreenServices.h"
#include "Game/Program/GameSoundPauseState.h"
#include "Game/Program/GameStateServices.h"
#include "Game/Program/GameStatsScreenAnswers.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/Effect/ExhaustTrailDef.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"
#include "Game/Render/CoronaSystem.h"
#include "Game/Render/Effect/ShieldEffect.h"
#include "Game/Render/Particle/GameParticleServices.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Render/PostProcess.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/WindowAreaLayout.h"
#include "Game/Window/Screens/StatsScreen.h"
#include "Game/HUD/HUDIconDef.h"
#include "Game/Window/WindowDefs.h"
#include "Game/Window/Screens/FrontEnd.h"

#include <array>
#include <bitset>
#include <memory>
#include <optional>

namespace Kvar
{
    class EffectSimulationFactory;
    class GameCameraSystem;
    class GameEventSystem;
    class GameFrontEnd;
    class GameHUD;
    struct OptionPageSources;
    class GameNetwork;
    class GameWatchedFiles;
    class IPlayer;
    class HUDColorGameState;
    class InfoCardWindow;
    class MusicGameState;
    class SelectionReleases;
    class SimulationEventHooks;
    class SimulationInterfaceHooks;
    class SimulationStateHooks;
    class SimulationTutorialHook;
    class UserInterfaceHub;
    class InputState;
    class Window;
    class WindowImpl;

    class Game : public Core::Functor, public D3D9DeviceChangeCallback, public GalaxyGame
    {
    public:
        static constexpr int START_UP_STEP_COUNT = 38;
        static constexpr int SHUT_DOWN_STEP_COUNT = 13;
        static constexpr int UPDATE_STEP_COUNT = 4;
        static constexpr int RENDER_STEP_COUNT = 3;
        static constexpr int TICK_STEP_COUNT = 12;
        // Simulation steps per frame of the single-player speeds.
        static constexpr int GAME_SPEEDS[] = {1, 2, 4, 6, 8};
        // The built-in small scenario "AutoStartGame" plays.
        static constexpr const char16_t* AUTO_START_SCENARIO = u"Random-Small";

        Game();
        ~Game() override;
        Game(const Game&) = delete;
        Game& operator=(const Game&) = delete;

        // Core::Functor. StartUp always answers true.
        bool StartUp() override;
        void ShutDown() override;
        void Update(float frameTime) override;
        void Render(float frameTime) override { Render(frameTime, false); }
        // withoutOverlays: a frame of the main view and the HUD only (no
        // developer overlays).
        void Render(float frameTime, bool withoutOverlays);

        // D3D9DeviceChangeCallback: only a reset concerns the game.
        void OnDeviceCreated() override {}
        void OnDeviceDestroyed() override {}
        void OnDeviceReset() override;
        void OnDeviceLost() override {}

        // GalaxyGame.
        bool IsSimulationRunning() const override { return isSimulationStarted; }
        // The galaxy's active player while a game exists, else -1.
        int GetLocalPlayerIndex() const override;
        // The running setup while a game exists, else NULL.
        const PlayerSetup* GetPlayerSetup() const override;
        bool IsPlayingBackRecording() const override;
        bool IsPlaybackAllVisible() const override;
        // Played over the network: connected to a host (this machine's own
        // server included), or between the loss of the host and the rejoin.
        bool IsNetworkGame() const override
        {
            return network.IsGameClientConnected() || network.GetMigration().HasMigrated();
        }
        bool HasHostMigrated() const override { return network.GetMigration().HasMigrated(); }
        // The interface lets go of the entity, in this order: the HUD, the
        // detailed info card (closed when it shows the entity), the user
        // interface, the selection, the main camera's focus, the game events.
        void OnEntityReleased(Entity& entity) override;
        // NULL until the start-up has read the scenario definitions.
        const GalaxyScenarioDef* GetScenarioDef() const override
        {
            return m_IsScenarioDefLoaded ? &galaxyScenarioDef : nullptr;
        }
        std::span<const int> GetStarNames() const override { return nameSystem.GetIndices(NameSystem::Kind::Star); }
        std::span<const int> GetPlanetNames() const override
        {
            return nameSystem.GetIndices(NameSystem::Kind::Planet);
        }
        // The local player's fleet messages name the ships at a gravity
        // well by the game events' fleet kinds.
        int GetFleetTypeAt(int playerIndex, const Entity& gravityWell) const override
        {
            return gameEvents.GetPlayerFleetType(&gravityWell, playerIndex);
        }
        const char16_t* GetFleetTypeText(int fleetType) const override
        {
            return LocalGameEventSystem::GetFleetTypeText(fleetType);
        }
        void OnPlayerWon(int playerIndex) override;

        // Whether the watched data files poll: the setting "IsWatchedFilesOn"
        // as the start-up found it, until the shut-down.
        bool IsWatchingFiles() const { return m_IsWatchingFiles; }
        // The game's own watched files (watchedFiles points at them unless a
        // test put in its own).
        WatchedDataFiles& GetWatchedDataFiles() { return m_WatchedDataFiles; }

        // NULL stops hearing.
        void SetStepObserver(GameStepObserver* observer) { m_pStepObserver = observer; }
        // What the options screen's and the escape menu's option pages take
        // from the program (GameProgram's); NULL: the front end's options slot
        // stays empty and the escape menu has no option pages.
        void SetOptionPageSources(const OptionPageSources* sources) { m_pOptionPageSources = sources; }
        const OptionPageSources* GetOptionPageSources() const { return m_pOptionPageSources; }
        bool IsStartedUp() const { return m_IsStartedUp; }
        StatsScreen* GetStatsScreen() const { return m_statsScreen.get(); }
        GameStatsScreenAnswers& GetStatsScreenAnswers() { return m_StatsScreenAnswers; }
        // The simulation steps the last Update ran.
        int GetLastSimulationStepCount() const { return m_LastSimulationStepCount; }

        // A game's life: created, started, stopped, released. Out of order,
        // each reports the state it expected and goes on.
        void CreateGame();
        void ReleaseGame(bool writeStatistics);
        // False when no galaxy came of the setup (a scenario or saved game
        // that does not read, reported where it failed): nothing of it is
        // left, the simulation is not started and the caller gives the game
        // up (GameSetup::OnGameStartFailed).
        bool StartSimulation(int randomSeed, const GalaxySetup& setup);
        void StopSimulation(bool writeStatistics);
        // Single player: the pause nests (never below 0).
        void TogglePaused(bool pause, bool showMessage);
        // Host: a connected player's pause request, at most
        // "MultiPlayerMaxPauseCount" pauses a game; resuming always passes.
        void ToggleMultiPlayerPaused(int playerIndex);
        // Single player: the next speed of GAME_SPEEDS up or down.
        void ChangeGameSpeed(bool faster);
        int GetSimulationStepsPerFrame() const { return m_SimulationStepsPerFrame; }
        // While paused, one more tick runs.
        void RequestSingleStep();
        // The cursor's buttons (0 to 2) and wheel from the input dispatch:
        // the windows first, then the user interface. A release the user
        // interface takes never reaches the windows; its end-of-click step
        // runs unless a window ended the release.
        void OnCursorDown(int button);
        void OnCursorUp(int button);
        void OnScrollWheelMoved(float delta);
        // Without the game client's connection the single-player count
        // pauses, with it the host's decision.
        bool IsPaused() const;
        // Render interpolation: game seconds since the tick, plus the render offset.
        float GetGameTimeSinceTick(int tick) const;
        // Host: its queue's limit, and a player's one-way latency in ticks.
        int GetMaxServerTicksQueued() const;
        int GetPlayerLatencyTicks(int playerIndex) const;
        // The game's players as the pacing reads them.
        MultiPlayerUpdate::Players GetPacingPlayers() const;
        // One simulation step (Update runs N per frame).
        void SimulationStep();

        // The subsystems, reached as g_Game.<member>.
        DebugTextRender debugTextRender;
        // The developer menu; its switches answer the debug seams the
        // start-up installs (InstallDebugSeams).
        GameDebugMenu debugMenu{*this};
        WindowDefs windowDefs;
        PlayerThemeSystem playerThemeSystem;
        PlayerPictureSystem playerPictureSystem;
        PipCloudBrushInfo::Records pipCloudBrushInfos;
        BrushAnimationSystem brushAnimationSystem;
        ExplosionEffectSystem explosionEffectSystem;
        NameSystem nameSystem;
        ExeStats exeStats;
        // The galaxy's sync log and checksums; the simulation drives it.
        GameCheckSumSystem checkSumSystem;
        EntitySystem entitySystem;
        GalaxyScenarioDef galaxyScenarioDef;
        ExhaustTrailDef exhaustTrailDef;
        // The glows of stars and planets and the colonise flash's timings.
        CoronaSystem coronaSystem;
        // The scene's glow: its data from start-up step 3, the device's
        // callbacks from step 4.
        PostProcess postProcess;
        // The galaxy view's background layers and their pools; the galaxy's
        // view data from start-up step 3 to the shut-down.
        BackgroundLayers backgroundLayers;
        // The local player's game events (gameEventSystem points at them)
        // and the user's achievements.
        LocalGameEventSystem gameEvents;
        Achievements achievements;
        // The user's ignored chat names, read back at start-up.
        IgnoreSystem ignoreSystem;
        // The developer's dump files; the rendering dumps close at the end
        // of each rendered frame.
        DebugDumps debugDumps;
        // The layout every entity icon draws with ("HUDIcon", step 29).
        HUDIconDef hudIconDef;
        // The debug text blocks the window painter and the galaxy fill for
        // the overlay pass, and the pass itself.
        GameDebugStringLists debugStringLists;
        GameDebugOverlays debugOverlays{*this};
        // The screens outside a game; frontEnd points at it unless a test
        // installs its own. Idle (no screen, no memory) until start-up step 14.
        FrontEnd m_FrontEnd;

        // The later subsystems' narrow interfaces; never NULL (a neutral
        // answer until the owner installs its own).
        GameFrontEnd* frontEnd;
        GameHUD* hud;
        InfoCardWindow* infoCardWindow;
        UserInterfaceHub* userInterface;
        SelectionReleases* selection;
        GameCameraSystem* cameraSystem;
        GameNetwork* networkSystem;
        GameWatchedFiles* watchedFiles;
        GameEventSystem* gameEventSystem;
        SimulationStateHooks* stateHooks;
        SimulationEventHooks* eventHooks;
        SimulationTutorialHook* tutorialHook;
        SimulationInterfaceHooks* interfaceHooks;

        CommandSystem commandSystem;
        MultiPlayerUpdate multiPlayerUpdate;
        // The game being set up on this machine (after the command system
        // its slots travel on).
        GameSetup gameSetup{*this};
        // The game setup as the front end's lobby screens reach it.
        GameLobbyScreenSetup m_LobbyScreenSetup{gameSetup, gameSaveSystem};
        GameOrvixScreenServices m_OrvixScreenServices{*this};
        // LAN discovery for the join page: opens its socket only while the
        // page looks, is read right after the network system's frame update
        // and stopped at shut-down before the socket system goes.
        GameBroadcastClient discoveryClient;
        GameLanScreenSetup m_LanScreenSetup{gameSetup, commandSystem, discoveryClient};

        // The game's network endpoints and host migration, over the game's
        // own answers; networkSystem and the command system's network point
        // at it unless a test installs its own.
        GameNetworkServices m_NetworkServices{*this};
        NetworkSystem network{m_NetworkServices};

        // The statistics history and the saved games (after the network
        // pointer, which the saves read at each autosave).
        GameStats gameStats;
        GameSaveSystem gameSaveSystem{gameStats, networkSystem};

        bool m_IsGameCreated = false;
        bool m_IsScenarioDefLoaded = false;
        bool isSimulationStarted = false;
        int m_PauseCount = 0;
        // Whether the other players' network rows may read Ok: every machine
        // has loaded once the simulation starts, so it is set then, and
        // cleared when the game is made and when the simulation stops.
        bool isRemoteStatusKnown = false;
        int m_SingleStepCount = 0;
        int m_SingleStepIndex = 0;
        int m_PauseTick = 0;
        bool m_IsMultiPlayerPaused = false;
        int m_MultiPlayerPauseCount = 0;
        int m_SimulationStepsPerFrame = 1;
        Galaxy galaxy;
        Timer<0> m_TickTimer;
        float m_RenderTimeOffset = 0.0f;
        float m_SimulatedTimeSinceRender = 0.0f;
        EntityPool entityPool;

    private:
        // The state hooks the game installs for itself (after the systems it joins).
        GameStateServices m_StateServices{galaxy,    commandSystem,  checkSumSystem,
                                           gameStats, gameSaveSystem, g_GameRecordSystem};
        GameEventServices m_EventServices{gameEvents, achievements};

        void Step(GameStepList::Enum list, int step);
        // Render step 2 with a device: the galaxy view's scene, then its overlays.
        void RenderScenePass();
        // The scene as drawn without the glow, and the glow-only pass.
        void RenderScene();
        void RenderGlowScene();
        // Unless "Show GreenScreen".
        void RenderSky(bool bloomPass);
        class PostProcessScene final : public PostProcessRenderSceneCallback
        {
        public:
            explicit PostProcessScene(Game& game) : m_Game(game) {}
            void RenderScene(bool glowOnly) override { glowOnly ? m_Game.RenderGlowScene() : m_Game.RenderScene(); }

        private:
            Game& m_Game;
        };
        PostProcessScene m_PostProcessScene{*this};
        void RenderOverlayPass(bool withoutOverlays);
        // The user interface's band box, through the glow's effect when it
        // can draw it, else as a plain outline.
        void RenderBandBox();
        // The window tree with the HUD, collecting the brush lines while
        // their switches are on.
        void RenderWindowTree();
        bool WasStartUpStepRun(int step) const { return m_StartUpStepsRun.test(step); }

        void AutoStartGame();
        // The escape menu's video page's time-out, open or not.
        void UpdateEscapeMenuFrame();
        // Start-up step 14's front-end part: its services, its screens, and
        // the lobby screens the network reaches.
        void StartUpFrontEnd();
        // The parts of a step, and the tick they run.
        void UpdateServer();
        void UpdateMigrationTicks();
        void UpdateMultiPlayerTicks();
        void UpdateSinglePlayerTick();
        void SimulationTick();
        // Every 100 ticks: to the host, or held while a migration runs.
        void SendProgressReport();
        void SendReport(const MultiPlayerUpdate::ProgressReport& report);
        // Once the migration is over: the reports it held, in order.
        void SendHeldProgressReports();
        void PostGameStartEvent();
        // The local player's record; NULL without a game or a local player.
        IPlayer* LocalIPlayer() const;
        // Every seam StartUp installed gets back what it held before.
        void RestoreSeams();
        // The debug text renderer and the debug menu's answers (step 1).
        void InstallDebugSeams();
        void RestoreDebugSeams();
        // "SSSS-<pause tick>-<step>" through the device layer, for a single
        // step while "Take ScreenShot On SingleStep" is on.
        void SaveSingleStepScreenShot();

        GameStepObserver* m_pStepObserver = nullptr;
        const OptionPageSources* m_pOptionPageSources = nullptr;
        bool m_IsStartedUp = false;
        std::bitset<START_UP_STEP_COUNT + 1> m_StartUpStepsRun;
        int m_LastSimulationStepCount = 0;
        std::unique_ptr<StatsScreen> m_statsScreen;
        GameStatsScreenAnswers m_StatsScreenAnswers{*this};
        // The windows step 30 hung under the root, in order.
        std::array<Window*, 5> m_RootChildren{};
        bool m_IsWatchingFiles = false;
        // The watched data files and the particles' answers (from start-up
        // step 33 to shut-down step 12).
        WatchedDataFiles m_WatchedDataFiles;
        GameParticleServices m_ParticleServices;

        // What StartUp installed, and what each seam held before it.
        GameSoundPauseState m_SoundPauseState;
        GameGalaxyOptions m_GalaxyOptions;
        EntityOrderQueries m_OrderQueries;
        WindowAreaLayout m_WindowLayout;
        GameMainViewAnswers m_MainViewAnswers;
        GameEventFocusAnswers m_EventFocusAnswers;
        GameHUDServices m_HUDServices{*this};
        GameHUDSeams m_HUDSeams;
        GameHUDSeams::Targets HUDSeamTargets();
        std::optional<PlayerHUDColorState> m_HUDColorState;
        std::optional<PlayerMusicState> m_MusicState;
        struct PreviousSeams
        {
            PlayerThemeSystem* playerThemeSystem = nullptr;
            PlayerPictureSystem* playerPictureSystem = nullptr;
            ExplosionEffectSystem* explosionEffectSystem = nullptr;
            const ExhaustTrailDef* exhaustTrailDef = nullptr;
            EntitySystem* entitySystem = nullptr;
            EntityOrderQueries* orderQueries = nullptr;
            const HUDColorGameState* hudColorState = nullptr;
            const MusicGameState* musicState = nullptr;
            const SoundPauseState* soundPauseState = nullptr;
            WindowImpl* windowImpl = nullptr;
            const MainViewInterface* mainViewAnswers = nullptr;
            UserInterfaceHub* userInterface = nullptr;
            const InputState* inputState = nullptr;
            EffectSimulationFactory* effectSimulations = nullptr;
            ParticleSimulationSystem::ReleaseAllEffectsHook releaseAllEffects = nullptr;
            ParticleGameServices* particleServices = nullptr;
            SkyboxSeries* skyboxes = nullptr;
            ShieldEffect::EnvironmentCubeHook shieldCube = nullptr;
            ExplosionEffectSystem::ReloadMessageHook explosionReloadLines = nullptr;
            ExhaustTrailEffectSystem::ReloadMessageHook exhaustTrailReloadLines = nullptr;
            ExeStats localExeStats;
            HUDIconDef* hudIconDef = nullptr;
        };
        PreviousSeams m_Previous;
        DebugTextBlockRenderer m_DebugTextRenderer;
        GameDebugMenuAnswers m_DebugMenuAnswers{*this};
        struct PreviousDebugSeams
        {
            DebugMenuGame* debugMenuGame = nullptr;
            DebugTextRender::Renderer* textRenderer = nullptr;
            const WindowDebugOptions* windowOptions = nullptr;
            SoundDebugOptions* soundOptions = nullptr;
            const DebugNameList* buffNames = nullptr;
            ScreenShotDebugVariables* screenShotVariables = nullptr;
            const GalaxyViewDebugOptions* viewOptions = nullptr;
        };
        PreviousDebugSeams m_PreviousDebugSeams;
    };

    extern Game g_Game;
}
