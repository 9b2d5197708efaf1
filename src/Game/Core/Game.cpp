#include "Game/Core/Game.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowImpl.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameLoadingSystem.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Debug/GameWatchedFiles.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/InfoCardWindow.h"
#include "Game/HUD/SelectionReleases.h"
#include "Game/HUD/UserInterfaceHub.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/LocalPlayerSetupTransport.h"
#include "Game/Player/PlayerHUDColorState.h"
#include "Game/Player/PlayerMusicState.h"
#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Game/Render/Effect/ExhaustTrailEffect.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"
#include "Game/Render/Effect/GameEffectServices.h"
#include "Game/Render/GameCameraSystem.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/WindowImplForGS.h"

namespace Kvar
{
    namespace
    {
        // The answers of the subsystems still to come: constant, so a global
        // game needs no code to point at them.
        constinit GameFrontEnd s_NeutralFrontEnd;
        constinit GameHUD s_NeutralHUD;
        constinit InfoCardWindow s_NeutralInfoCardWindow;
        constinit UserInterfaceHub s_NeutralUserInterface;
        constinit SelectionReleases s_NeutralSelection;
        constinit GameCameraSystem s_NeutralCameraSystem;
        constinit GameNetwork s_NeutralNetwork;
        constinit GameWatchedFiles s_NeutralWatchedFiles;
        constinit GameEventSystem s_NeutralGameEvents;

        D3D9* GetDeviceLayer() { return g_Core.GetD3D9(); }
    }

    Game::Game()
        : frontEnd(&s_NeutralFrontEnd)
        , hud(&s_NeutralHUD)
        , infoCardWindow(&s_NeutralInfoCardWindow)
        , userInterface(&s_NeutralUserInterface)
        , selection(&s_NeutralSelection)
        , cameraSystem(&s_NeutralCameraSystem)
        , networkSystem(&s_NeutralNetwork)
        , watchedFiles(&s_NeutralWatchedFiles)
        , gameEventSystem(&s_NeutralGameEvents)
        , galaxy(&entityPool)
        , m_SoundPauseState(*this)
        , m_MainViewAnswers(pipCloudBrushInfos)
    {
        m_TickTimer.Start();
        galaxy.SetGame(this);
    }

    Game::~Game()
    {
        Verify(!m_IsGameCreated);
        Verify(!isSimulationStarted);
        // A program that never shut down still must not leave the galaxy
        // calling a game that is gone.
        galaxy.SetGame(nullptr);
    }

    void Game::Step(GameStepList::Enum list, int step)
    {
        if (list == GameStepList::StartUp)
        {
            m_StartUpStepsRun.set(step);
        }
        if (m_pStepObserver != nullptr)
        {
            m_pStepObserver->OnGameStep(list, step);
        }
    }

