#pragma once
// The front end: the window that holds the twelve screens shown outside a
// game (FrontEndScreenIndex) and switches between them behind a fade.
//
// Exactly one screen is current at a time. ChangeScreen asks for another by
// index; the change-screen gate (a Fader run at 6 per second) fades every
// screen out, Update swaps the screens in one frame once it reaches 0 and
// fades them in again. With no screen current the requested one opens at the
// next Update, unfaded. A repeated request of the pending index changes
// nothing; another index replaces it. Input reaches the screens only while
// the gate fades in. Each swap runs the hooks in a fixed order: the current
// screen hears OnChangeScreenRequested at the request, then, at the swap, its
// window closes and OnScreenClosed runs, the new screen's window opens and
// OnScreenOpened runs.
//
// Behind the screens runs the background galaxy: a real galaxy started from
// the "FrontEnd" scenario at the first request that is not for a logo
// screen (unless "GS_CREATE_GALAXY_FOR_FRONTEND" is off, or the scenario
// cannot be had, which the galaxy reports; it is not tried again), stepped by UpdateBackgroundGalaxy
// like a game's galaxy (it advances the game clock), and destroyed by Leave.
// Each request points camera 0 at one planet of its first star (the child
// at the screen's index modulo the child count).
//
// The constructor allocates nothing: the gate and the screens are made by
// CreateScreens and destroyed by DestroyScreens, so the tool builds and drops
// a front end silently. The front end is also the network system's lobby
// screens: the lobby client's too-soon message, its chat and its other
// events reach it there and go on to the login and lobby screens (made only
// with the lobby services and the game setup in the services; without them
// their slots hold empty screens and the events go nowhere).
//
// The game makes it at start-up step 14 and fills its services there (their
// brush animations draw the screens' tab windows' active indicators); the
// hub is g_UserInterface from step 15. Without the program's services (the
// tool) the setup, LAN and online slots are PlaceholderScreens. The
// single-player setup (tutorial, new-game, profile, random galaxy and
// achievements pages) and its lobby reach the game setup through
// LobbyScreenSetup (GameLobbyScreenSetup); the LAN setup (new-game,
// saved-game, join, profile and random galaxy pages) and the LAN lobby
// through LobbyScreenSetup and LanScreenSetup (GameLanScreenSetup), the
// online game lobby (screen 11) through OrvixGameSetup. The random galaxy
// page (GalaxyRandomizerTabContentWindow) needs nothing of its screen and
// keeps the user's scenario files through GalaxyRandomizerFiles. The join
// page's LAN discovery is the game's GameBroadcastClient, read right after
// the network system's frame update, its callback the page's only while the
// page shows, and stopped at shut-down before the sockets go.
//
// The saved-game panels: the save-type selector and GalaxyInfoWindow over
// the SavedGames seam (lists, headers, deletion; GameSaveSystem answers,
// NoSavedGames without it). The options screen's saved-games page
// (ManageSaveGamesWindow), the single-player screen's saved-game and
// recorded-game pages, and the escape menu's and LAN setup's load pages
// share one list page, SavedGameListContentWindow; the load pages add their
// button through LoadGameContentWindow.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/Fader.h"
#include "Engine/Window/Window.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"
#include "Game/Window/Screens/FrontEndServices.h"
#include "Game/Window/Screens/OptionsScreenOwner.h"
#include "Game/Window/Screens/OrvixLobbyScreens.h"

#include <array>
#include <memory>

namespace Kvar
{
    class FrontEndScreen;
    class MainMenuScreen;
    class MultiPlayerGameLobbyScreen;
    class MultiPlayerSetupScreen;
    class OptionsScreen;
    class OrvixGameLobbyScreen;
    class OrvixLobbyScreen;
    class OrvixLoginScreen;
    class PlaceholderScreen;
    class SinglePlayerGameLobbyScreen;
    class SinglePlayerSetupScreen;
    class WindowDefs;

    class FrontEnd final : public Window, public GameFrontEnd, public OrvixLobbyScreens, public OptionsScreenOwner
    {
    public:
        static constexpr float CHANGE_SCREEN_RATE = 6.0f;
        // The font of the too-soon message (NotificationUser).
        static constexpr int JOIN_TOO_SOON_FONT = 17;
        static constexpr const char16_t* SCENARIO_NAME = u"FrontEnd";
        // The brushes the screens draw by name (the logos and the screens'
        // own frames), held while the screens exist.
        static constexpr const char16_t* BRUSH_SET_NAME = u"FrontEnd";

        FrontEnd();
        ~FrontEnd() override;

        void SetServices(const FrontEndServices& services) { m_Services = services; }
        const FrontEndServices& GetServices() const { return m_Services; }
        // The services' player, else the engine's; NULL without either.
        MoviePlayer* GetMoviePlayer() const;

        // GameFrontEnd.
        void CreateScreens() override;
        void DestroyScreens() override;
        void EnterFirstScreen() override { Enter(false); }
        void EnterWithoutScreen() override { Enter(true); }
        void LeaveFrontEnd() override { Leave(); }
        Window* GetWindow() override { return this; }
        bool IsScreenShownOrPending() const override { return IsOpen(); }
        int GetCurrentScreenIndex() const override { return m_CurrentScreen; }
        Galaxy* GetPreviewGalaxy() override { return m_BackgroundGalaxy.get(); }
        void RunPreviewTick() override { UpdateBackgroundGalaxy(); }
        void UpdateFrame() override { Update(); }
        void ChangeScreen(int index) override;
        void ShowGalaxySetup(int screen, const GalaxySetup& setup) override;
        void AddLobbyChatLine(const char16_t* line) override;
        void OnGameInfoReceived() override;
        void OnOrvixLoginResult(int result) override;
        void OnOrvixDisconnected() override;
        void OnOrvixCustomGameCreated(int pendingId, bool viaLobbyServer) override;
        void GetDebugText(DebugTextRender::StringList& lines) const override;
        OrvixLobbyScreens* GetLobbyScreens() override { return this; }

