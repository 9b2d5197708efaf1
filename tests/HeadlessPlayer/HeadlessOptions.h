#pragma once
// The headless player's command line (Main.cpp's head comment lists it).
// A value: parsed once, read by the run. Secrets never come from here: the
// game's and the lobby account's passwords are read from the environment.

#include <string>
#include <utility>
#include <vector>

namespace Kvar::Headless
{
    enum class Mode
    {
        Frames,     // the start-up, N frames, the shut-down; no game
        Host,       // hosts a game directly and starts it once its players are in
        Join,       // joins a game hosted at 127.0.0.1:port
        Find,       // waits on the LAN join page for the games discovery finds (--screens)
        LobbyHost,  // creates a custom game on the lobby server, hosted on its relay
        LobbyJoin,  // joins a custom game of the lobby server
        Playback,   // plays back a record of a game this machine took part in
        Single,     // a single player's skirmish: no network, the debug menus open
    };

    struct Options
    {
        static constexpr int MAX_FRAMES = 100000;
        static constexpr int MAX_TICKS = 1000000;

        Mode mode = Mode::Frames;
        // The program's own front end sets the game up, worked through its
        // LAN screens (HeadlessLanScreens.h).
        bool useScreens = false;
        // Every frame draws on a device that draws nowhere: the views, the
        // HUD, the overlays and the screens run as on a player's screen.
        bool render = false;
        // Test only: this process runs in a network namespace whose one
        // interface is the loopback, so its sockets may listen on every
        // address there and hear a broadcast (it refuses to run elsewhere).
        bool isInLoopbackNamespace = false;
        // Each data file the program looks for is said once, found or not.
        bool listDataFiles = false;
        int frames = 1;
        // This machine's "GameHostPort": where it serves as the host, or as
        // the successor of a lost host (0: the setting as it is).
        int port = 0;
        // Join: the host's port. Lobby modes: the lobby server's port.
        int remotePort = 0;
        // Host: the game starts once this many humans (the host among them)
        // hold slots.
        int players = 2;
        // Host: computer players in the slots after the humans'.
        int computers = 0;
        // Host: the computer players' difficulty (PlayerAIDifficulty: 0 Easy
        // to 5 Impossible); 1, Medium, is the setup's own.
        int difficulty = 1;
        // The deterministic stream's seed for the game this machine hosts
        // (-1: the program's own).
        int seed = -1;
        std::string scenario = "Random-Small";
        // Host: a saved multiplayer game of this machine's to go on with
        // instead of a new game of the scenario; empty: none.
        std::string loadName;
        // Playback: the automatic record of a multiplayer game in the user
        // folder to play back (its name without the extension).
        std::string playbackName;
        std::string gameName = "Headless";
        // Empty: the "PlayerName" setting.
        std::string playerName;
        // The lobby account (its password: KVAR_LOBBY_PASSWORD).
        std::string account;
        // A folder of game data added to the data search path; empty: none.
        std::string dataFolder;
        // The game ends on this machine at this tick.
        int ticks = 1000;
        int reportEvery = 100;
        // A "stats" line of every player every this many ticks as well as
        // at the start and the end (0: only there).
        int statsEvery = 0;
        // A "pace" line at the end: the time the frames that ran ticks took,
        // and the slowest of them.
        bool reportsPace = false;
        std::string scriptFile;
        // Script lines given on the command line (--save-at T NAME).
        std::vector<std::string> scriptLines;
        double timeLimitSeconds = 120;
        // Test only: at the start of this tick (-1: never) this machine
        // draws one number of the deterministic stream that no other
        // machine draws, so its simulation parts from theirs.
        int plantDesyncTick = -1;
        // Test only: right after reporting this tick (-1: never) the
        // process stops itself (SIGSTOP) until it is continued, so that a
        // test on a busy machine finds it at that tick.
        int stopAtTick = -1;
        // Test only: the host's first grant after this tick (-1: never)
        // that carries players' commands reaches its own connection and
        // its loseHostMidGrantPlayer-th other player (in the order they
        // joined) alone, and the process then kills itself.
        int loseHostMidGrantTick = -1;
        int loseHostMidGrantPlayer = 0;
        // A frame that ran no tick waits this long before the next: the
        // pace of a player's machine rather than a spinning loop.
        int idleMilliseconds = 10;
    };

    // False with the reason in error for a command line it does not understand.
    bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
}
