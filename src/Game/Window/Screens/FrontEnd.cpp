/*
 * Owns the screens shown outside a game and switches between them, one at a time, behind a fade.
 * CreateScreens must run first: it fills m_Screens and keeps typed pointers into it, which stay
 * null where a placeholder stands in. ChangeScreen then only notes the wanted screen and starts
 * the fade out; Update makes the switch once the gate reaches zero and fades in again. Enter and
 * Leave set up and undo the surroundings: music, sounds, camera, background galaxy. The event
 * handlers at the end pass lobby, chat and LAN news to whichever real screens exist, shown or not.
 */
#include "Game/Window/Screens/FrontEnd.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Render/MoviePlayer.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityOrderQueries.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/GameHUD.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/GameCameraSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/MainMenuScreen.h"
#include "Game/Window/Screens/MovieScreen.h"
#include "Game/Window/Screens/MultiPlayerGameLobbyScreen.h"
#include "Game/Window/Screens/MultiPlayerSetupScreen.h"
#include "Game/Window/Screens/OptionsScreen.h"
#include "Game/Window/Screens/OrvixGameLobbyScreen.h"
#include "Game/Window/Screens/OrvixLobbyScreen.h"
#include "Game/Window/Screens/OrvixLoginScreen.h"
#include "Game/Window/Screens/OrvixScreenServices.h"
#include "Game/Window/Screens/PlaceholderScreen.h"
#include "Game/Window/Screens/SinglePlayerGameLobbyScreen.h"
#include "Game/Window/Screens/SinglePlayerSetupScreen.h"
#include "Game/Window/WindowBrushSet.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        // The order the screens are made and added in (options before the
        // LAN lobby).
        constexpr int CREATION_ORDER[FrontEndScreenIndex::Count] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11};

        // Null stands for no current or no pending screen; GetDebugText passes it for an index of
        // -1.
        const char16_t* ScreenName(const FrontEndScreen* screen) { return screen != nullptr ? screen->name : u"N/A"; }
    }

    // The window is its own enabled callback, which ties its input to the fade through
    // IsWindowEnabled.
    FrontEnd::FrontEnd() : Window(u"FrontEnd") { enabledCallback = this; }

    FrontEnd::~FrontEnd()
    {
        // The tool's front end never made its screens: nothing to give back
        // (and the engine's systems may be gone at exit).
        if (m_pMainMenu != nullptr)
        {
            // Leave comes first because it closes the current screen through m_Screens, which
            // DestroyScreens empties.
            Leave();
            DestroyScreens();
        }
    }

    MoviePlayer* FrontEnd::GetMoviePlayer() const
    {
        // A player handed in with the services wins over the engine's own. The result can still be
        // null, so Update checks it before use.
        return m_Services.moviePlayer != nullptr ? m_Services.moviePlayer : g_Core.GetMoviePlayer();
    }

    void FrontEnd::CreateScreens()
    {
        // m_pMainMenu doubles as the mark that the screens exist, because the main menu is the
        // typed screen made without any condition. A second call is reported and changes nothing.
        if (!VerifyText(m_pMainMenu == nullptr, u"m_pMainMenu == NULL"))
        {
            return;
        }
        // The brushes are read before the first screen is made, and DestroyScreens clears them
        // only after the screens held here are gone.
        if (BrushSystem* brushes = g_Core.GetBrushSystem())
        {
            ReadWindowBrushSet(*brushes, BRUSH_SET_NAME);
        }
        // The gate starts full but not fading in, so IsInputEnabled stays false until Update opens
        // the first screen and calls FadeIn.
        m_ChangeScreenTimeGate = std::make_unique<Fader>();
        m_ChangeScreenTimeGate->value = 1.0f;
        m_ChangeScreenTimeGate->isChangePending = true;
        m_ChangeScreenTimeGate->isFadingIn = false;

        using namespace FrontEndScreenIndex;
        // Only making and adding follow this order; the slot in m_Screens always follows the
        // index. The eighth pass takes index 8, so that screen is the eighth one added here yet
        // lands in m_Screens[8], and index 7 comes right after it.
        for (int index : CREATION_ORDER)
        {
            std::unique_ptr<FrontEndScreen> screen;
            switch (index)
            {
            case PublisherLogo:
                screen = MovieScreen::MakePublisherLogo(*this);
                break;
            case DeveloperLogo:
                screen = MovieScreen::MakeDeveloperLogo(*this);
                break;
            case OpeningCinematic:
                screen = MovieScreen::MakeOpeningCinematic(*this);
                break;
            case MainMenu:
            {
                // Held by its concrete type first so that the typed pointer can be kept before
                // ownership moves to the base pointer. The other real screens with a typed pointer
                // are made the same way.
                auto menu = std::make_unique<MainMenuScreen>(*this);
                m_pMainMenu = menu.get();
                screen = std::move(menu);
                break;
            }
            case SinglePlayerSetup:
                // A missing service gives a placeholder rather than an empty slot, so each index
                // has a screen to open. The typed pointer then stays null, and that is how the
                // rest of the class tells the two cases apart.
                if (m_Services.lobbySetup != nullptr)
                {
                    // The setup screen takes the saved games by reference, so NoSavedGames stands
                    // in when none were given.
                    auto setup = std::make_unique<SinglePlayerSetupScreen>(
                        *this, *m_Services.lobbySetup,
                        m_Services.savedGames != nullptr ? *m_Services.savedGames : NoSavedGames::Get());
                    m_pSinglePlayerSetup = setup.get();
                    screen = std::move(setup);
                }
                else
                {
                    screen = std::make_unique<PlaceholderScreen>(u"SinglePlayerSetupScreen");
                }
                break;
            case SinglePlayerGameLobby:
                if (m_Services.lobbySetup != nullptr)
                {
                    auto lobby = std::make_unique<SinglePlayerGameLobbyScreen>(*this, *m_Services.lobbySetup);
                    lobby->galaxyInfoWindow.SetSavedGames(m_Services.savedGames);
                    m_pSinglePlayerLobby = lobby.get();
                    screen = std::move(lobby);
                }
                else
                {
                    screen = std::make_unique<PlaceholderScreen>(u"SinglePlayerGameLobbyScreen");
                }
                break;
            case MultiPlayerSetup:
            case MultiPlayerGameLobby:
                screen = CreateLanScreen(index);
                break;
            case Options:
                if (m_Services.optionPages != nullptr)
                {
                    auto options = std::make_unique<OptionsScreen>(
                        *this, *m_Services.optionPages,
                        m_Services.savedGames != nullptr ? *m_Services.savedGames : NoSavedGames::Get());
                    m_pOptions = options.get();
                    screen = std::move(options);
                }
                else
                {
                    // A front end built without the program's devices and inputs.
                    screen = std::make_unique<PlaceholderScreen>(u"OptionsScreen");
                }
                break;
            case OrvixLogin:
            case OrvixLobby:
                screen = MakeOrvixScreen(index);
                break;
            case OrvixGameLobby:
                // This lobby needs both services; with only one of them the slot gets the
                // placeholder.
                if (m_Services.lobbySetup != nullptr && m_Services.orvixServices != nullptr)
                {
                    auto lobby =
                        std::make_unique<OrvixGameLobbyScreen>(*m_Services.lobbySetup, *m_Services.orvixServices);
                    lobby->galaxyInfoWindow.SetSavedGames(m_Services.savedGames);
                    m_pOrvixGameLobby = lobby.get();
                    screen = std::move(lobby);
                }
                else
                {
                    screen = std::make_unique<PlaceholderScreen>(u"OrvixGameLobbyScreen");
                }
                break;
            // Each index in CREATION_ORDER needs a case above: a pass that ended here would leave
            // screen null, and the lines after the switch use it unchecked.
            default:
                break;
            }
            // Screens start hidden because Update runs the opening hooks only for a screen that is
            // not yet visible.
            screen->isVisible = false;
            screen->OnOpenChanged();
            AddChild(screen.get());
            m_Screens[size_t(index)] = std::move(screen);
        }
        // Registration waits until the loop has set the typed pointers. Placeholders register
        // nothing. The Orvix game lobby registers here, while the Orvix login and lobby screens go
        // through RegisterOrvixDefs.
        if (m_Services.windowDefs != nullptr)
        {
            m_Services.windowDefs->Register(m_pMainMenu, m_pMainMenu, MainMenuScreen::DEF_NAME);
            if (m_pOptions != nullptr)
            {
                m_pOptions->RegisterWindowDefs(*m_Services.windowDefs);
            }
            if (m_pSinglePlayerSetup != nullptr)
            {
                m_pSinglePlayerSetup->RegisterDefs(*m_Services.windowDefs);
            }
            if (m_pSinglePlayerLobby != nullptr)
            {
                m_pSinglePlayerLobby->RegisterDefs(*m_Services.windowDefs);
            }
            if (m_pOrvixGameLobby != nullptr)
            {
                m_pOrvixGameLobby->RegisterDefs(*m_Services.windowDefs);
            }
            RegisterLanScreens(*m_Services.windowDefs);
        }
        RegisterOrvixDefs();
        HandOutBrushAnimations();
    }

    // Empty slots are skipped, so a call before CreateScreens does nothing.
    void FrontEnd::HandOutBrushAnimations()
    {
        for (const std::unique_ptr<FrontEndScreen>& screen : m_Screens)
        {
            if (screen != nullptr)
            {
                screen->SetBrushAnimations(m_Services.brushAnimations);
            }
        }
    }

    // Makes the screen for either LAN index; anything other than MultiPlayerSetup is taken as the
    // game lobby. Both the lobby setup and the LAN setup are needed, else the slot gets a
    // placeholder under the matching name. Registration is left to RegisterLanScreens, since
    // CreateScreens registers after its loop.
    std::unique_ptr<FrontEndScreen> FrontEnd::CreateLanScreen(int index)
    {
        const bool isSetup = index == FrontEndScreenIndex::MultiPlayerSetup;
        if (m_Services.lobbySetup == nullptr || m_Services.lanSetup == nullptr)
        {
            return std::make_unique<PlaceholderScreen>(isSetup ? u"MultiPlayerSetupScreen"
                                                               : u"MultiPlayerGameLobbyScreen");
        }
        if (isSetup)
        {
            auto setup = std::make_unique<MultiPlayerSetupScreen>(
                *this, *m_Services.lobbySetup, *m_Services.lanSetup,
                m_Services.savedGames != nullptr ? *m_Services.savedGames : NoSavedGames::Get());
            m_pMultiPlayerSetup = setup.get();
            return setup;
        }
        auto lobby = std::make_unique<MultiPlayerGameLobbyScreen>(*m_Services.lobbySetup, *m_Services.lanSetup);
        lobby->galaxyInfoWindow.SetSavedGames(m_Services.savedGames);
        m_pMultiPlayerLobby = lobby.get();
        return lobby;
    }

    void FrontEnd::RegisterLanScreens(WindowDefs& defs)
    {
        if (m_pMultiPlayerSetup != nullptr)
        {
            m_pMultiPlayerSetup->RegisterDefs(defs);
        }
        if (m_pMultiPlayerLobby != nullptr)
        {
            m_pMultiPlayerLobby->RegisterDefs(defs);
        }
    }

    // Undoes RegisterLanScreens in reverse order. It must run while both screens are alive, since
    // it calls into them.
    void FrontEnd::UnregisterLanScreens(WindowDefs& defs)
    {
        if (m_pMultiPlayerLobby != nullptr)
        {
            m_pMultiPlayerLobby->UnregisterDefs(defs);
        }
        if (m_pMultiPlayerSetup != nullptr)
        {
            m_pMultiPlayerSetup->UnregisterDefs(defs);
        }
    }

    // Takes down what CreateScreens built, in three steps that cannot change places: the
    // definitions are unregistered through the live screens, then the screens are destroyed, then
    // the typed pointers are cleared. It does not close the current screen; the destructor calls
    // Leave for that beforehand.
    void FrontEnd::DestroyScreens()
    {
        // Nothing was made, or it is already gone, so a repeated call ends here.
        if (m_pMainMenu == nullptr)
        {
            return;
        }
        UnregisterOrvixDefs();
        if (m_Services.windowDefs != nullptr)
        {
            if (m_pOrvixGameLobby != nullptr)
            {
                m_pOrvixGameLobby->UnregisterDefs(*m_Services.windowDefs);
            }
            UnregisterLanScreens(*m_Services.windowDefs);
            if (m_pSinglePlayerLobby != nullptr)
            {
                m_pSinglePlayerLobby->UnregisterDefs(*m_Services.windowDefs);
            }
            if (m_pSinglePlayerSetup != nullptr)
            {
                m_pSinglePlayerSetup->UnregisterDefs(*m_Services.windowDefs);
            }
            m_Services.windowDefs->Unregister(m_pMainMenu);
            if (m_pOptions != nullptr)
            {
                m_pOptions->UnregisterWindowDefs(*m_Services.windowDefs);
            }
        }
        for (std::unique_ptr<FrontEndScreen>& screen : m_Screens)
        {
            // The screen leaves the child list before it is destroyed, so the list never holds a
            // pointer to a dead window.
            RemoveChild(screen.get());
            screen.reset();
        }
        // These pointed into the screens just destroyed. Clearing m_pMainMenu also lets
        // CreateScreens run again.
        m_pMainMenu = nullptr;
        m_pOptions = nullptr;
        m_pSinglePlayerLobby = nullptr;
        m_pSinglePlayerSetup = nullptr;
        m_pOrvixLogin = nullptr;
        m_pOrvixLobby = nullptr;
        m_pOrvixGameLobby = nullptr;
        m_pMultiPlayerSetup = nullptr;
        m_pMultiPlayerLobby = nullptr;
        // Without the gate, ChangeScreen ignores requests and IsInputEnabled answers false.
        m_ChangeScreenTimeGate.reset();
        m_CurrentScreen = -1;
        m_ScreenToOpen = -1;
        if (BrushSystem* brushes = g_Core.GetBrushSystem())
        {
            ClearWindowBrushSet(*brushes, BRUSH_SET_NAME);
        }
    }

    // An index out of range is reported and gives null. A valid index also gives null while no
    // screens are made.
    FrontEndScreen* FrontEnd::GetScreen(int index) const
    {
        if (!VerifyText(index >= 0 && index < FrontEndScreenIndex::Count, u"false"))
        {
            return nullptr;
        }
        return m_Screens[size_t(index)].get();
    }

    // Puts another screen in a slot and hands back the one that is not in it: the old screen on
    // success, the passed one when the exchange is refused. The caller owns the result either way
    // and can tell the outcome only by comparing pointers.
    std::unique_ptr<FrontEndScreen> FrontEnd::ReplaceScreen(int index, std::unique_ptr<FrontEndScreen> screen)
    {
        // GetScreen comes first, so a bad index stops the test before the slot is touched. The
        // current and pending screens are refused because Update works on them by index, and the
        // main menu because m_pMainMenu must keep pointing at the real one.
        if (GetScreen(index) == nullptr || !VerifyText(screen != nullptr, u"screen != NULL") ||
            !VerifyText(index != m_CurrentScreen && index != m_ScreenToOpen, u"screen is neither current nor pending") ||
            !VerifyText(index != FrontEndScreenIndex::MainMenu, u"index != MainMenu"))
        {
            return screen;
        }
        std::unique_ptr<FrontEndScreen>& slot = m_Screens[size_t(index)];
        if (slot.get() == m_pOptions && m_pOptions != nullptr)
        {
            // The screen given back keeps no registration of its own.
            if (m_Services.windowDefs != nullptr)
            {
                m_pOptions->UnregisterWindowDefs(*m_Services.windowDefs);
            }
            m_pOptions = nullptr;
        }
        ForgetOrvixScreen(slot.get());
        RemoveChild(slot.get());
        screen->isVisible = false;
        screen->OnOpenChanged();
        // Update hands out the alpha only in frames where gate.Update returns true, so the
        // newcomer takes the present value here rather than waiting for the next such frame.
        screen->SetAlphaRecursive(m_ChangeScreenTimeGate != nullptr ? m_ChangeScreenTimeGate->value : 1.0f);
        AddChild(screen.get());
        // After the swap, screen holds the old one, which is then returned to the caller.
        std::swap(slot, screen);
        return screen;
    }

    // Gives null when a real screen holds the slot or the slot is empty, so callers use it as a
    // test. The index is not checked here and must be valid.
    PlaceholderScreen* FrontEnd::GetPlaceholder(int index) const
    {
        return dynamic_cast<PlaceholderScreen*>(m_Screens[size_t(index)].get());
    }

    void FrontEnd::OnOptionsScreenClosed() { ChangeScreen(FrontEndScreenIndex::MainMenu); }

    // Input follows the direction of the fade, not its value: at 0.3 on the way up it is taken, at
    // 0.3 on the way down it is not. Clicks during a fade out therefore cannot ask this window for
    // a second change.
    bool FrontEnd::IsInputEnabled() const { return m_ChangeScreenTimeGate != nullptr && m_ChangeScreenTimeGate->isFadingIn; }

    // Only the question about the front end itself is answered by the gate; other windows get the
    // usual rule.
    bool FrontEnd::IsWindowEnabled(const Window* window) const
    {
        return window == this ? IsInputEnabled() : Window::IsWindowEnabled(window);
    }

    // Covers the whole parent, and shrinks to an empty area when there is none.
    void FrontEnd::OnParentAreaChanged() { SetArea(parent != nullptr ? parent->area : Rectangle(0, 0, 0, 0)); }

    // Only asks for a screen: the current one stays shown until Update finds the fade out
    // finished. A later request for a different index replaces the pending one, so the last
    // request before the switch wins.
    void FrontEnd::ChangeScreen(int index)
    {
        // Asking again for the pending screen is dropped, so the current screen's hook and the
        // camera move are not repeated.
        if (m_ChangeScreenTimeGate == nullptr || index == m_ScreenToOpen)
        {
            return;
        }
        using namespace FrontEndScreenIndex;
        // The galaxy is not built while a logo is shown or about to be shown as the very first
        // screen. Going from no screen to PublisherLogo, or from there to DeveloperLogo, skips it;
        // going from OpeningCinematic to MainMenu builds it. So does Enter's request for
        // DeveloperLogo when no screen is current, as only PublisherLogo is exempt there.
        const bool isLogoShown = m_CurrentScreen == PublisherLogo || m_CurrentScreen == DeveloperLogo;
        const bool isFirstPublisherLogo = m_CurrentScreen == -1 && index == PublisherLogo;
        if (!isLogoShown && !isFirstPublisherLogo)
        {
            CreateBackgroundGalaxy();
        }
        if (m_CurrentScreen != -1)
        {
            // The current screen hears of the change when it is asked for, before the fade, and
            // gets its Close only at the switch.
            m_Screens[size_t(m_CurrentScreen)]->OnChangeScreenRequested();
        }
        m_ScreenToOpen = index;
        m_ChangeScreenTimeGate->FadeOut();
        // Comes after CreateBackgroundGalaxy, since the zoom needs a galaxy to work in. Travel is
        // asked for only when leaving a screen other than the opening cinematic.
        ZoomCameraForScreen(index, m_CurrentScreen != -1 && m_CurrentScreen != OpeningCinematic);
    }

    // Runs once per frame: movies first, then the options countdown, then the fade, and last the
    // switch that the fade may have just allowed.
    void FrontEnd::Update()
    {
        if (!VerifyText(m_ChangeScreenTimeGate != nullptr, u"changeScreenTimeGate != NULL"))
        {
            return;
        }
        if (MoviePlayer* player = GetMoviePlayer())
        {
            player->Update();
        }
        if (m_pOptions != nullptr)
        {
            // Shown or not, an unanswered video mode runs out.
            m_pOptions->UpdateFrame();
        }
        Fader& gate = *m_ChangeScreenTimeGate;
        if (gate.Update(CHANGE_SCREEN_RATE, false))
        {
            for (const std::unique_ptr<FrontEndScreen>& screen : m_Screens)
            {
                if (VerifyText(screen != nullptr, u"screen != NULL"))
                {
                    // Hidden screens get the alpha too, so the next one to open already matches
                    // the gate.
                    screen->SetAlphaRecursive(gate.value);
                }
            }
        }
        if (m_ScreenToOpen == -1)
        {
            return;
        }
        // The first screen opens without waiting, as there is nothing to fade out. Otherwise the
        // gate must be heading down and have arrived: at 0.2 the switch waits, at 0 it goes ahead.
        if (!(m_CurrentScreen == -1 || (!gate.isFadingIn && gate.value <= 0.0f)))
        {
            return;
        }
        CloseCurrentScreen();
        // Read only after the close, so a request made while the old screen closes decides what
        // opens.
        FrontEndScreen& screen = *m_Screens[size_t(m_ScreenToOpen)];
        // The current index moves before the hooks run: a screen that asks
        // for the next one as it opens is heard.
        m_CurrentScreen = m_ScreenToOpen;
        m_ScreenToOpen = -1;
        // FadeIn also comes before the hooks: a screen that asks for another one as it opens calls
        // FadeOut, and a FadeIn after that would undo it.
        gate.FadeIn();
        if (!screen.isVisible)
        {
            screen.isVisible = true;
            screen.OnOpenChanged();
            screen.OnScreenOpened();
        }
    }

    void FrontEnd::CloseCurrentScreen()
    {
        if (m_CurrentScreen != -1)
        {
            // The index is cleared only after Close, so it still names the closing screen while
            // its hooks run.
            m_Screens[size_t(m_CurrentScreen)]->Close();
        }
        m_CurrentScreen = -1;
    }

    // With noScreenRequest the caller picks the first screen; otherwise the sequence begins at the
    // developer logo. Nothing is shown yet when this returns, as the screen opens in a later
    // Update.
    void FrontEnd::Enter(bool noScreenRequest)
    {
        if (!noScreenRequest)
        {
            ChangeScreen(FrontEndScreenIndex::DeveloperLogo);
        }
        if (m_Services.hud != nullptr)
        {
            // The HUD may have no window, so both levels are checked before it is hidden.
            if (Window* hudWindow = m_Services.hud->GetWindow())
            {
                hudWindow->isVisible = false;
                hudWindow->OnOpenChanged();
            }
        }
        g_MusicSystem.ClearContexts();
        g_MusicSystem.SetFrontEnd(true);
        g_SoundSystem.StopAllExceptMusic();
        if (m_Services.cameraSystem != nullptr)
        {
            m_Services.cameraSystem->EnterFrontEnd();
        }
    }

    void FrontEnd::Leave()
    {
        // Closes at once, without a fade, since the front end is being left.
        CloseCurrentScreen();
        // A request still pending would otherwise open its screen at the next Update.
        m_ScreenToOpen = -1;
        DestroyBackgroundGalaxy();
        g_MusicSystem.SetFrontEnd(false);
        if (MusicContext* context = g_MusicSystem.GetCurrentContext())
        {
            // The context itself stays; only its track name is dropped, so the front end's track
            // is not kept there.
            context->trackName.Clear();
        }
        if (m_Services.cameraSystem != nullptr)
        {
            m_Services.cameraSystem->LeaveFrontEnd();
        }
    }

    // Does nothing when the setting is off, when a galaxy already exists or when an earlier try
    // failed, so ChangeScreen can call it on each request.
    void FrontEnd::CreateBackgroundGalaxy()
    {
        if (!g_Settings.GetBool(Settings::Index::GS_CREATE_GALAXY_FOR_FRONTEND) || m_BackgroundGalaxy != nullptr ||
            m_IsScenarioMissing)
        {
            return;
        }
        // Built in a local pointer and moved to m_BackgroundGalaxy only after a successful start.
        // A failed one is destroyed on return, and a non-null member means a galaxy that is
        // running.
        auto galaxy = std::make_unique<Galaxy>(m_Services.entityPool);
        galaxy->SetGame(m_Services.galaxyGame);
        galaxy->SetGameOptions(m_Services.galaxyOptions);
        GalaxySetup setup;
        setup.scenarioFileName = SCENARIO_NAME;
        setup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
        PlayerSetup players;
        players.Reset(PlayerSetupSlotStatus::Available);
        // The player setup, the game and its options go in before Startup, so they are in place
        // when the scenario is loaded.
        galaxy->GetPlayerSystem()->SetPlayerSetup(players);
        galaxy->Startup(setup);
        if (!galaxy->IsStartedUp())
        {
            // The galaxy said why. Tried once: a front end without its
            // scenario (the headless player without data) shows its screens
            // over nothing.
            m_IsScenarioMissing = true;
            return;
        }
        galaxy->UpdateVisibility();
        m_BackgroundGalaxy = std::move(galaxy);
        if (m_Services.cameraSystem != nullptr)
        {
            m_Services.cameraSystem->ShowGalaxy(m_BackgroundGalaxy.get());
        }
    }

    void FrontEnd::DestroyBackgroundGalaxy()
    {
        if (m_BackgroundGalaxy == nullptr)
        {
            return;
        }
        if (m_Services.cameraSystem != nullptr)
        {
            // The camera lets go of the galaxy before it is shut down, so it is not left showing a
            // destroyed one.
            m_Services.cameraSystem->ShowGalaxy(nullptr);
        }
        m_BackgroundGalaxy->Shutdown(false);
        m_BackgroundGalaxy.reset();
    }

    // One call is one game tick. Without a background galaxy the game time is not advanced from
    // here.
    void FrontEnd::UpdateBackgroundGalaxy()
    {
        if (m_BackgroundGalaxy == nullptr)
        {
            return;
        }
        m_BackgroundGalaxy->Update();
        // Particle time is added in steps, on ticks that divide by 5. Over ticks 0 to 19 that
        // happens at 0, 5, 10 and 15, which adds 4 * 0.05 = 0.2. The test uses the tick before
        // AdvanceGameTime moves it on.
        if (g_TimeSystem.GetGameTimeTick() % 5 == 0)
        {
            g_ParticleSimulationSystem.AccumulateTime(0.05f);
        }
        g_TimeSystem.AdvanceGameTime();
    }

    // Gives each screen its own view by mapping its index to a child of the first star. Whatever
    // is missing on the way, be it galaxy, camera, star or children, leaves the camera where it
    // is.
    void FrontEnd::ZoomCameraForScreen(int index, bool travel)
    {
        if (m_BackgroundGalaxy == nullptr || m_Services.cameraSystem == nullptr)
        {
            return;
        }
        const EntityList* stars = m_BackgroundGalaxy->GetStarEntities();
        if (stars == nullptr || stars->IsEmpty())
        {
            return;
        }
        const IParent* parent = (*stars->begin())->GetIParentPtr();
        const int count = parent != nullptr ? parent->GetChildren().Size() : 0;
        if (count == 0)
        {
            return;
        }
        // The remainder keeps any index within the children: with 5 of them, index 3 takes
        // position 3 and index 7 takes position 2. A negative index takes the first child.
        const int position = index < 0 ? 0 : index % count;
        Entity* child = nullptr;
        int i = 0;
        for (Entity* candidate : parent->GetChildren())
        {
            if (i++ == position)
            {
                child = candidate;
                break;
            }
        }
        // A child that cannot be focused ends the zoom; no other child is tried in its place.
        if (child == nullptr || !EntityOrderQueries::Get().IsFocusableEntity(*child))
        {
            return;
        }
        // The camera goes as near as the child's own minimum zoom distance, or gets 0 when the
        // child has no user interface part.
        const IUserInterface* ui = child->GetIUserInterfacePtr();
        const float distance = ui != nullptr ? ui->GetMinZoomDistance() : 0.0f;
        m_Services.cameraSystem->ZoomToEntity(0, *child, travel, true, distance);
    }

    // The checks are independent, so the game lobby and the lobby's chat page both hear of the
    // channel, whichever is on show.
    void FrontEnd::OnChatChannelJoined(const char16_t* channel)
    {
        if (m_pOrvixGameLobby != nullptr)
        {
            m_pOrvixGameLobby->OnChatChannelJoined(channel);
        }
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->chatPage.OnChatChannelJoined(channel);
        }
        // A front end built without the lobby setup keeps the game lobby as a placeholder.
        if (PlaceholderScreen* screen = GetPlaceholder(FrontEndScreenIndex::OrvixGameLobby))
        {
            screen->AddChatLine(u"", channel);
        }
    }

    // Mind the argument order: the game lobby takes the name first, the chat page takes the kind
    // first.
    void FrontEnd::OnChatMessage(int kind, const char16_t* name, const char16_t* text)
    {
        if (m_pOrvixGameLobby != nullptr)
        {
            m_pOrvixGameLobby->OnChatMessage(name, kind, text);
        }
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->chatPage.OnChatMessage(kind, name, text);
        }
        // A front end built without the lobby setup keeps the game lobby as a placeholder.
        if (PlaceholderScreen* screen = GetPlaceholder(FrontEndScreenIndex::OrvixGameLobby))
        {
            screen->AddChatLine(name, text);
        }
    }

    void FrontEnd::ShowJoinTooSoonMessage(int seconds)
    {
        FixedString<256> message;
        // The table's text is a format of one integer, checked as it is used.
        String::Format(message, g_StringSystem.GetString(u"IDS_ORVIXGAMEJOINFAIL_TOOSOON"), seconds);
        g_MessageWindow.Show(g_StringSystem.GetString(u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR"),
                             message.Get(), JOIN_TOO_SOON_FONT);
    }

    // The screen argument is an index telling which lobby the setup is for, not necessarily the
    // one on show. An index other than the three game lobbies, or a lobby held by a placeholder,
    // drops the setup.
    void FrontEnd::ShowGalaxySetup(int screen, const GalaxySetup& setup)
    {
        if (screen == FrontEndScreenIndex::SinglePlayerGameLobby && m_pSinglePlayerLobby != nullptr)
        {
            m_pSinglePlayerLobby->galaxyInfoWindow.ShowGalaxySetup(setup);
            // The single player lobby has no handler for the whole setup here, so its info window
            // and options dialog are filled separately.
            m_pSinglePlayerLobby->gameOptionsDialog.SetGameOptions(setup.gameOptions);
        }
        if (screen == FrontEndScreenIndex::OrvixGameLobby && m_pOrvixGameLobby != nullptr)
        {
            m_pOrvixGameLobby->OnGameSetupChanged(setup);
        }
        if (screen == FrontEndScreenIndex::MultiPlayerGameLobby && m_pMultiPlayerLobby != nullptr)
        {
            m_pMultiPlayerLobby->OnGalaxySetupChanged(setup);
        }
    }

    // Before CreateScreens there is neither a lobby nor a placeholder, and the line is dropped.
    void FrontEnd::AddLobbyChatLine(const char16_t* line)
    {
        if (m_pMultiPlayerLobby != nullptr)
        {
            m_pMultiPlayerLobby->AddChatLine(line);
        }
        else if (PlaceholderScreen* screen = GetPlaceholder(FrontEndScreenIndex::MultiPlayerGameLobby))
        {
            // A front end without the LAN answers keeps the line on its empty screen.
            screen->AddChatLine(u"", line);
        }
    }

    void FrontEnd::OnGameInfoReceived()
    {
        if (m_pMultiPlayerSetup != nullptr)
        {
            m_pMultiPlayerSetup->joinGamePage.OnGameInfoReceived();
        }
    }

    void FrontEnd::OnOrvixLoginResult(int result)
    {
        if (m_pOrvixLogin != nullptr)
        {
            // Any result other than 0 counts as success.
            m_pOrvixLogin->loginContentWindow.OnLoginResult(result != 0);
        }
    }

    void FrontEnd::OnOrvixDisconnected()
    {
        if (m_pOrvixLogin != nullptr)
        {
            m_pOrvixLogin->loginContentWindow.OnDisconnected();
        }
    }

    void FrontEnd::OnOrvixCustomGameCreated(int pendingId, bool viaLobbyServer)
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->OnCustomGameCreated(pendingId, viaLobbyServer);
        }
    }

    // Copes with a front end that has no screens yet: it then prints N/A twice and a change time
    // of 0.00.
    void FrontEnd::GetDebugText(DebugTextRender::StringList& lines) const
    {
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        const FrontEndScreen* current = m_CurrentScreen != -1 ? m_Screens[size_t(m_CurrentScreen)].get() : nullptr;
        const FrontEndScreen* pending = m_ScreenToOpen != -1 ? m_Screens[size_t(m_ScreenToOpen)].get() : nullptr;
        DebugTextRender::Printf(lines, white, u"Screen: %s", ScreenName(current));
        DebugTextRender::Printf(lines, white, u"ScreenToOpen: %s", ScreenName(pending));
        DebugTextRender::Printf(lines, white, u"ChangeTime: %.2f",
                                m_ChangeScreenTimeGate != nullptr ? double(m_ChangeScreenTimeGate->value) : 0.0);
    }
}