        // OrvixLobbyScreens.
        void ShowJoinTooSoonMessage(int seconds) override;
        void AddChatLine(const char16_t* sender, const char16_t* text, int kind) override { OnChatMessage(kind, sender, text); }
        void OnChatChannelJoined(const char16_t* channel) override;
        void AddNoticeLine(const char16_t* text, const Color& colour) override;
        void OnLobbyConnecting(int port, uint32_t address) override;
        void OnLobbyConnected() override;
        void OnLoginSent(const char16_t* accountName) override;
        void OnCharacterListChanged() override;
        void OnSelectedCharacterChanged() override;
        void OnFriendListChanged() override;
        void OnChatChannelLeft(const char16_t* channel) override;
        void OnChatChannelPlayerListChanged(const char16_t* name, bool added) override;
        void OnCustomGameCancelled() override;
        void OnCustomGameListChanged() override;
        void OnCustomGameInfoChanged(int index) override;
        void OnPlayerInfo(const OrvixPlayerInfo& info) override;
        void OnPlayerStatusChanged(const OrvixPlayerInfo& current) override;

        // OptionsScreenOwner: back to the main menu.
        void OnOptionsScreenClosed() override;

        void Enter(bool noScreenRequest);
        void Leave();
        bool IsOpen() const { return m_CurrentScreen != -1 || m_ScreenToOpen != -1; }
        void Update();
        void UpdateBackgroundGalaxy();
        void OnChatMessage(int kind, const char16_t* name, const char16_t* text);
        // The lobby screen's chat page becomes its current tab (back from a game's statistics).
        void ShowOrvixLobbyChatPage();

        // NULL (reported) outside 0 to 11; NULL before CreateScreens.
        FrontEndScreen* GetScreen(int index) const;
        // Puts another screen in the slot of an index that is neither current
        // nor pending (reported otherwise, and nothing changes): it joins the
        // front end's children last, closed. The screen it replaces is given
        // back, out of the tree. A screen built apart (the options screen)
        // takes its slot this way, and tests watch the hooks through it.
        std::unique_ptr<FrontEndScreen> ReplaceScreen(int index, std::unique_ptr<FrontEndScreen> screen);
        int GetCurrentScreen() const { return m_CurrentScreen; }
        int GetScreenToOpen() const { return m_ScreenToOpen; }
        // NULL before CreateScreens.
        const Fader* GetChangeScreenTimeGate() const { return m_ChangeScreenTimeGate.get(); }
        bool IsInputEnabled() const;

        // The main menu's first opening fades the HUD in; later ones (after a
        // game) leave the fog of war full for the next game.
        bool m_IsFirstMainMenuOpen = true;

        void OnParentAreaChanged() override;
        bool IsModal() override { return false; }
        bool IsWindowEnabled(const Window* window) const override;

    private:
        void CreateBackgroundGalaxy();
        void DestroyBackgroundGalaxy();
        void ZoomCameraForScreen(int index, bool travel);
        void CloseCurrentScreen();
        PlaceholderScreen* GetPlaceholder(int index) const;
        std::unique_ptr<FrontEndScreen> MakeOrvixScreen(int index);
        void RegisterOrvixDefs();
        // The screens' tab windows draw their active indicators from the services' animations.
        void HandOutBrushAnimations();
        void UnregisterOrvixDefs();
        // Whether the slot held a lobby screen, which then lets go of its definitions.
        void ForgetOrvixScreen(const FrontEndScreen* screen);
        std::unique_ptr<FrontEndScreen> CreateLanScreen(int index);
        void RegisterLanScreens(WindowDefs& defs);
        void UnregisterLanScreens(WindowDefs& defs);

        FrontEndServices m_Services;
        std::array<std::unique_ptr<FrontEndScreen>, FrontEndScreenIndex::Count> m_Screens;
        MainMenuScreen* m_pMainMenu = nullptr;
        // NULL while the options slot holds an empty screen.
        OptionsScreen* m_pOptions = nullptr;
        // NULL without a game setup in the services (the screens are then empty screens).
        SinglePlayerSetupScreen* m_pSinglePlayerSetup = nullptr;
        SinglePlayerGameLobbyScreen* m_pSinglePlayerLobby = nullptr;
        // NULL without the lobby services (and, for the lobby, the game setup).
        OrvixLoginScreen* m_pOrvixLogin = nullptr;
        OrvixLobbyScreen* m_pOrvixLobby = nullptr;
        OrvixGameLobbyScreen* m_pOrvixGameLobby = nullptr;
        // NULL without the LAN answers in the services (empty screens then).
        MultiPlayerSetupScreen* m_pMultiPlayerSetup = nullptr;
        MultiPlayerGameLobbyScreen* m_pMultiPlayerLobby = nullptr;
        std::unique_ptr<Galaxy> m_BackgroundGalaxy;
        std::unique_ptr<Fader> m_ChangeScreenTimeGate;
        int m_CurrentScreen = -1;
        int m_ScreenToOpen = -1;
        bool m_IsScenarioMissing = false;
    };
}
