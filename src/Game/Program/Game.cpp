/*
 * Owns the life of the program's game: it wires the systems together, steps the simulation, draws
 * the frame and passes input on. StartUp runs numbered steps that load data and put the game's own
 * answers into global hooks, keeping the replaced ones in m_Previous; ShutDown and RestoreSeams
 * read which steps ran and undo those. Between the two, Update leads through SimulationStep to the
 * pacing for a host, a network client or a local game, and from there into SimulationTick, while
 * Render draws what the ticks left. One game runs from CreateGame through StartSimulation to
 * ReleaseGame, which calls StopSimulation; m_IsGameCreated and isSimulationStarted record how far
 * it has come.
 */
#include "Game/Program/Game.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Platform/KeepAwake.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowEventType.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Core/SimulationEventHooks.h"
#include "Game/Core/SimulationInterfaceHooks.h"
#include "Game/Core/SimulationStateHooks.h"
#include "Game/Core/SimulationTickTime.h"
#include "Game/Core/SimulationTutorialHook.h"
#include "Game/Debug/DebugActions.h"
#include "Game/Debug/GameWatchedFiles.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Support/PlanetTypeNameTable.h"
#include "Game/Entity/Support/RefusedRead.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/HUD/HUDFogOfWar.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/InfoCardWindow.h"
#include "Game/HUD/SelectionReleases.h"
#include "Game/HUD/UserInterfaceHub.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/GameInterfaceHooks.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionNotices.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/LocalPlayerSetupTransport.h"
#include "Game/Player/PlayerHUDColorState.h"
#include "Game/Player/PlayerMusicState.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ExhaustTrailEffect.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"
#include "Game/Render/Effect/GameEffectServices.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GameCameraSystem.h"
#include "Game/Render/MoveToRenderer.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/WindowBrushSet.h"
#include "Game/Window/WindowImplForGS.h"

#include <algorithm>
#include <iterator>

namespace Kvar
{
    namespace
    {
        // The hub's neutral answers until the start-up installs the real one,
        // and the interface hooks: constant, so a global game needs no code
        // to point at them.
        constinit UserInterfaceHub s_NeutralUserInterface;
        constinit GameInterfaceHooks s_InterfaceHooks;

        // The callers here test the result for null, so start-up, rendering and shut-down pass
        // over their device work when there is no device layer.
        D3D9* GetDeviceLayer() { return g_Core.GetD3D9(); }

        // The computer players' bounty step for the game that starts: the
        // pirate screen's "smallAmount" as loaded now, kept until the next
        // start (0 without a started HUD).
        void TakeBountyStep(GameHUD* hud)
        {
            // Each link of this chain may be missing: the HUD object, its window, or the window's
            // entry for the bounty amount. A gap at one point passes null on to the next test, and
            // the step ends as 0.
            const HUD* window = hud != nullptr ? hud->GetHUD() : nullptr;
            const ButtonPressAmount* press =
                window != nullptr ? window->GetButtonPressAmount(UserActionHUD::Amount::ChangeBounty) : nullptr;
            g_GameplayConstantsSystem.SetChangeBountySmallAmount(press != nullptr ? press->m_SmallAmount : 0.0f);
        }
    }

    // The initialisers aim the replaceable pointers at the game's own members or at globals, and
    // the body then links the systems with one another. Loading data waits for StartUp.
    Game::Game()
        : frontEnd(&m_FrontEnd)
        , hud(&g_HUD)
        , infoCardWindow(&g_DetailedInfoCardWindow)
        , userInterface(&s_NeutralUserInterface)
        , selection(&g_Selection)
        , cameraSystem(&g_CameraSystem)
        , networkSystem(&network)
        , watchedFiles(&m_WatchedDataFiles)
        , gameEventSystem(&gameEvents)
        , stateHooks(&m_StateServices)
        , eventHooks(&m_EventServices)
        , tutorialHook(nullptr)
        , interfaceHooks(&s_InterfaceHooks)
        , galaxy(&entityPool)
        , m_SoundPauseState(*this)
        , m_MainViewAnswers(pipCloudBrushInfos, frontEnd)
    {
        // The network and the game setup refer to each other, so these links are made in the body,
        // when both members exist.
        commandSystem.SetNetwork(&network);
        network.SetGameSetup(&gameSetup);
        gameSetup.SetNetwork(&network.GetSetupNetwork());
        // Render reads this timer and may do so before a first tick has restarted it, so it needs
        // a starting point now.
        m_TickTimer.Start();
        // The galaxy's own runner plays the tutorial a new game names.
        tutorialHook = &galaxy.GetTutorial();
        // SetGame, SetGameOptions and SetCheckSumSystem hand the galaxy pointers into this object;
        // they are the three links the destructor takes back.
        galaxy.SetGame(this);
        galaxy.SetGameOptions(&m_GalaxyOptions);
        galaxy.SetCheckSumSystem(&checkSumSystem);
        gameEvents.SetGalaxy(&galaxy);
        galaxy.SetGameEventSystem(&gameEvents);
        galaxy.SetSelectionNotices(&UserActionNotices::Get());
        achievements.SetGalaxy(&galaxy);
        achievements.SetGameEvents(&gameEvents);
        // These three parts exist from the start. The camera system's part is added in start-up
        // step 10, once that system is running, and is taken out again in ShutDown.
        gameSaveSystem.SetSavedPart(GameSaveSystem::Part::Selection, &g_Selection);
        gameSaveSystem.SetSavedPart(GameSaveSystem::Part::UserInterface, &g_UserInterface);
        gameSaveSystem.SetSavedPart(GameSaveSystem::Part::GameEventSystem, &gameEvents);
        // The context collects pointers to the objects whose data a changed file can reload. It is
        // filled once here, although polling begins only in start-up step 33 and only if the
        // setting asks for it.
        HotReloadContext& reloads = m_WatchedDataFiles.GetContext();
        reloads.entitySystem = &entitySystem;
        reloads.windowDefs = &windowDefs;
        reloads.playerThemes = &playerThemeSystem;
        reloads.playerPictures = &playerPictureSystem;
        reloads.pipCloudBrushInfos = &pipCloudBrushInfos;
        reloads.brushAnimations = &brushAnimationSystem;
        reloads.explosions = &explosionEffectSystem;
        reloads.exhaustTrailDef = &exhaustTrailDef;
        reloads.coronas = &coronaSystem;
        reloads.postProcess = &postProcess;
        reloads.backgroundLayers = &backgroundLayers;
        // The reload and dump lines go to the HUD's chat (a debug line alone
        // while the HUD is not started).
        reloads.chat = &g_HUD;
        debugDumps.SetChat(reloads.chat);
        debugDumps.SetGalaxy(&galaxy);
        debugMenu.SetDumps(&debugDumps, &m_WatchedDataFiles);
    }

    // Expects that the game was released and its simulation stopped. ShutDown sees to both through
    // ReleaseGame if a game still exists.
    Game::~Game()
    {
        Verify(!m_IsGameCreated);
        Verify(!isSimulationStarted);
        // A program that never shut down still must not leave the galaxy
        // calling a game that is gone.
        galaxy.SetGame(nullptr);
        galaxy.SetGameOptions(nullptr);
        galaxy.SetCheckSumSystem(nullptr);
    }

    // Marks the start of a numbered step. Start-up steps are remembered for ShutDown; steps of the
    // other lists go to the observer alone, if one is set.
    void Game::Step(GameStepList::Enum list, int step)
    {
        if (list == GameStepList::StartUp)
        {
            // Set before the step's work begins, so a step counts as run from its first line on.
            // Example: Step(StartUp, 30) sets bit 30, and ShutDown later finds it and takes the
            // child windows off the root.
            m_StartUpStepsRun.set(step);
        }
        if (m_pStepObserver != nullptr)
        {
            m_pStepObserver->OnGameStep(list, step);
        }
    }

    // The step numbers are more than labels: ShutDown and RestoreSeams ask for them by number, so
    // moving work to another step means changing its undoing there too. Both ways out return true;
    // a failed load shows in state such as m_IsScenarioDefLoaded, not in the result.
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
        InstallDebugSeams();
        if (g_Settings.GetBool(Settings::Index::MeshMock))
        {
            // Switched on ahead of the loading steps, so that whatever they ask of the mesh system
            // already meets the mock.
            g_MeshSystem.EnableMock();
        }

        Step(list, 2);
        if (BrushSystem* brushes = g_Core.GetBrushSystem())
        {
            ReadHeldGameBrushSets(*brushes);
        }
        brushAnimationSystem.Load();
        playerThemeSystem.Load();
        playerPictureSystem.Load();
        PipCloudBrushInfo::LoadLayout(pipCloudBrushInfos);
        // The setters return what they replace. Keeping that in m_Previous lets RestoreSeams put
        // the hooks back as they were; the later steps follow the same pattern.
        m_Previous.playerThemeSystem = PlayerThemeSystem::SetGameSystem(&playerThemeSystem);
        m_Previous.playerPictureSystem = PlayerPictureSystem::SetGameSystem(&playerPictureSystem);
        m_Previous.mainViewAnswers = MainViewInterface::Install(&m_MainViewAnswers);