    bool Game::StartUp()
    {
        // A statistics screen is made once per run: a second start-up would
        // load everything twice over what the first holds.
        if (!Verify(m_statsScreen == NULL))
        {
            return true;
        }
        m_IsStartedUp = true;
        constexpr GameStepList::Enum list = GameStepList::StartUp;

        Step(list, 1);
        if (g_Settings.GetBool(Settings::Index::MeshMock))
        {
            g_MeshSystem.EnableMock();
        }

        Step(list, 2);
        brushAnimationSystem.Load();
        playerThemeSystem.Load();
        playerPictureSystem.Load();
        PipCloudBrushInfo::LoadLayout(pipCloudBrushInfos);
        m_Previous.playerThemeSystem = PlayerThemeSystem::SetGameSystem(&playerThemeSystem);
        m_Previous.playerPictureSystem = PlayerPictureSystem::SetGameSystem(&playerPictureSystem);
        m_Previous.mainViewAnswers = MainViewInterface::Install(&m_MainViewAnswers);

        Step(list, 3);
        // Neutral until the galaxy view's resources (V): no asteroid or dust
        // cloud pool, no asteroids, dust clouds or post-process pass.
        ExhaustTrailEffectSystem::LoadDef(exhaustTrailDef);
        m_Previous.exhaustTrailDef = ExhaustTrailEffect::InstallDef(&exhaustTrailDef);

        Step(list, 4);
        // Neutral until the galaxy view's post-process pass (V): nothing joins the device.

        Step(list, 5);
        // Neutral until the game object runs the command system (G2): no clump list to reserve.

        Step(list, 6);
        // Neutral until the game setup (G8): nothing to start.

        Step(list, 7);
        g_ParticleSimulationDefinitionSystem.SetUp();

        Step(list, 8);
        g_UserInputSystem.LoadMappings();

        Step(list, 9);
        g_GameplayConstantsSystem.StartUp();

        Step(list, 10);
        cameraSystem->StartUp(galaxy);

        Step(list, 11);
        g_ParticleSimulationSystem.StartUp();
        m_Previous.effectSimulations = EffectSimulationFactory::Get();
        m_Previous.releaseAllEffects = g_ParticleSimulationSystem.SetReleaseAllEffectsHook(nullptr);
        GameEffectServices::Install();

        Step(list, 12);
        g_HUDColor.LoadColors();
        m_HUDColorState.emplace(*galaxy.GetPlayerSystem());
        m_Previous.hudColorState = g_HUDColor.GetGameState();
        g_HUDColor.SetGameState(&*m_HUDColorState);

        Step(list, 13);
        WindowImplForGS::Get().SetWindowDefs(&windowDefs);
        m_Previous.windowImpl = WindowImpl::Install(&WindowImplForGS::Get());
        windowDefs.SetLayout(&m_WindowLayout);
        WindowImplForGS::Get().RegisterDefs();

        Step(list, 14);
        frontEnd->CreateScreens();
        hud->StartUp();

        Step(list, 15);
        userInterface->StartTimer();
        m_Previous.orderQueries = EntityOrderQueries::Install(&m_OrderQueries);

        Step(list, 16);
        // Neutral until the cursor (G11): nothing joins the device.

        Step(list, 17);
        // Neutral until the skybox renderer's start-up (V3): nothing to start.

        Step(list, 18);
        windowDefs.Register(&g_GameLoadingSystem.def, &g_GameLoadingSystem, GameLoadingSystem::DEF_NAME);

        Step(list, 19);
        // Neutral until the move-line renderer (V): no "gravitywell" texture.

        Step(list, 20);
        g_MusicSystem.Load();
        m_MusicState.emplace(*galaxy.GetPlayerSystem());
        m_Previous.musicState = g_MusicSystem.GetGameState();
        g_MusicSystem.SetGameState(&*m_MusicState);
        m_Previous.soundPauseState = g_SoundSystem.GetPauseState();
        g_SoundSystem.SetPauseState(&m_SoundPauseState);

        Step(list, 21);
        // Neutral until the galaxy view's resources (V): no starscape, lens
        // flare, far stars, coronas or planet elevators.

        Step(list, 22);
        cameraSystem->LoadControllerSettings();

        Step(list, 23);
        nameSystem.PickNames();

        Step(list, 24);
        explosionEffectSystem.LoadDefs();
        m_Previous.explosionEffectSystem = ExplosionEffectSystem::Install(&explosionEffectSystem);

        Step(list, 25);
        entitySystem.LoadAll();
        entityPool.SetPoolCapacities();
        m_Previous.entitySystem = g_EntitySystem;
        g_EntitySystem = &entitySystem;

        Step(list, 26);
        // Neutral until the game events (G12): "GameEventData.gameeventdata" is not read.

        Step(list, 27);
        m_IsScenarioDefLoaded = galaxyScenarioDef.LoadFile();

        Step(list, 28);
        // Neutral until the statistics screen (S): a bare window stands in,
        // registered under no definition.
        m_statsScreen = std::make_unique<Window>(u"StatsScreen");

        Step(list, 29);
        // Neutral until the HUD (V): no "HUDIcon" or "InfoCard" definition.

        Step(list, 30);
        {
            Window& root = g_MainWindow.GetProxyChild();
            m_RootChildren = {};
            int count = 0;
            for (Window* child : {frontEnd->GetWindow(), hud->GetWindow(), m_statsScreen.get(),
                                  infoCardWindow->GetWindow(), static_cast<Window*>(&g_MessageWindow)})
            {
                if (child != nullptr)
                {
                    root.AddChild(child);
                    m_RootChildren[count++] = child;
                }
            }
            windowDefs.Register(&g_MessageWindow, &g_MessageWindow, u"MessageDialog");
        }

        Step(list, 31);
        g_TextureSystem.CreateTurbulenceTexture();

        Step(list, 32);
        frontEnd->EnterFirstScreen();

        Step(list, 33);
        m_IsWatchingFiles = g_Settings.GetBool(Settings::Index::IsWatchedFilesOn);
        if (m_IsWatchingFiles)
        {
            watchedFiles->StartPolling();
        }

        Step(list, 34);
        watchedFiles->RegisterDataFiles();

        Step(list, 35);
        // Neutral until the achievements (G12): no definitions.

        Step(list, 36);
        // After the entity definitions and the constants are loaded: it
        // holds their sums.
        if (const DataFileSystem* data = g_Core.GetDataFileSystem())
        {
            exeStats.Fill(*data, entitySystem.GetCheckSum(), g_GameplayConstantsSystem.GetCheckSum());
        }
        m_Previous.localExeStats = LocalPlayerSetupTransport::Get().GetLocalExeStats();
        LocalPlayerSetupTransport::Get().SetLocalExeStats(exeStats);

        Step(list, 37);
        if (D3D9* layer = GetDeviceLayer())
        {
            layer->RegisterDeviceChangeCallback(this);
        }

        Step(list, 38);
        if (g_Settings.GetBool(Settings::Index::AutoStartGame))
        {
            AutoStartGame();
        }
        return true;
    }