namespace Kvar
{
    // The login and lobby screens, and the lobby client's events they hear.

    std::unique_ptr<FrontEndScreen> FrontEnd::MakeOrvixScreen(int index)
    {
        using namespace FrontEndScreenIndex;
        // The login screen needs only the services. The lobby also needs a lobby setup that has an
        // Orvix game setup. Whatever is lacking ends at the placeholder on the last line.
        OrvixScreenServices* services = m_Services.orvixServices;
        if (index == OrvixLogin && services != nullptr)
        {
            auto login = std::make_unique<OrvixLoginScreen>(*this, *services);
            m_pOrvixLogin = login.get();
            return login;
        }
        // A non-null gameSetup also proves that lobbySetup is set, which is why the lobby below
        // uses lobbySetup without another test.
        OrvixGameSetup* gameSetup = m_Services.lobbySetup != nullptr ? m_Services.lobbySetup->GetOrvixGameSetup() : nullptr;
        if (index == OrvixLobby && services != nullptr && gameSetup != nullptr)
        {
            auto lobby = std::make_unique<OrvixLobbyScreen>(
                *this, *services, m_Services.lobbySetup->GetPanelServices(), *gameSetup,
                m_Services.savedGames != nullptr ? *m_Services.savedGames : NoSavedGames::Get());
            m_pOrvixLobby = lobby.get();
            return lobby;
        }
        return std::make_unique<PlaceholderScreen>(index == OrvixLogin ? u"OrvixLoginScreen" : u"OrvixLobbyScreen");
    }

