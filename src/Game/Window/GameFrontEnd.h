#pragma once
// What the game object asks of the front end, the window that holds the
// front-end and lobby screens: make and destroy its screens, enter the first
// one and leave, whether a screen shows or is about to, the preview galaxy's
// tick and the frame update of its window tree. The front end is a window of
// the main window's root; the game hangs it there (GetWindow). The program's
// is FrontEnd (Screens/FrontEnd.h); the answers here hold nothing, so that a
// test's stand-in (and the headless player's) overrides only what it records.

#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    class Galaxy;
    class GalaxySetup;
    class OrvixLobbyScreens;
    class Window;

    class GameFrontEnd
    {
    public:
        virtual ~GameFrontEnd() = default;

        virtual void CreateScreens() {}
        virtual void DestroyScreens() {}
        virtual void EnterFirstScreen() {}
        virtual void LeaveFrontEnd() {}
        // NULL: nothing to hang under the root.
        virtual Window* GetWindow() { return nullptr; }
        // A screen is current or pending.
        virtual bool IsScreenShownOrPending() const { return false; }
        // The game is held at its tick by what drives the program (the
        // headless player, while its script's keys and mouse are still at
        // work): frames draw, read the devices and serve the network, and no
        // tick runs, as while a screen shows. A host held grants nothing.
        virtual bool IsTickHeld() const { return false; }
        // The index of the screen shown (GameSetup::Screen), -1 while none is.
        virtual int GetCurrentScreenIndex() const { return -1; }
        // NULL while no screen previews a galaxy.
        virtual Galaxy* GetPreviewGalaxy() { return nullptr; }
        // One galaxy update of the preview galaxy, the particles' step of
        // 0.05 s, then the time system's tick as at the end of a simulation tick.
        virtual void RunPreviewTick() {}
        virtual void UpdateFrame() {}

        // What the game setup asks of the screens (screen indices as in
        // GameSetup::Screen).
        virtual void ChangeScreen(int /*screen*/) {}
        // Enters the front end without asking for a screen of its own: the
        // caller changes to one next.
        virtual void EnterWithoutScreen() {}
        // The screen's galaxy information and game-options panels show the
        // setup; a screen that does not exist ignores it.
        virtual void ShowGalaxySetup(int /*screen*/, const GalaxySetup& /*setup*/) {}
        // A line of the LAN game lobby screen's chat list, dropped while no
        // such screen exists.
        virtual void AddLobbyChatLine(const char16_t* /*line*/) {}
        // The LAN join page hears that the host's game information arrived
        // (it joins, or asks for the password first).
        virtual void OnGameInfoReceived() {}
        // The lobby login screen hears a login result, and that the lobby
        // connection ended.
        virtual void OnOrvixLoginResult(int /*result*/) {}
        virtual void OnOrvixDisconnected() {}
        // The lobby screen's host tabs hear that the custom game of the
        // given identifier (0 new game, 1 saved game) was created; the
        // matching tab hosts it (GameSetup::HostGame).
        virtual void OnOrvixCustomGameCreated(int /*pendingId*/, bool /*viaLobbyServer*/) {}
        // What the network system's lobby client reaches; NULL: none.
        virtual OrvixLobbyScreens* GetLobbyScreens() { return nullptr; }
        // The debug overlay's "Show FrontEnd Status" lines.
        virtual void GetDebugText(DebugTextRender::StringList& /*lines*/) const {}
    };
}