    void Game::AutoStartGame()
    {
        // Neutral until the game setup (G8) and the game's start (G2): no game is
        // set up; only the music, which the skipped intro screens would allow.
        g_MusicSystem.SetAllowMusic(true);
    }

    void Game::ShutDown()
    {
        constexpr GameStepList::Enum list = GameStepList::ShutDown;

        Step(list, 1);
        if (m_IsGameCreated)
        {
            // Neutral until the game's release (G2): ReleaseGame without statistics.
        }

        Step(list, 2);
        if (WasStartUpStepRun(32))
        {
            frontEnd->LeaveFrontEnd();
        }
        if (WasStartUpStepRun(30))
        {
            Window& root = g_MainWindow.GetProxyChild();
            // The message window stays until its definition goes (step 6).
            for (Window* child : m_RootChildren)
            {
                if (child != nullptr && child != &g_MessageWindow)
                {
                    root.RemoveChild(child);
                }
            }
        }

        Step(list, 3);
        m_statsScreen.reset();

        Step(list, 4);
        if (WasStartUpStepRun(31))
        {
            g_TextureSystem.DestroyTurbulenceTexture();
        }

        Step(list, 5);
        if (WasStartUpStepRun(24))
        {
            explosionEffectSystem.Clear();
        }
        if (WasStartUpStepRun(23))
        {
            nameSystem.Clear();
        }
        if (WasStartUpStepRun(2))
        {
            playerThemeSystem.Unload();
            playerPictureSystem.Unload();
            PipCloudBrushInfo::ReleaseBrushes(pipCloudBrushInfos);
            brushAnimationSystem.Clear();
        }

        Step(list, 6);
        if (WasStartUpStepRun(18))
        {
            windowDefs.Unregister(&g_GameLoadingSystem.def);
        }
        if (WasStartUpStepRun(30))
        {
            windowDefs.Unregister(&g_MessageWindow);
            g_MainWindow.GetProxyChild().RemoveChild(&g_MessageWindow);
            m_RootChildren = {};
        }

        Step(list, 7);
        if (WasStartUpStepRun(13))
        {
            WindowImplForGS::Get().UnregisterDefs();
        }
        if (WasStartUpStepRun(14))
        {
            hud->ShutDown();
            frontEnd->DestroyScreens();
        }
        if (WasStartUpStepRun(11))
        {
            GameEffectServices::Uninstall();
            g_ParticleSimulationSystem.Shutdown();
            EffectSimulationFactory::Install(m_Previous.effectSimulations);
            g_ParticleSimulationSystem.SetReleaseAllEffectsHook(m_Previous.releaseAllEffects);
        }
        if (WasStartUpStepRun(10))
        {
            cameraSystem->ShutDown();
        }
        if (WasStartUpStepRun(9))
        {
            g_GameplayConstantsSystem.ShutDown();
        }
        if (WasStartUpStepRun(7))
        {
            g_ParticleSimulationDefinitionSystem.Shutdown();
        }

        Step(list, 8);
        networkSystem->ShutDown();
        // Neutral until the game object runs the command system (G2): no clump list to give back.

        Step(list, 9);
        // Neutral until the galaxy view's post-process pass (V): nothing left the device.

        Step(list, 10);
        if (WasStartUpStepRun(25))
        {
            entityPool.FreeAll();
            entitySystem.UnloadAll();
        }
        if (WasStartUpStepRun(27))
        {
            m_IsScenarioDefLoaded = false;
        }
        if (WasStartUpStepRun(36))
        {
            LocalPlayerSetupTransport::Get().SetLocalExeStats(m_Previous.localExeStats);
        }

        Step(list, 11);
        networkSystem->CloseBroadcastSockets();

        Step(list, 12);
        if (m_IsWatchingFiles)
        {
            watchedFiles->StopPolling();
            m_IsWatchingFiles = false;
        }

        Step(list, 13);
        if (WasStartUpStepRun(37))
        {
            if (D3D9* layer = GetDeviceLayer())
            {
                // With a device the game is told lost, then destroyed; it
                // acts on neither.
                layer->UnregisterDeviceChangeCallback(this);
            }
        }

        RestoreSeams();
        // The answers installed over the player system are gone: its
        // contents may go too.
        if (!galaxy.IsStartedUp())
        {
            galaxy.FreeContents();
        }
        m_StartUpStepsRun.reset();
        m_IsStartedUp = false;
    }