    void FrontEnd::RegisterOrvixDefs()
    {
        if (m_Services.windowDefs == nullptr)
        {
            return;
        }
        if (m_pOrvixLogin != nullptr)
        {
            m_pOrvixLogin->RegisterDefs(*m_Services.windowDefs);
        }
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->RegisterDefs(*m_Services.windowDefs);
        }
    }

    // Runs in the reverse order of RegisterOrvixDefs, and must come before the screens are
    // destroyed because it calls into them.
    void FrontEnd::UnregisterOrvixDefs()
    {
        if (m_Services.windowDefs == nullptr)
        {
            return;
        }
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->UnregisterDefs(*m_Services.windowDefs);
        }
        if (m_pOrvixLogin != nullptr)
        {
            m_pOrvixLogin->UnregisterDefs(*m_Services.windowDefs);
        }
    }

    // ReplaceScreen calls this for the screen leaving its slot: the definitions are unregistered
    // and the typed pointer cleared, so later events no longer reach a screen the caller now owns.
    void FrontEnd::ForgetOrvixScreen(const FrontEndScreen* screen)
    {
        // This check has to stay: a typed pointer that was never set is null too, would compare
        // equal to a null screen and then be called through.
        if (screen == nullptr)
        {
            return;
        }
        if (screen == m_pOrvixLogin)
        {
            if (m_Services.windowDefs != nullptr)
            {
                m_pOrvixLogin->UnregisterDefs(*m_Services.windowDefs);
            }
            m_pOrvixLogin = nullptr;
        }
        if (screen == m_pOrvixLobby)
        {
            if (m_Services.windowDefs != nullptr)
            {
                m_pOrvixLobby->UnregisterDefs(*m_Services.windowDefs);
            }
            m_pOrvixLobby = nullptr;
        }
        if (screen == m_pOrvixGameLobby)
        {
            if (m_Services.windowDefs != nullptr)
            {
                m_pOrvixGameLobby->UnregisterDefs(*m_Services.windowDefs);
            }
            m_pOrvixGameLobby = nullptr;
        }
    }

    // The else belongs to the game lobby alone: the lobby gets the line in either case, and the
    // placeholder only when no real game lobby exists. A placeholder takes no colour.
    void FrontEnd::AddNoticeLine(const char16_t* text, const Color& colour)
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->AddChatLine(text, colour);
        }
        if (m_pOrvixGameLobby != nullptr)
        {
            m_pOrvixGameLobby->AddChatLine(text, colour);
        }
        else if (PlaceholderScreen* screen = GetPlaceholder(FrontEndScreenIndex::OrvixGameLobby))
        {
            // A front end made without the lobby's services keeps the line for its tests.
            screen->AddChatLine(u"", text);
        }
    }

    // Only picks the tab inside the lobby; bringing the lobby itself on show is up to
    // ChangeScreen.
    void FrontEnd::ShowOrvixLobbyChatPage()
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->ShowChatTab();
        }
    }

    // The arguments go unused, as the event only makes the login page update its controls.
    void FrontEnd::OnLobbyConnecting(int, uint32_t)
    {
        if (m_pOrvixLogin != nullptr)
        {
            m_pOrvixLogin->loginContentWindow.UpdateControls();
        }
    }

    void FrontEnd::OnLobbyConnected()
    {
        if (m_pOrvixLogin != nullptr)
        {
            m_pOrvixLogin->loginContentWindow.OnConnected();
        }
    }

    void FrontEnd::OnLoginSent(const char16_t*)
    {
        if (m_pOrvixLogin != nullptr)
        {
            m_pOrvixLogin->loginContentWindow.UpdateControls();
        }
    }

    void FrontEnd::OnCharacterListChanged()
    {
        if (m_pOrvixLogin != nullptr)
        {
            // The services are used unchecked because m_pOrvixLogin is set only when they were
            // given. They have to stay set as long as that screen is in place.
            m_pOrvixLogin->loginContentWindow.playerList.Refresh(m_Services.orvixServices->GetLobbyClient());
        }
    }

    void FrontEnd::OnSelectedCharacterChanged()
    {
        // The local player's line in the channel takes its colour.
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->chatPage.RefreshChannelPlayers(nullptr, false);
        }
    }

    // Friends appear in two places, so both the friend list and the channel's player list are
    // refreshed. No single player came or went, hence the null name, unlike in
    // OnChatChannelPlayerListChanged.
    void FrontEnd::OnFriendListChanged()
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->friendsPage.RefreshFriendList();
            m_pOrvixLobby->chatPage.RefreshChannelPlayers(nullptr, false);
        }
    }

    void FrontEnd::OnChatChannelLeft(const char16_t*)
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->chatPage.RefreshChannelPlayers(nullptr, false);
        }
    }

    void FrontEnd::OnChatChannelPlayerListChanged(const char16_t* name, bool added)
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->chatPage.RefreshChannelPlayers(name, added);
        }
    }

    // The host and join pages read the lobby client's game state each time they
    // are asked, so a cancelled game leaves them nothing to forget.
    void FrontEnd::OnCustomGameCancelled() {}

    // The list as a whole has changed, so it is refreshed in full; a change to one game comes
    // through OnCustomGameInfoChanged with its index instead.
    void FrontEnd::OnCustomGameListChanged()
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->joinGamePage.RefreshGameList();
        }
    }

    void FrontEnd::OnCustomGameInfoChanged(int index)
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->joinGamePage.OnCustomGameInfoChanged(index);
        }
    }

    // Both lobbies get the details, since each has its own handler for them and neither check
    // excludes the other.
    void FrontEnd::OnPlayerInfo(const OrvixPlayerInfo& info)
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->chatPage.playerInfoDialog.OnPlayerInfo(info);
        }
        if (m_pOrvixGameLobby != nullptr)
        {
            m_pOrvixGameLobby->OnPlayerInfo(info);
        }
    }

    // The details are ignored: the friend list is refreshed as a whole whichever player changed.
    void FrontEnd::OnPlayerStatusChanged(const OrvixPlayerInfo&)
    {
        if (m_pOrvixLobby != nullptr)
        {
            m_pOrvixLobby->friendsPage.RefreshFriendList();
        }
    }
}