        Step(list, 3);
        // The definitions come first and the layers built on them follow in step 21. They are
        // undone apart as well: the layers in ShutDown, the definitions at the end in
        // RestoreSeams.
        backgroundLayers.StartUpDefinitions();
        galaxy.SetViewData(&backgroundLayers);
        postProcess.Load();
        ExhaustTrailEffectSystem::LoadDef(exhaustTrailDef);
        m_Previous.exhaustTrailDef = ExhaustTrailEffect::InstallDef(&exhaustTrailDef);

        Step(list, 4);
        if (D3D9* layer = GetDeviceLayer())
        {
            layer->RegisterDeviceChangeCallback(&postProcess);
        }

        Step(list, 5);
        InstallGameCommands();
        commandSystem.StartUp();

        Step(list, 6);
        gameSetup.StartUp();

        Step(list, 7);
        g_ParticleSimulationDefinitionSystem.SetUp();

        Step(list, 8);
        g_UserInputSystem.LoadMappings();

        Step(list, 9);
        g_GameplayConstantsSystem.StartUp();

        Step(list, 10);
        cameraSystem->StartUp(galaxy, windowDefs);
        // Asked for after the camera system has started. ShutDown empties this slot before it
        // shuts the camera system down, so the save system is not left with a pointer into it.
        gameSaveSystem.SetSavedPart(GameSaveSystem::Part::CameraSystem, cameraSystem->GetSavedPart());

        Step(list, 11);
        g_ParticleSimulationSystem.StartUp();
        // The old factory and release hook are taken before GameEffectServices::Install, so that
        // what ShutDown puts back later is the state from before the game's own services.
        m_Previous.effectSimulations = EffectSimulationFactory::Get();
        m_Previous.releaseAllEffects = g_ParticleSimulationSystem.SetReleaseAllEffectsHook(nullptr);
        GameEffectServices::Install();

        Step(list, 12);
        g_HUDColor.LoadColors();
        // Built over the galaxy's player system, so it must be gone before that system's contents
        // are freed; RestoreSeams resets it and ShutDown frees the contents afterwards.
        m_HUDColorState.emplace(*galaxy.GetPlayerSystem());
        m_Previous.hudColorState = g_HUDColor.GetGameState();
        g_HUDColor.SetGameState(&*m_HUDColorState);

        Step(list, 13);
        // The window implementation gets its definitions before it is installed, and the
        // definitions get their layout before RegisterDefs runs, so neither is used half set up.
        WindowImplForGS::Get().SetWindowDefs(&windowDefs);
        m_Previous.windowImpl = WindowImpl::Install(&WindowImplForGS::Get());
        windowDefs.SetLayout(&m_WindowLayout);
        WindowImplForGS::Get().RegisterDefs();

        Step(list, 14);
        StartUpFrontEnd();
        hud->StartUp(windowDefs, m_HUDServices);

        Step(list, 15);
        m_Previous.orderQueries = EntityOrderQueries::Install(&m_OrderQueries);
        m_Previous.userInterface = userInterface;
        // Until here calls through userInterface reached the neutral hub, which is why earlier
        // steps need no null test. The old pointer is saved on the line before, and RestoreSeams
        // sets it again.
        userInterface = &g_UserInterface;
        g_UserInterface.Install(&galaxy);
        userInterface->StartTimer();
        m_Previous.inputState = InputState::Install(&g_UserInputSystem);
        g_UserActionSystem.SetInputUpdateState(&g_UserInputSystem);
        gameEvents.SetFocusTarget(&m_EventFocusAnswers);
        // Needs the HUD window made in step 14, so it cannot move ahead of that step.
        m_HUDSeams.Install(hud->GetHUD(), HUDSeamTargets());

        Step(list, 16);
        g_Cursor.StartUp();

        Step(list, 17);
        g_SkyboxRenderer.StartUp(&galaxy);
        if (D3D9* layer = GetDeviceLayer())
        {
            m_Previous.skyboxes = layer->SetScreenShotSkyboxes(&g_SkyboxRenderer);
        }
        // The hook asks the renderer for its cube map at each call and keeps none itself, so a map
        // replaced later is the one returned.
        m_Previous.shieldCube = ShieldEffect::SetEnvironmentCubeHook([]() { return g_SkyboxRenderer.GetCubeMap(); });

        Step(list, 18);
        windowDefs.Register(&g_GameLoadingSystem.def, &g_GameLoadingSystem, GameLoadingSystem::DEF_NAME);
        // The load screen reads its brushes only while it shows.
        if (BrushSystem* brushes = g_Core.GetBrushSystem())
        {
            FindOrAddWindowBrushSet(*brushes, GameLoadingSystem::BRUSH_SET_NAME);
        }

        Step(list, 19);
        MoveToRenderer::StartUp();

        Step(list, 20);
        // Unloading first makes the load start from an empty set of themes, whatever was loaded
        // before.
        g_MusicSystem.UnloadThemes();
        g_MusicSystem.Load();
        // Like the HUD colour state, this reads the player system, so g_MusicSystem must let go of
        // it and it must be reset before the player system's contents go.
        m_MusicState.emplace(*galaxy.GetPlayerSystem());
        m_Previous.musicState = g_MusicSystem.GetGameState();
        g_MusicSystem.SetGameState(&*m_MusicState);
        m_Previous.soundPauseState = g_SoundSystem.GetPauseState();
        g_SoundSystem.SetPauseState(&m_SoundPauseState);

        Step(list, 21);
        backgroundLayers.StartUpLayers();
        // The camera system now points into backgroundLayers, and two lines on the layers are
        // given the camera's mesh renderer. ShutDown sets both pointers to null before it shuts
        // the layers down.
        cameraSystem->SetFarStars(&backgroundLayers.farStars);
        coronaSystem.Load();
        backgroundLayers.SetMeshRenderer(cameraSystem->GetMeshRenderer(0));
        if (EntityMeshRenderer* renderer = cameraSystem->GetMeshRenderer(0))
        {
            // The renderer is given the address of isSimulationStarted and not its present value,
            // since simulations start and stop many times after this step.
            renderer->SetSources({&coronaSystem, &postProcess, &isSimulationStarted});
        }

        Step(list, 22);
        cameraSystem->LoadControllerSettings();

        Step(list, 23);
        nameSystem.PickNames();

        Step(list, 24);
        explosionEffectSystem.LoadDefs();
        m_Previous.explosionEffectSystem = ExplosionEffectSystem::Install(&explosionEffectSystem);

        Step(list, 25);
        // Installed before the load: a reference entity with weapons builds
        // them from the "Weapon" definition through the global system.
        m_Previous.entitySystem = g_EntitySystem;
        g_EntitySystem = &entitySystem;
        entitySystem.LoadAll();
        entityPool.SetPoolCapacities();

        Step(list, 26);
        gameEvents.LoadGameEventData();

        Step(list, 27);
        // The scenarios name entity definitions: without them (each fault
        // said as it was read) every name would be said again, and no game
        // starts anyway.
        m_IsScenarioDefLoaded = !entitySystem.HasLoadFailed() && galaxyScenarioDef.LoadFile();

        Step(list, 28);
        // From this line on a second StartUp is turned away, because the check at the top tests
        // this pointer. ShutDown resets it, which allows a new start-up.
        m_statsScreen = std::make_unique<StatsScreen>(m_StatsScreenAnswers);
        m_statsScreen->tabWindow.animations = &brushAnimationSystem;
        windowDefs.Register(m_statsScreen.get(), m_statsScreen.get(), StatsScreen::DEF_NAME);
        windowDefs.Register(&m_statsScreen->playerButtonDef, nullptr, StatsScreen::PLAYER_BUTTON_DEF_NAME);

        Step(list, 29);
        windowDefs.Register(&hudIconDef, nullptr, u"HUDIcon");
        m_Previous.hudIconDef = HUDIcon::SetDef(&hudIconDef);
        if (WindowDef* cardDef = infoCardWindow->GetDef())
        {
            windowDefs.Register(cardDef, infoCardWindow->GetWindow(), u"InfoCard");
        }