    void Game::RestoreSeams()
    {
        if (WasStartUpStepRun(2))
        {
            PlayerThemeSystem::SetGameSystem(m_Previous.playerThemeSystem);
            PlayerPictureSystem::SetGameSystem(m_Previous.playerPictureSystem);
            MainViewInterface::Install(m_Previous.mainViewAnswers);
        }
        if (WasStartUpStepRun(3))
        {
            ExhaustTrailEffect::InstallDef(m_Previous.exhaustTrailDef);
        }
        if (WasStartUpStepRun(12))
        {
            g_HUDColor.SetGameState(m_Previous.hudColorState);
            m_HUDColorState.reset();
        }
        if (WasStartUpStepRun(13))
        {
            windowDefs.SetLayout(nullptr);
            WindowImpl::Install(m_Previous.windowImpl);
            WindowImplForGS::Get().SetWindowDefs(nullptr);
        }
        if (WasStartUpStepRun(15))
        {
            EntityOrderQueries::Install(m_Previous.orderQueries);
        }
        if (WasStartUpStepRun(20))
        {
            g_SoundSystem.SetPauseState(m_Previous.soundPauseState);
            g_MusicSystem.SetGameState(m_Previous.musicState);
            m_MusicState.reset();
        }
        if (WasStartUpStepRun(24))
        {
            ExplosionEffectSystem::Install(m_Previous.explosionEffectSystem);
        }
        if (WasStartUpStepRun(25))
        {
            g_EntitySystem = m_Previous.entitySystem;
        }
        m_Previous = PreviousSeams();
    }

    void Game::Update(float /*frameTime*/)
    {
        constexpr GameStepList::Enum list = GameStepList::Update;

        Step(list, 1);
        networkSystem->Update();

        Step(list, 2);
        m_LastSimulationStepCount = 0;
        if (frontEnd->IsScreenShownOrPending())
        {
            frontEnd->RunPreviewTick();
            // Neutral until the galaxy view's starscape (V): no ambient step.
        }
        else
        {
            // A networked game (host included) is paced by its tick grants,
            // never by the single-player speed.
            const int steps = networkSystem->IsGameClientConnected() ? 1 : m_SimulationStepsPerFrame;
            for (int i = 0; i < steps; ++i)
            {
                SimulationStep();
            }
        }

        Step(list, 3);
        // Neutral until the debug tools (V): no debug update.

        Step(list, 4);
        watchedFiles->CheckChangedFiles();
    }

    void Game::SimulationStep()
    {
        ++m_LastSimulationStepCount;
        // Neutral until the simulation step (G2): no tick runs.
    }

    void Game::Render(float /*frameTime*/)
    {
        constexpr GameStepList::Enum list = GameStepList::Render;

        Step(list, 1);
        // Neutral until the saved games (G4): no read of a galaxy's contents is ever under way.
        if (g_Core.IsStarted())
        {
            const float elapsed = m_TickTimer.GetElapsedTime();
            m_RenderTimeOffset = elapsed <= 0.01f ? elapsed : 0.0f;
            // Neutral until the user inputs (G9): no input devices polled.
            cameraSystem->Update(frontEnd->IsScreenShownOrPending() ? frontEnd->GetPreviewGalaxy() : &galaxy);
            userInterface->UpdateFrame();
            frontEnd->UpdateFrame();
            // Neutral until the galaxy view's effects (V): no effect or particle step, no hover sound.
        }

        Step(list, 2);
        // The device calls of the render pass do nothing on any device here.
        // Neutral until the galaxy view's scene and overlay passes (V): nothing drawn.

        Step(list, 3);
        cameraSystem->EndFrame();
        m_SimulatedTimeSinceRender = 0.0f;
    }

    void Game::OnDeviceReset()
    {
        const D3D9* layer = GetDeviceLayer();
        if (layer == nullptr)
        {
            return;
        }
        const DeviceSettings& settings = layer->GetCurrentSettings();
        const int width = settings.backBufferWidth;
        const int height = settings.backBufferHeight;
        cameraSystem->SetViewport(width, height);
        g_MainWindow.SetArea(Rectangle(0, 0, width, height));
    }

    void Game::OnEntityReleased(Entity& entity)
    {
        hud->OnEntityReleased(entity);
        if (infoCardWindow->IsShowing(entity))
        {
            infoCardWindow->Close();
        }
        userInterface->OnEntityReleased(entity);
        selection->OnEntityReleased(entity);
        cameraSystem->OnEntityReleased(entity);
        gameEventSystem->RemoveEventsOf(entity);
    }
}