        Step(list, 30);
        {
            // The root gets the windows in list order, the message window last. m_RootChildren
            // remembers exactly those that were added, so that ShutDown removes the same ones.
            Window& root = g_MainWindow.GetProxyChild();
            m_RootChildren = {};
            int count = 0;
            Window* const statsScreen = m_statsScreen.get();
            for (Window* child : {frontEnd->GetWindow(), hud->GetWindow(), statsScreen, infoCardWindow->GetWindow(),
                                  static_cast<Window*>(&g_MessageWindow)})
            {
                // Missing windows are skipped and the rest move up. Example: with no front end
                // window, the HUD's window takes slot 0 and the other three follow it in slots 1
                // to 3.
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
        // Comes after step 30, when the front end's window is already part of the root's tree.
        // ShutDown leaves the front end before it takes the windows out again.
        frontEnd->EnterFirstScreen();

        Step(list, 33);
        m_ParticleServices.SetWatchedFiles(watchedFiles);
        m_ParticleServices.SetChat(m_WatchedDataFiles.GetContext().chat);
        m_ParticleServices.SetMeshRenderer(cameraSystem->GetMeshRenderer(0));
        m_Previous.particleServices = ParticleGameServices::Install(&m_ParticleServices);
        // Both effect systems' reload lines go where the other reload lines go.
        const auto postReloadLine = [](const char16_t* text) { g_Game.m_WatchedDataFiles.GetContext().PostLine(text); };
        // The lambda captures nothing and finds the reload context through the global g_Game, so
        // one plain function can serve both effect systems. The hooks it replaces are kept for
        // ShutDown.
        m_Previous.explosionReloadLines = ExplosionEffectSystem::SetReloadMessageHook(postReloadLine);
        m_Previous.exhaustTrailReloadLines = ExhaustTrailEffectSystem::SetReloadMessageHook(postReloadLine);
        // Latched: a setting switched during the game changes nothing until
        // the next start-up.
        m_IsWatchingFiles = g_Settings.GetBool(Settings::Index::IsWatchedFilesOn);
        if (m_IsWatchingFiles)
        {
            watchedFiles->StartPolling();
            g_GameLoadingSystem.SetWatchedFiles(watchedFiles);
        }

        Step(list, 34);
        // Runs whether or not polling was started. While watching is on, StartSimulation registers
        // the files again for each game.
        watchedFiles->RegisterDataFiles();

        Step(list, 35);
        achievements.StartUp();
        ignoreSystem.Load();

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
            // Registered this late because OnDeviceReset resizes the camera system and the main
            // window, which the steps before this one have set up. The post process registered for
            // itself in step 4.
            layer->RegisterDeviceChangeCallback(this);
        }

        Step(list, 38);
        if (g_Settings.GetBool(Settings::Index::AutoStartGame))
        {
            // Stays the last step: it sets up and starts a game, which leans on the definitions,
            // windows and network made ready above.
            AutoStartGame();
        }
        return true;
    }

    // The services are handed over before CreateScreens, so the screens find them when they are
    // made. The lobby screens exist only after that call, hence the network learns of them last.
    void Game::StartUpFrontEnd()
    {
        FrontEndServices services;
        services.windowDefs = &windowDefs;
        services.cameraSystem = cameraSystem;
        services.hud = hud;
        services.entityPool = &entityPool;
        services.galaxyGame = this;
        services.galaxyOptions = &m_GalaxyOptions;
        services.brushAnimations = &brushAnimationSystem;
        services.savedGames = &gameSaveSystem;
        services.optionPages = m_pOptionPageSources;
        services.lobbySetup = &m_LobbyScreenSetup;
        services.orvixServices = &m_OrvixScreenServices;
        services.lanSetup = &m_LanScreenSetup;
        services.achievements = &achievements;
        m_FrontEnd.SetServices(services);
        frontEnd->CreateScreens();
        network.SetLobbyScreens(frontEnd->GetLobbyScreens());
    }

    // The HUD may have no window and the window may have no escape menu; in either case there is
    // nothing to update.
    void Game::UpdateEscapeMenuFrame()
    {
        if (HUD* hudWindow = hud->GetHUD())
        {
            if (EscapeMenuScreen* menu = hudWindow->GetEscapeMenu())
            {
                menu->UpdateFrame();
            }
        }
    }

    // Starts a skirmish on a fixed built-in scenario, with the local player's name and pictures
    // taken from the settings. The local variable galaxy is a GalaxySetup and hides the member of
    // the same name.
    void Game::AutoStartGame()
    {
        GalaxySetup galaxy;
        galaxy.scenarioFileName = AUTO_START_SCENARIO;
        galaxy.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
        PlayerSetup players;
        players.SetUpRandomizerPreview(gameSetup.GetLocalPlayerName(),
                                       g_Settings.GetInt(Settings::Index::PlayerThemeIndex),
                                       g_Settings.GetInt(Settings::Index::PlayerPictureIndex),
                                       g_Settings.GetInt(Settings::Index::PlayerColorIndex));
        // Set after the preview set-up has filled in the players, so that the type given here is
        // the one that stands.
        players.SetType(PlayerSetupType::SinglePlayerSkirmish);
        gameSetup.SetupAndStartGame(galaxy, players);
        // The skipped intro screens would have allowed it.
        g_MusicSystem.SetAllowMusic(true);
    }

    // Takes the program down in its own order, which is not the plain reverse of StartUp. Most
    // undoing asks first whether its start-up step ran, so what was not built is left alone. The
    // network, the command system and the discovery client are stopped without such a test.
    void Game::ShutDown()
    {
        constexpr GameStepList::Enum list = GameStepList::ShutDown;

        Step(list, 1);
        if (m_IsGameCreated)
        {
            // A game still running at program end is released without writing its statistics.
            ReleaseGame(false);
        }

        Step(list, 2);
        // The front end is left while its windows still hang in the root's tree; the block after
        // this one takes them out.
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
        if (m_statsScreen != nullptr)
        {
            // Both definitions belong to the statistics screen object, so the window definitions
            // must drop them before reset destroys it.
            windowDefs.Unregister(&m_statsScreen->playerButtonDef);
            windowDefs.Unregister(m_statsScreen.get());
            m_statsScreen.reset();
        }

        Step(list, 4);
        if (WasStartUpStepRun(31))
        {
            g_TextureSystem.DestroyTurbulenceTexture();
        }

        Step(list, 5);
        // Here the loaded data goes. The hooks that point at these systems stay in place until
        // RestoreSeams.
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
            // The held brush sets go after the themes, pictures and pip clouds have let go of
            // theirs.
            if (BrushSystem* brushes = g_Core.GetBrushSystem())
            {
                ClearHeldGameBrushSets(*brushes);
            }
        }
        if (WasStartUpStepRun(20))
        {
            g_MusicSystem.UnloadThemes();
        }
        if (WasStartUpStepRun(21))
        {
            // The pointers between the camera system, the layers and the mesh renderer are cut
            // first, and only then are the layers shut down and the coronas released. The other
            // order would leave the renderer with sources that are already gone.
            cameraSystem->SetFarStars(nullptr);
            backgroundLayers.SetMeshRenderer(nullptr);
            backgroundLayers.ShutDownLayers();
            if (EntityMeshRenderer* renderer = cameraSystem->GetMeshRenderer(0))
            {
                renderer->SetSources({});
            }
            coronaSystem.Release();
        }
        if (WasStartUpStepRun(19))
        {
            MoveToRenderer::ShutDown();
        }
        if (WasStartUpStepRun(17))
        {
            // The game's hook asks g_SkyboxRenderer for its cube map, so it is replaced before the
            // renderer shuts down. The same holds for the screen shot skyboxes.
            ShieldEffect::SetEnvironmentCubeHook(m_Previous.shieldCube);
            if (D3D9* layer = GetDeviceLayer())
            {
                layer->SetScreenShotSkyboxes(m_Previous.skyboxes);
            }
            g_SkyboxRenderer.ShutDown();
        }

        Step(list, 6);
        if (WasStartUpStepRun(18))
        {
            windowDefs.Unregister(&g_GameLoadingSystem.def);
        }
        if (WasStartUpStepRun(29))
        {
            // HUDIcon gets its earlier definition back before the game's own one is unregistered,
            // so it does not go on using a withdrawn definition.
            HUDIcon::SetDef(m_Previous.hudIconDef);
            windowDefs.Unregister(&hudIconDef);
            if (WindowDef* cardDef = infoCardWindow->GetDef())
            {
                // No card outlives the game's entities.
                infoCardWindow->Close();
                windowDefs.Unregister(cardDef);
            }
        }
        if (WasStartUpStepRun(30))
        {
            windowDefs.Unregister(&g_MessageWindow);
            g_MainWindow.GetProxyChild().RemoveChild(&g_MessageWindow);
            // The message window was the last child remembered here. Clearing the list leaves no
            // window pointers behind for a later start-up.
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
            // The network holds the lobby screens that DestroyScreens is about to destroy, so it
            // must forget them first.
            network.SetLobbyScreens(nullptr);
            frontEnd->DestroyScreens();
        }
        // Nothing draws a card from here on; the cached lines go with the windows.
        InfoCardStringInfo::ClearCache();
        if (WasStartUpStepRun(11))
        {
            // Uninstall runs before the old factory and release hook are put back, so it cannot
            // undo what the two Install and Set calls below restore.
            GameEffectServices::Uninstall();
            g_ParticleSimulationSystem.Shutdown();
            EffectSimulationFactory::Install(m_Previous.effectSimulations);
            g_ParticleSimulationSystem.SetReleaseAllEffectsHook(m_Previous.releaseAllEffects);
        }
        if (WasStartUpStepRun(10))
        {
            gameSaveSystem.SetSavedPart(GameSaveSystem::Part::CameraSystem, nullptr);
            cameraSystem->ShutDown(windowDefs);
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
        // With the callback taken away first, nothing is reported to its receiver while the client
        // stops.
        discoveryClient.SetCallback(nullptr);
        discoveryClient.Stop();
        networkSystem->ShutDown();
        commandSystem.ShutDown();

        Step(list, 9);
        if (WasStartUpStepRun(4))
        {
            if (D3D9* layer = GetDeviceLayer())
            {
                // Leaving a live device: its render targets go back now.
                postProcess.OnDeviceLost();
                layer->UnregisterDeviceChangeCallback(&postProcess);
            }
        }
        if (WasStartUpStepRun(16))
        {
            g_Cursor.Shutdown();
        }

        Step(list, 10);
        if (WasStartUpStepRun(25))
        {
            // Entities go before the definitions they were made from.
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
        if (WasStartUpStepRun(35))
        {
            ignoreSystem.Clear();
        }

        Step(list, 11);
        networkSystem->CloseBroadcastSockets();

        Step(list, 12);
        // Asks the latched flag and not a step number: step 33 may well have run without starting
        // the polling. The loading system drops its pointer before polling stops.
        if (m_IsWatchingFiles)
        {
            g_GameLoadingSystem.SetWatchedFiles(nullptr);
            watchedFiles->StopPolling();
            m_IsWatchingFiles = false;
        }
        debugDumps.CloseRenderingDumps();
        if (WasStartUpStepRun(33))
        {
            ParticleGameServices::Install(m_Previous.particleServices);
            ExplosionEffectSystem::SetReloadMessageHook(m_Previous.explosionReloadLines);
            ExhaustTrailEffectSystem::SetReloadMessageHook(m_Previous.exhaustTrailReloadLines);
            m_ParticleServices.SetWatchedFiles(nullptr);
            m_ParticleServices.SetMeshRenderer(nullptr);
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
        // Cleared after RestoreSeams, which still reads these bits. A later StartUp then begins
        // with no step marked.
        m_StartUpStepsRun.reset();
        m_IsStartedUp = false;
    }

    // Puts the hooks back, group by group, for the start-up steps that ran. It is called near the
    // end of ShutDown so that the systems can still reach their hooks while they shut down.
    void Game::RestoreSeams()
    {
        if (WasStartUpStepRun(1))
        {
            RestoreDebugSeams();
        }
        if (WasStartUpStepRun(2))
        {
            PlayerThemeSystem::SetGameSystem(m_Previous.playerThemeSystem);
            PlayerPictureSystem::SetGameSystem(m_Previous.playerPictureSystem);
            MainViewInterface::Install(m_Previous.mainViewAnswers);
        }
        if (WasStartUpStepRun(3))
        {
            ExhaustTrailEffect::InstallDef(m_Previous.exhaustTrailDef);
            galaxy.SetViewData(nullptr);
            backgroundLayers.ShutDownDefinitions();
        }
        if (WasStartUpStepRun(12))
        {
            // The global lets go of the state first and the state is destroyed after that;
            // swapped, g_HUDColor would point at a dead object in between. The music block below
            // keeps the same order.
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
            gameEvents.SetFocusTarget(nullptr);
            g_UserActionSystem.SetInputUpdateState(nullptr);
            InputState::Install(m_Previous.inputState);
            g_UserInterface.Uninstall();
            // Returns to the pointer from before step 15, the neutral hub after a first start-up,
            // so calls through it still have something to answer them.
            userInterface = m_Previous.userInterface;
            EntityOrderQueries::Install(m_Previous.orderQueries);
            m_HUDSeams.Restore(HUDSeamTargets());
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
        // The saved hooks have been used up. Emptying them keeps old pointers from living on into
        // the next start-up.
        m_Previous = PreviousSeams();
    }

    // Install and Restore both take their targets from here, so the HUD seams are undone on the
    // same objects they were set on.
    GameHUDSeams::Targets Game::HUDSeamTargets()
    {
        return {galaxy, network, gameSaveSystem, m_EventFocusAnswers, m_MainViewAnswers, *infoCardWindow};
    }

    // Advances the game by one frame without drawing. The frame time is not used: the number of
    // steps sets the pace, so a local game with m_SimulationStepsPerFrame at 4 runs up to four
    // ticks per call, however long the frame took.
    void Game::Update(float /*frameTime*/)
    {
        constexpr GameStepList::Enum list = GameStepList::Update;

        Step(list, 1);
        // The network goes first, so that what arrived since the last frame can already count in
        // this frame's steps.
        networkSystem->Update();
        discoveryClient.Update();
        // A start that built no galaxy is given up before a tick can run.
        gameSetup.RunFailedStart();

        Step(list, 2);
        // SimulationStep counts this up again, so it stays 0 for a frame in which a front end
        // screen shows.
        m_LastSimulationStepCount = 0;
        if (frontEnd->IsScreenShownOrPending())
        {
            frontEnd->RunPreviewTick();
            // A running game moves the starscape in each tick instead, so the background keeps
            // moving in both states.
            backgroundLayers.StepStarscape();
        }
        else
        {
            // A networked game (host included) is paced by its tick grants,
            // never by the single-player speed.
            const int steps = networkSystem->IsGameClientConnected() ? 1 : m_SimulationStepsPerFrame;
            // A screen that comes up within the frame's steps (the game
            // ended here) stops them: no step runs while a screen shows, nor
            // while the game is held at its tick.
            for (int i = 0; i < steps && !frontEnd->IsScreenShownOrPending() && !frontEnd->IsTickHeld(); ++i)
            {
                SimulationStep();
            }
            // A quit asked for inside a tick ends the game only now.
            gameSetup.RunRequestedQuit();
        }

        Step(list, 3);
        // Developer powers act in a local game only; the one-shot
        // variables are cleared either way.
        DebugActions::Update(galaxy, g_Selection, m_IsGameCreated && !IsNetworkGame());

        Step(list, 4);
        watchedFiles->CheckChangedFiles();
    }

    // The galaxy object outlives the single game, so its player index cannot tell whether a game
    // exists. The -1 says there is none, and the users of this value here test for a negative
    // index.
    int Game::GetLocalPlayerIndex() const { return m_IsGameCreated ? galaxy.GetActivePlayerIndex() : -1; }

    const PlayerSetup* Game::GetPlayerSetup() const
    {
        const PlayerSystem* players = m_IsGameCreated ? galaxy.GetPlayerSystem() : nullptr;
        return players != nullptr ? &players->GetPlayerSetup() : nullptr;
    }

    bool Game::IsPlayingBackRecording() const { return stateHooks->IsPlayingBack(); }

    bool Game::IsPlaybackAllVisible() const { return stateHooks->IsPlaybackAllVisible(); }

    // Gives null without a game, without a player system, or for an index outside the list.
    // Example: with four players the indices 0 to 3 are accepted and 4 gives null.
    IPlayer* Game::LocalIPlayer() const
    {
        const int localPlayerIndex = GetLocalPlayerIndex();
        const PlayerSystem* players = m_IsGameCreated ? galaxy.GetPlayerSystem() : nullptr;
        if (players == nullptr || localPlayerIndex < 0 || localPlayerIndex >= players->GetAllPlayersCount())
        {
            return nullptr;
        }
        return PlayerOf(players->GetAnyPlayer(localPlayerIndex));
    }

    // Local and network games pause by different means: a local one by a count of nested pauses, a
    // network one by a single flag. The connection decides which of them is read.
    bool Game::IsPaused() const
    {
        return networkSystem->IsGameClientConnected() ? m_IsMultiPlayerPaused : m_PauseCount > 0;
    }

    // One step is a chance to tick, not a tick for certain: pausing, missing grants or a host
    // migration may leave the game time where it is. The migration is dealt with first and, while
    // it lasts, replaces the normal pacing.
    void Game::SimulationStep()
    {
        // Counted before the check below, so the figure is of steps asked for, even when no
        // simulation is running.
        ++m_LastSimulationStepCount;
        if (!isSimulationStarted)
        {
            return;
        }
        // Taken before UpdateMigrationChecks, which may end the migration. True here and false
        // after that call marks the one step in which it ended; if this machine then has a server
        // set up, it is the new host.
        const bool wasMigrating = commandSystem.GetNetwork().IsMigrating();
        networkSystem->UpdateMigrationChecks();
        eventHooks->UpdateAchievements();
        if (commandSystem.GetNetwork().IsMigrating())
        {
            UpdateMigrationTicks();
            return;
        }
        if (wasMigrating && commandSystem.GetNetwork().IsServerSetUp())
        {
            multiPlayerUpdate.OnBecameHostByMigration(GetPacingPlayers());
        }
        // Reached only outside a migration, so reports held back during one can go out now, ahead
        // of the normal updates.
        SendHeldProgressReports();
        // A host plays as well, so in a network game this block and the client's ticks below can
        // both run in one step.
        if (commandSystem.GetNetwork().IsServerSetUp())
        {
            UpdateServer();
        }
        if (networkSystem->IsGameClientConnected())
        {
            UpdateMultiPlayerTicks();
        }
        else
        {
            UpdateSinglePlayerTick();
        }
    }

    // Gathers the pointers the pacing code needs, fresh for each use, since they lead into the
    // player system of the current game and must not be kept past it. Without a game the struct is
    // returned as it was made.
    MultiPlayerUpdate::Players Game::GetPacingPlayers() const
    {
        MultiPlayerUpdate::Players players;
        const PlayerSystem* playerSystem = m_IsGameCreated ? galaxy.GetPlayerSystem() : nullptr;
        if (playerSystem == nullptr)
        {
            return players;
        }
        players.setup = &playerSystem->GetPlayerSetup();
        players.localNetworkPlayerID = players.setup->GetTransport().GetLocalNetworkPlayerID();
        players.localPlayerIndex = playerSystem->GetActivePlayerIndex();
        const int count = playerSystem->GetAllPlayersCount();
        // Bounded by the slots and by the players present. Example: with six players, states 0 to
        // 5 are filled and the rest stay as the struct made them; players beyond the last slot are
        // left out.
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT && slot < count; ++slot)
        {
            players.states[slot] = PlayerOf(playerSystem->GetAnyPlayer(slot));
        }
        return players;
    }

    void Game::UpdateServer()
    {
        // The tolerance is read from the settings at each call, so a changed value counts from the
        // next step on.
        multiPlayerUpdate.UpdateServer(GetPacingPlayers(),
                                       g_Settings.GetInt(Settings::Index::LaggingPlayersToleranceForDropping),
                                       m_IsMultiPlayerPaused, *networkSystem, commandSystem);
    }

    // Uses up ticks that were already granted, one per step, while there is no host to grant more.
    // Example: with three queued, three steps run one tick each, and the following steps run none
    // unless more are queued.
    void Game::UpdateMigrationTicks()
    {
        if (multiPlayerUpdate.serverUpdateTicksQueued > 0)
        {
            KVAR_DEBUG_PRINT(u"doing migration simulation update.\n");
            --multiPlayerUpdate.serverUpdateTicksQueued;
            // True for ticks 0, 100, 200 and so on. The report is made before the tick runs, so
            // one marked 200 describes the game as tick 199 left it. UpdateMultiPlayerTicks
            // reports at the same interval.
            if (g_TimeSystem.GetGameTimeTick() % 100 == 0)
            {
                SendProgressReport();
            }
            SimulationTick();
        }
    }

    // Tells the host how far this machine has come: its tick, the check sum of its state, its
    // average tick time and the player's action count. Without a local player there is no one to
    // report for, and nothing is sent.
    void Game::SendProgressReport()
    {
        const int localPlayerIndex = GetLocalPlayerIndex();
        if (localPlayerIndex < 0)
        {
            return;
        }
        MultiPlayerUpdate::ProgressReport report;
        report.playerIndex = localPlayerIndex;
        report.gameTimeTick = g_TimeSystem.GetGameTimeTick();
        report.checkSum = stateHooks->GetSyncCheckSum();
        report.simulationUpdateTime = multiPlayerUpdate.GetAverageUpdateTime();
        const IPlayer* local = LocalIPlayer();
        report.userActionCount = local != nullptr ? local->GetClientInfo().userActionCount : 0.0f;
        // Without a host the report would be lost, and the new host would
        // wait for it for good.
        if (commandSystem.GetNetwork().IsMigrating())
        {
            multiPlayerUpdate.HoldReport(report);
            return;
        }
        SendReport(report);
    }

    // Serves fresh and held reports alike. The values come from the report and are not read anew,
    // so a held one still carries the tick and check sum of the moment it was made.
    void Game::SendReport(const MultiPlayerUpdate::ProgressReport& report)
    {
        SimulationUpdatedCommand command;
        command.playerIndex = report.playerIndex;
        command.gameTimeTick = report.gameTimeTick;
        command.checkSum = report.checkSum;
        command.simulationUpdateTime = report.simulationUpdateTime;
        command.userActionCount = report.userActionCount;
        commandSystem.SendCommand(command);
    }

    void Game::SendHeldProgressReports()
    {
        if (multiPlayerUpdate.GetHeldReportCount() == 0)
        {
            return;
        }
        // A machine that gave its migration up plays on alone: nobody waits
        // for its reports.
        if (networkSystem->IsGameClientConnected())
        {
            for (int i = 0; i < multiPlayerUpdate.GetHeldReportCount(); ++i)
            {
                SendReport(multiPlayerUpdate.GetHeldReport(i));
            }
        }
        // Cleared whether they were sent or not, so that old reports do not turn up after a later
        // migration.
        multiPlayerUpdate.ClearHeldReports();
    }

    // Runs the ticks that multiPlayerUpdate allows for this step and gives back those it could not
    // run.
    void Game::UpdateMultiPlayerTicks()
    {
        const int count = multiPlayerUpdate.GetNumTicksToRun(*interfaceHooks);
        for (int i = 0; i < count; ++i)
        {
            // A screen that came up in the frame's first tick (the game
            // ended here), or a hold that began in it, stops the second; it
            // stays granted and queued.
            if (frontEnd->IsScreenShownOrPending() || frontEnd->IsTickHeld())
            {
                // Gives back the ticks not run. Example: with a count of 2 and a screen that came
                // up in the first tick, i is 1 and 2 - 1 = 1 tick returns to the queue.
                multiPlayerUpdate.serverUpdateTicksQueued += count - i;
                break;
            }
            if (g_TimeSystem.GetGameTimeTick() % 100 == 0)
            {
                SendProgressReport();
            }
            // BeginTick and EndTick enclose the tick alone; sending the progress report stays
            // outside the span they mark.
            multiPlayerUpdate.BeginTick();
            SimulationTick();
            multiPlayerUpdate.EndTick();
        }
        // "Fake Lag of CPU": the machine seems that much slower.
        if (const int delay = debugMenu.GetCPULagMilliseconds(); delay > 0)
        {
            // Measures the sleep and does not rely on the number asked for, as a sleep may last
            // longer. The delay comes once per call, not once per tick.
            const float before = g_TimeSystem.GetRealTime();
            Platform::Sleep(uint32_t(delay));
            multiPlayerUpdate.AddTickDuration(g_TimeSystem.GetRealTime() - before);
        }
    }

    // Runs at most one tick. Pausing forbids it, a requested single step allows it again, and a
    // recording with no ticks left forbids it in the end, whatever was decided before.
    void Game::UpdateSinglePlayerTick()
    {
        bool runTick = true;
        bool takeScreenShot = false;
        if (IsPaused())
        {
            runTick = false;
            // Example: three requests made while paused set the count to 3; the next three calls
            // run one tick each and bring it back to 0, and the game stands still again.
            if (m_SingleStepCount > 0)
            {
                --m_SingleStepCount;
                runTick = true;
                takeScreenShot = debugMenu.IsOn(GameDebugMenu::Switch::TakeScreenShotOnSingleStep);
            }
        }
        if (stateHooks->IsPlayingBack() && !stateHooks->HasRecordedTickLeft())
        {
            runTick = false;
        }
        if (!runTick)
        {
            return;
        }
        interfaceHooks->CloseStarvingNetworkPage();
        SimulationTick();
        // A local game runs without grants, but uses one up if it is queued. The test keeps the
        // count from falling below 0.
        if (multiPlayerUpdate.serverUpdateTicksQueued > 0)
        {
            --multiPlayerUpdate.serverUpdateTicksQueued;
        }
        // Scheduled after the tick, so commands given meanwhile are carried out by
        // ExecuteSimulationCommands in a later tick and not in the middle of this one.
        commandSystem.SchedulePendingCommands();
        if (takeScreenShot)
        {
            // Taken after the tick, so the picture is asked for when the single step has already
            // changed the game.
            SaveSingleStepScreenShot();
        }
    }

    // Moves the game on by one fixed tick of 0.01 seconds. Network games and recordings rely on
    // the same work in the same order, so commands come before the galaxy's update and check sums
    // after it. A step moved here changes the outcome of a tick and not just its timing.
    void Game::SimulationTick()
    {
        constexpr GameStepList::Enum list = GameStepList::Tick;

        Step(list, 1);
        // Restarted at the start of the tick; Render reads how far real time has run on since
        // then.
        m_TickTimer.Start();
        SimulationTickTime::MarkTick();

        Step(list, 2);
        // Comes before the commands of this tick are carried out, so it sees the galaxy as the
        // last tick left it.
        stateHooks->RecordTick(galaxy);

        Step(list, 3);
        commandSystem.ExecuteSimulationCommands();

        Step(list, 4);
        // A type of -1 means the game has no tutorial. It is tested first, so the hook is not
        // asked in an ordinary game.
        if (galaxy.GetGalaxySetup().tutorialType != -1 && tutorialHook->IsActive())
        {
            tutorialHook->RunStep(galaxy);
        }

        Step(list, 5);
        galaxy.Update();

        Step(list, 6);
        // Taken right after the galaxy's update, so the sums cover what this tick's commands and
        // movements did.
        stateHooks->TakeCheckSums(galaxy);

        Step(list, 7);
        stateHooks->SampleStatistics(galaxy);

        Step(list, 8);
        eventHooks->UpdateEvents(galaxy);

        Step(list, 9);
        stateHooks->CheckAutoSave(galaxy);

        Step(list, 10);
        // Adds a fixed amount per tick, so particle time follows the ticks and stands still while
        // the game is paused. The particles themselves are updated in Render, by UpdateAll.
        g_ParticleSimulationSystem.AccumulateTime(0.05f);

        Step(list, 11);
        backgroundLayers.StepStarscape();

        Step(list, 12);
        // The clock moves last, so the steps above share one tick number.
        g_TimeSystem.AdvanceGameTime();
        // Sums the game time passed since the last frame drawn, and Render sets it back to 0.
        // Example: four ticks between two frames make 0.04 seconds.
        m_SimulatedTimeSinceRender += 0.01f;
    }

    // Requests pile up, one tick each, and are ignored while the game runs. Those left over are
    // dropped when the game is released.
    void Game::RequestSingleStep()
    {
        if (IsPaused())
        {
            ++m_SingleStepCount;
        }
    }

    float Game::GetGameTimeSinceTick(int tick) const
    {
        // Adds the part of a tick gone by since the last one, so that what is drawn moves between
        // ticks. Example: at tick 250, asked about tick 200 with an offset of 0.004, the answer is
        // 50 * 0.01 + 0.004 = 0.504 seconds.
        return static_cast<float>(g_TimeSystem.GetGameTimeTick() - tick) * 0.01f + m_RenderTimeOffset;
    }

    int Game::GetMaxServerTicksQueued() const
    {
        return multiPlayerUpdate.GetMaxServerTicksQueued(GetPacingPlayers(), *networkSystem);
    }

    // An index outside the slots, or a slot without a player, gives 0 ticks, so callers may ask
    // about an empty slot.
    int Game::GetPlayerLatencyTicks(int playerIndex) const
    {
        const MultiPlayerUpdate::Players players = GetPacingPlayers();
        if (playerIndex < 0 || playerIndex >= PlayerSetup::SLOT_COUNT || players.states[playerIndex] == nullptr)
        {
            return 0;
        }
        return MultiPlayerUpdate::GetPlayerLatencyTicks(*players.states[playerIndex],
                                                        networkSystem->GetPlayerLatency(playerIndex));
    }

    // Marks that a game exists, which is not yet a running simulation: StartSimulation expects
    // this call to have been made. ReleaseGame is its counterpart.
    void Game::CreateGame()
    {
        KVAR_DEBUG_PRINT(u"Game: CreateGame.\n");
        VerifyText(!m_IsGameCreated, u"!m_IsGameCreated");
        m_IsGameCreated = true;
        commandSystem.SetGalaxy(&galaxy);
        gameSaveSystem.OnGameCreated();
    }

    void Game::ReleaseGame(bool writeStatistics)
    {
        KVAR_DEBUG_PRINT(u"Game: ReleaseGame.\n");
        VerifyText(m_IsGameCreated, u"m_IsGameCreated");
        // Cleared first, so for the rest of the release GetLocalPlayerIndex gives -1 and
        // LocalIPlayer gives null, although the galaxy is still there.
        m_IsGameCreated = false;
        // Both kinds of pause start from nothing again, or the next game would begin paused or
        // with part of its allowed pauses spent.
        m_PauseCount = 0;
        m_SingleStepCount = 0;
        m_IsMultiPlayerPaused = false;
        m_MultiPlayerPauseCount = 0;
        networkSystem->StopGame();
        // A game can be released without a running simulation, for instance when StartSimulation
        // returned false.
        if (isSimulationStarted)
        {
            StopSimulation(writeStatistics);
        }
        commandSystem.Reset();
        EffectSystems::ReleaseAll();
        eventHooks->ResetEvents();
    }

    // Builds the galaxy from a setup or loads it from a save, then starts the simulation over it.
    // On false the galaxy is shut down again and isSimulationStarted stays false; the created game
    // itself remains and still has to be released.
    bool Game::StartSimulation(int randomSeed, const GalaxySetup& setup)
    {
        networkSystem->CloseLanResponder();
        VerifyText(m_IsGameCreated, u"m_IsGameCreated");
        VerifyText(!isSimulationStarted, u"!isSimulationStarted");

        g_TimeSystem.SetGameTime(0, 0.0);
        KVAR_DEBUG_PRINT(u"TimeSystem: GameTime Set. [Tick=%d] [Seconds=%.2f]\n", 0, 0.0);

        // A new game starts at the first speed of the table, whatever the last one was set to.
        m_SimulationStepsPerFrame = GAME_SPEEDS[0];
        stateHooks->ResetStatistics();
        TakeBountyStep(hud);

        bool isBuilt = false;
        if (setup.savedGameType == GameSaveType::Invalid)
        {
            // Seeded before the galaxy is built, so that the same seed and setup lead to the same
            // galaxy on the machines of a network game.
            g_Core.GetDeterministicRandomStream().Seed(randomSeed);
            galaxy.Startup(setup);
            // A setup that names no galaxy at all (a test world's) builds
            // none and runs empty; one that names a galaxy that could not
            // be built does not start.
            const bool namesGalaxy =
                setup.useRandomScenario || setup.scenarioFileLocation != GalaxyScenarioFileLocation::Invalid;
            // Example: a setup with no random scenario and an Invalid location names no galaxy, so
            // the game counts as built although the galaxy has not started.
            isBuilt = galaxy.IsStartedUp() || !namesGalaxy;
        }
        else if (stateHooks->LoadGame(galaxy, setup))
        {
            isBuilt = true;
            // The humans of a saved game play themselves.
            const PlayerSystem* players = galaxy.GetPlayerSystem();
            // Goes over the setup's slots; one past the end of the player list gives null and is
            // skipped.
            for (int slot = 0; players != nullptr && slot < PlayerSetup::SLOT_COUNT; ++slot)
            {
                IPlayer* player = slot < players->GetAllPlayersCount() ? PlayerOf(players->GetAnyPlayer(slot)) : nullptr;
                if (player != nullptr && players->GetPlayerSetup().GetSlot(slot).status == PlayerSetupSlotStatus::Human)
                {
                    player->SetPlayerAIControlActive(false);
                    player->SetUnitAIControlActive(false);
                }
            }
        }
        if (!isBuilt)
        {
            // A load that failed after its galaxy read leaves a started
            // galaxy behind; nothing of a game that does not start may stay
            // for the next one, nor may its empty galaxy tick.
            // Its entities go as a refused read's do: a galaxy refused for
            // links that do not hold let go of them, and the checks that
            // each entity left its lists in order have nothing to check.
            if (galaxy.IsStartedUp())
            {
                // Must live through the Shutdown below it. It ends with this block, so later
                // shutdowns get their usual checks again.
                const RefusedRead::Discard discard;
                galaxy.Shutdown(false);
            }
            stateHooks->ResetStatistics();
            g_TimeSystem.SetGameTime(0, 0.0);
            // StopSimulation would do this at the end of a game, but it does not run for one that
            // failed to start.
            g_Settings.RestoreUserValues();
            return false;
        }
        // Set only once the galaxy is known to be built, so a failed start is not left behind as
        // the running galaxy.
        Galaxy::SetRunningGalaxy(&galaxy);
        // The path finder keeps no cache between searches: nothing to reset.

        interfaceHooks->RefreshForNewSimulation();
        PlanetTypeNameTable::EnterPlanets(galaxy);

        // Counts RecordedSinglePlayer and the values after it as recordings, so this depends on
        // the order of GameSaveType: a new kind of plain save has to go before it.
        const bool isRecord = setup.savedGameType >= GameSaveType::RecordedSinglePlayer;
        if (!isRecord)
        {
            // A playback keeps the options its load gave it and is not recorded again. Other games
            // get the setup's options before the recording starts.
            galaxy.GetGalaxySetup().gameOptions = setup.gameOptions;
            stateHooks->StartRecording(galaxy);
        }

        // The start-game command's load report reads the texture time this
        // step leaves.
        g_TextureSystem.SetTextureLoadTime(0.0f);
        g_MeshSystem.CreateRenderInfoForAll(&g_GameLoadingSystem);
        // The entity meshes ask for their textures when the mesh renderer first draws them.
        if (m_IsWatchingFiles)
        {
            watchedFiles->RegisterDataFiles();
        }
        // Set near the end, so SimulationStep passes over the game until everything above is in
        // place.
        isSimulationStarted = true;
        isRemoteStatusKnown = true;

        // Only a new game without a tutorial announces its start; loaded games, playbacks and
        // tutorials post nothing.
        if (setup.savedGameType == GameSaveType::Invalid && setup.tutorialType == -1)
        {
            PostGameStartEvent();
        }
        return true;
    }

    // The event is tied to the local player's home planet, so without a player or such a planet
    // there is none. A planet without a name interface gets an empty name in the text.
    void Game::PostGameStartEvent()
    {
        const IPlayer* local = LocalIPlayer();
        Entity* homePlanet = local != nullptr ? local->GetHomePlanet() : nullptr;
        if (homePlanet == nullptr)
        {
            return;
        }
        const IName* name = homePlanet->GetINamePtr();
        FixedString<512> details;
        String::Format(details, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_GAMESTARTDETAILS"),
                       name != nullptr ? name->GetName().Get() : u"");
        eventHooks->PostGameStart(*homePlanet, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_GAMESTART"), details.Get());
    }

    // Ends the simulation but not the game. Statistics and recording are finished while the galaxy
    // still has its contents, and the galaxy is shut down after that.
    void Game::StopSimulation(bool writeStatistics)
    {
        KVAR_DEBUG_PRINT(u"Game: StopSimulation.\n");
        isRemoteStatusKnown = false;
        interfaceHooks->ResetPlayerScreen();
        if (writeStatistics)
        {
            stateHooks->WriteStatistics();
        }
        stateHooks->StopRecording();
        interfaceHooks->ResetEmpireWindow();
        galaxy.Shutdown(writeStatistics);
        stateHooks->ResetCheckSums();
        VerifyText(isSimulationStarted, u"isSimulationStarted");
        // Stays true through the galaxy's shutdown, so code called from there still finds a
        // simulation under way.
        isSimulationStarted = false;
        multiPlayerUpdate.Reset();
        // Cleared only if it is this galaxy, so another one that has been made the running galaxy
        // since keeps its place.
        if (Galaxy::GetRunningGalaxy() == &galaxy)
        {
            Galaxy::SetRunningGalaxy(nullptr);
        }
        g_Settings.RestoreUserValues();
    }

    // Does not toggle but counts: pausing adds one and unpausing takes one away, never below 0.
    // Example: two pauses and one unpause leave a count of 1, and the local game stays paused.
    void Game::TogglePaused(bool pause, bool showMessage)
    {
        m_PauseCount = pause ? m_PauseCount + 1 : (m_PauseCount > 0 ? m_PauseCount - 1 : 0);
        if (!showMessage)
        {
            return;
        }
        // The text is chosen by the state after the change, so an unpause that leaves another
        // pause standing is still announced as paused.
        galaxy.GetChatMessages().AddChatSystemMessage(g_StringSystem.GetString(IsPaused() ? u"IDSPaused" : u"IDSUnpaused"));
        m_SingleStepIndex = 0;
        m_PauseTick = g_TimeSystem.GetGameTimeTick();
    }

    // Changes the pause of a network game and tells the players about it; it needs the server set
    // up on this machine. One counter serves the whole game, whichever player asks, and lifting a
    // pause costs nothing.
    void Game::ToggleMultiPlayerPaused(int playerIndex)
    {
        if (stateHooks->IsSyncLogOn())
        {
            FixedString<128> line;
            String::Format(line, u"ToggleIsMultiPlayerPaused: GameTimeTick:%d\n", g_TimeSystem.GetGameTimeTick());
            stateHooks->WriteSyncLogLine(line.Get());
        }
        if (!VerifyText(commandSystem.GetNetwork().IsServerSetUp(), u"g_Game.networkSystem->GetGameServer().IsSetup()"))
        {
            return;
        }
        bool isPaused = false;
        int remaining = 0;
        if (!m_IsMultiPlayerPaused)
        {
            // Example: with 3 pauses allowed and 2 used, 1 is left, so this one is granted and the
            // count becomes 3; the next request finds 0 and is refused. The number sent still
            // includes the pause just granted, and for an unpause it is 0.
            remaining = g_Settings.GetInt(Settings::Index::MultiPlayerMaxPauseCount) - m_MultiPlayerPauseCount;
            if (remaining < 1)
            {
                return;
            }
            ++m_MultiPlayerPauseCount;
            isPaused = true;
        }
        m_IsMultiPlayerPaused = isPaused;
        TogglePausedMessageCommand message;
        message.isPaused = isPaused;
        message.playerIndex = playerIndex;
        message.remainingPauseCount = remaining;
        commandSystem.SendCommand(message, -1);
    }

    // Moves one place along the table of speeds and stays put if the present speed is not in the
    // table.
    void Game::ChangeGameSpeed(bool faster)
    {
        constexpr int count = static_cast<int>(std::size(GAME_SPEEDS));
        int index = 0;
        while (index < count && GAME_SPEEDS[index] != m_SimulationStepsPerFrame)
        {
            ++index;
        }
        if (index == count)
        {
            return;
        }
        // Clamped to the table's ends. Example: slower at index 0 gives -1, which becomes 0 again,
        // so nothing changes and no message is posted.
        const int next = std::clamp(index + (faster ? 1 : -1), 0, count - 1);
        if (next == index)
        {
            return;
        }
        m_SimulationStepsPerFrame = GAME_SPEEDS[next];
        FixedString<256> text;
        String::Format(text, g_StringSystem.GetString(u"IDS_CHANGEGAMESPEED"), m_SimulationStepsPerFrame);
        galaxy.GetChatMessages().AddChatSystemMessage(text.Get());
    }

    // Draws one frame and updates what follows frames, not ticks: input, camera, user interface,
    // effects and sounds under the cursor. Both the updates and the scene are left out while a
    // saved game is being loaded, as the galaxy is then only partly there.
    void Game::Render(float frameTime, bool withoutOverlays)
    {
        constexpr GameStepList::Enum list = GameStepList::Render;

        Step(list, 1);
        if (!galaxy.IsLoadingSavedGame() && g_Core.IsStarted())
        {
            const float elapsed = m_TickTimer.GetElapsedTime();
            // Example: 0.004 seconds after the tick the offset is 0.004, but after 0.03 seconds it
            // is 0. A paused or late game is therefore drawn at its last tick and does not run
            // ahead.
            m_RenderTimeOffset = elapsed <= 0.01f ? elapsed : 0.0f;
            // Input moves the camera and the camera decides what lies under the cursor, so the
            // hover and cursor state come after both and match the view about to be drawn.
            g_UserInputSystem.Update();
            cameraSystem->Update(frontEnd->IsScreenShownOrPending() ? frontEnd->GetPreviewGalaxy() : &galaxy);
            userInterface->UpdateFrame();
            userInterface->UpdateHover();
            userInterface->UpdateCursorState();
            frontEnd->UpdateFrame();
            UpdateEscapeMenuFrame();
            EffectSystems::UpdateAll(frameTime);
            g_ParticleSimulationSystem.UpdateAll();
            g_SoundSystem.UpdateHoverSound();
        }

        Step(list, 2);
        // The device calls of the render pass do nothing on any device here.
        if (D3D9* layer = GetDeviceLayer(); layer != nullptr && layer->GetDevice() != nullptr &&
                                            !galaxy.IsLoadingSavedGame() && g_Core.IsStarted())
        {
            RenderScenePass();
            RenderOverlayPass(withoutOverlays);
        }
        // The rendering dumps asked for are closed where the overlay pass ends.
        debugDumps.CloseRenderingDumps();

        Step(list, 3);
        // The developer menus over everything else.
        debugMenu.RenderMenus();
        cameraSystem->EndFrame();
        // Reset when the frame is done, so the sum could be read throughout the drawing; the next
        // ticks start it anew.
        m_SimulatedTimeSinceRender = 0.0f;
    }

    // With the post process on, the scene is drawn on its behalf through m_PostProcessScene;
    // otherwise RenderScene draws directly. The viewport is set first for both.
    void Game::RenderScenePass()
    {
        cameraSystem->ApplyViewport();
        if (postProcess.IsEnabled())
        {
            postProcess.Render(m_PostProcessScene);
            return;
        }
        RenderScene();
    }

    // The green screen switch leaves the sky out of the normal and the glow pass alike.
    void Game::RenderSky(bool bloomPass)
    {
        if (debugMenu.IsOn(GameDebugMenu::Switch::ShowGreenScreen))
        {
            return;
        }
        // Passed on before each drawing, so reloaded post process values show from the next frame
        // on.
        g_SkyboxRenderer.SetEffectValues(postProcess.skyboxColorMultiplier, postProcess.skyboxIntensityThreshold);
        g_SkyboxRenderer.Render(bloomPass);
    }

    // Draws only what takes part in the glow: sky, meshes, near planets, effects and particles.
    // Stars, icons, exhaust trails and the lens flare are left to RenderScene.
    void Game::RenderGlowScene()
    {
        cameraSystem->ApplyViewport();
        RenderSky(true);
        cameraSystem->RenderMeshes(true);
        cameraSystem->RenderNearPlanets();
        EffectSystems::RenderAll();
        if (const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main))
        {
            g_ParticleSimulationSystem.Render(*camera);
        }
    }

    // The order of the calls is the layering of the picture, from the sky up to the lens flare.
    // Icons and the move-to display are drawn in two parts, one before the meshes and one after
    // them.
    void Game::RenderScene()
    {
        RenderSky(false);
        cameraSystem->RenderStarField(backgroundLayers.starscape);
        MoveToRenderer::RenderFrame(false, debugMenu.IsOn(GameDebugMenu::Switch::AlternateZInterface));
        // The icon dump takes both icon layers' flushes, and nothing drawn
        // between them.
        File* const iconDump = debugDumps.GetRenderingDump(DebugDumps::Rendering::Icon).GetFile();
        g_WindowPainter.SetLogFile(iconDump);
        cameraSystem->RenderIcons(false);
        // The painter collects icons until it is flushed. Flushing here sends the first layer out
        // before the meshes are drawn, and while the dump file is still set to record it.
        g_WindowPainter.Flush();
        g_WindowPainter.SetLogFile(nullptr);
        cameraSystem->RenderMeshes(false);
        cameraSystem->RenderNearPlanets();
        g_WindowPainter.SetLogFile(iconDump);
        cameraSystem->RenderIcons(true);
        g_WindowPainter.Flush();
        g_WindowPainter.SetLogFile(nullptr);
        cameraSystem->RenderExhaustTrails();
        EffectSystems::RenderAll();
        if (const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main))
        {
            g_ParticleSimulationSystem.Render(*camera);
        }
        cameraSystem->RenderLensFlare(backgroundLayers.lensFlare, galaxy);
        MoveToRenderer::RenderFrame(true, debugMenu.IsOn(GameDebugMenu::Switch::AlternateZInterface));
    }

    // Paints what lies over the scene: band box, view overlays, fog of war, then the windows. The
    // withoutOverlays flag drops only the debug overlays; the HUD and the other windows are still
    // painted.
    void Game::RenderOverlayPass(bool withoutOverlays)
    {
        RenderBandBox();
        g_WindowPainter.SetLogFile(debugDumps.GetRenderingDump(DebugDumps::Rendering::IconOverlay).GetFile());
        cameraSystem->RenderMainViewOverlays();
        g_WindowPainter.Flush();
        g_WindowPainter.SetLogFile(nullptr);
        if (HUD* hudWindow = hud->GetHUD())
        {
            const Galaxy* shown = frontEnd->IsScreenShownOrPending() ? frontEnd->GetPreviewGalaxy() : &galaxy;
            const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
            // Either the preview galaxy or the main camera may be missing, and the fog is then
            // drawn as if no unseen planet were near.
            hudWindow->RenderFogOfWar(shown != nullptr && camera != nullptr &&
                                      IsCameraNearUnseenPlanet(*shown, camera->GetPosition()));
        }
        RenderWindowTree();
        if (!withoutOverlays)
        {
            debugOverlays.Render(debugStringLists);
        }
    }

    void Game::RenderBandBox()
    {
        // A box of 2 pixels or less either way is a click in the making, not
        // a band box: nothing is drawn.
        Rectangle box;
        if (!userInterface->GetActiveBandBox(box))
        {
            return;
        }
        if (postProcess.IsBandBoxEnabled())
        {
            postProcess.RenderBandBox(box);
            return;
        }
        // Without the glow's copy of the scene the box is its outline alone,
        // in the same colour as the glow's outline.
        g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
        g_Prim2D.DrawRectangleBorder(box, 1, g_HUDColor.fancyBandBoxOutlineColor);
        g_Prim2D.Stop();
    }

    void Game::RenderWindowTree()
    {
        const Point cursor = g_Cursor.GetPosition();
        g_WindowPainter.StartFrame(cursor, g_Cursor.IsButtonDown(0));
        const bool isUnderCursorOn = debugMenu.IsOn(GameDebugMenu::Switch::ShowBrushesUnderCursor);
        const bool isRenderedOn = debugMenu.IsOn(GameDebugMenu::Switch::ShowBrushesRendered);
        // Null turns the gathering off. The lists filled here are shown by debugOverlays.Render,
        // which RenderOverlayPass calls after this method.
        g_WindowPainter.SetBrushOverlays(isUnderCursorOn ? &debugStringLists.m_BrushesUnderCursor : nullptr,
                                         isRenderedOn ? &debugStringLists.m_BrushesRendered : nullptr);
        g_WindowPainter.SetLogFile(debugDumps.GetRenderingDump(DebugDumps::Rendering::Window).GetFile());
        g_MainWindow.PaintTree(cursor);
        g_WindowPainter.Flush();
        g_WindowPainter.SetLogFile(nullptr);
        g_WindowPainter.EndFrame();
    }

    // Windows get the first chance at a press, and the galaxy view behind them gets it only if
    // none takes it. The button state is set beforehand, so the handlers already see the button as
    // down.
    void Game::OnCursorDown(int button)
    {
        if (!Verify(button >= 0) || !Verify(button < Cursor::BUTTON_COUNT))
        {
            return;
        }
        g_Cursor.SetButtonState(button, Cursor::InputState::Down);
        const Point position = g_Cursor.GetPosition();
        if (!g_MainWindow.DispatchEvent(WindowEventType::CursorDown, u"CursorDown", &position, button, 0.0f, nullptr,
                                        nullptr))
        {
            userInterface->OnCursorDown(button);
        }
    }

    // The order is the reverse of a press: the user interface is asked first, so a drag begun in
    // the galaxy view can end there even over a window.
    void Game::OnCursorUp(int button)
    {
        if (!Verify(button >= 0) || !Verify(button < Cursor::BUTTON_COUNT))
        {
            return;
        }
        g_Cursor.SetButtonState(button, Cursor::InputState::Up);
        const Point position = g_Cursor.GetPosition();
        const bool isTaken = userInterface->OnCursorUp(button);
        if (isTaken || !g_MainWindow.DispatchEvent(WindowEventType::CursorUp, u"CursorUp", &position, button, 0.0f,
                                                   nullptr, nullptr))
        {
            // Runs if the user interface took the release, in which case the windows are not told
            // at all, or if no window wanted it. It is left out only when a window took the
            // release.
            userInterface->FinishCursorUp(button);
        }
    }

    void Game::OnScrollWheelMoved(float delta)
    {
        const Point position = g_Cursor.GetPosition();
        if (g_MainWindow.DispatchEvent(WindowEventType::ScrollWheelMoved, u"ScrollWheelMoved", &position, 0, delta,
                                       nullptr, nullptr))
        {
            return;
        }
        if (GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get())
        {
            // The size of the movement is ignored: a delta of 0.5 and one of 3 both zoom by one
            // step, and -2 by one step the other way.
            camera->ZoomStep(delta > 0.0f);
        }
    }

    // Fits the camera's viewport and the root window to the new back buffer. Example: after a
    // change to 1280 by 720 both cover the area from 0, 0 with that width and height.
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

    void Game::OnPlayerWon(int playerIndex)
    {
        achievements.OnPlayerWon(galaxy.GetPlayer(playerIndex));
    }

    // Everything told here may hold the entity and must let go of it before it is gone. A new
    // system that keeps entities between frames needs its call here too, or it is left with a
    // pointer to a released one.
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
