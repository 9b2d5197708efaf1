// The game with no window, devices or screens, through the program's own
// start-up (GameProgram), its game setup and its network system, driven by
// its command line. Standard error carries the run's reports, then a line
// that marks the end of the shut-down: whatever follows it was said by the
// exit checks of the global objects. Standard output carries the run's
// progress, one line each, for the tests that watch several players at once.
//
//     headless_player [--frames N]                 N frames, no game (0 to 100000, 1 by default)
//     headless_player --host [OPTION...]           hosts a game directly and starts it
//     headless_player --join PORT [OPTION...]      joins the game at 127.0.0.1:PORT
//     headless_player --lobby-host PORT --account NAME [OPTION...]
//                     logs in to the lobby server at 127.0.0.1:PORT and creates a
//                     custom game hosted on the lobby's relay, started once its
//                     players are in
//     headless_player --lobby-join PORT --account NAME [OPTION...]
//                     logs in there and joins the custom game named by --game
//     headless_player --find --screens [OPTION...]
//                     shows the LAN join page, which lists the games that discovery finds, and
//                     joins one when the test picks it (standard input, below)
//     headless_player --single [OPTION...]
//                     plays a single player's skirmish of --scenario against --computers, as
//                     the single player's new game page starts one: no network, so the
//                     game's debug menu opens (a hosted game keeps it locked, even alone)
//     headless_player --playback NAME [OPTION...]
//                     plays back the automatic record NAME of a multiplayer game (its
//                     "AutoRecord-MultiPlayer" user folder, the name without ".record") as the
//                     load screen's watch page does; it ends once --ticks or every recorded
//                     tick ran
//
// Options:
//     --render            every frame draws as on a player's screen, on a device that draws nowhere
//                         (NullGraphicsDevice): the galaxy view, the HUD and its cards, the overlays,
//                         the in-game screens and the debug menus run on the live game (host and
//                         clients alike); the simulation, and so every checksum, is the same without it.
//                         The screen is the windowed video size the settings hold (1024x768 unless
//                         the user's settings file says otherwise)
//     --screens           --host, --join or --find through the program's own front end: the LAN
//                         setup screen and lobby, worked through their widgets as a user would
//                         (HeadlessLanScreens.h); the host hosts --scenario through the new game
//                         page, a joiner types 127.0.0.1 and PORT into the join page; nobody says
//                         ready or starts until the test says so
//     --port P            this machine's "GameHostPort" for this run: the host serves there, a
//                         client announces it as where it would serve after a lost host
//     --players N         host: start once N humans, the host among them, hold slots and
//                         are ready (on the lobby's relay: have held slots for a second)
//                         (1 to 10; 2)
//     --computers N       host: N computer players (0 to 9; 0), in the slots after the --players
//                         humans', each with a theme and picture drawn as a single player's
//                         skirmish draws them, in the setup's style (Random)
//     --difficulty D      host: the computer players' difficulty (0 Easy to 5 Impossible; 1 Medium)
//     --seed S            host: the deterministic stream's seed (0 to 2147483647) before the
//                         game is set up; the game's seed is the stream's (default: the program's)
//     --scenario NAME     host: the galaxy scenario ("Random-Small"), a built-in one of the size
//                         class that takes the humans and computers together
//     --load NAME         host: goes on with the saved multiplayer game NAME of its user folder
//                         (the "saved" line's) instead of a new game: its humans' slots are open
//                         to the humans of this run by name, its computers stay
//     --game NAME         the game's name ("Headless")
//     --name NAME         this player's name (default: the "PlayerName" setting)
//     --account NAME      the lobby account
//     --data FOLDER       a folder of game data for the data search path
//     --ticks T           the game ends here once T ticks ran (1000)
//     --report-every N    a checksum line every N ticks (100)
//     --stats-every N     "stats" lines every N ticks too (0: at the start and the end only)
//     --pace              a "pace" line as the game ends here (bench/game-pace.sh reads it)
//     --script FILE       the fixed script of commands (HeadlessScript.h): a player's orders, and
//                         the keys and mouse through the program's own devices, read only in a
//                         frame that draws (--render): "key NAME" (a press and release, modifiers
//                         first: "Ctrl+1"), "mouse X Y", "click X Y [right]", "hover X Y FRAMES",
//                         "hover WHAT FRAMES" (over an entity of a kind or definition, the camera
//                         taken to it), "drag X Y X2 Y2" (a selection band), "screen NAME" (an
//                         in-game screen opened by the key bound to it, or its top bar button),
//                         "tab N" (a tab of the open screen's column)
//     --save-at T NAME    a script line "T save NAME"
//     --time-limit S      a run longer than S seconds ends with exit code 3 (120)
//     --idle-ms M         a frame that ran no tick waits M milliseconds (10)
//     --loopback-namespace
//                         test only: this process runs in a network namespace whose only interface
//                         is the loopback (it refuses to run otherwise, exit 2), so its sockets listen
//                         on every address there and the LAN answers hear a broadcast
//     --plant-desync T    test only: at the start of tick T this machine draws one number of the
//                         deterministic stream more than the others do, so its game parts from theirs
//     --stop-at T         test only: right after tick T the process stops itself until continued
//     --lose-host-mid-grant T N
//                         test only: the host's first grant of ticks after tick T that carries
//                         players' commands goes to its own connection and to its Nth other player
//                         (in the order they joined) alone; then the process kills itself, as a
//                         host killed between two writes of one grant
//     --list-data-files   test only: each data file the program looks for, from its start-up to its
//                         shut-down, is said once (below)
//
// Secrets come only from the environment and are never printed:
// KVAR_GAME_PASSWORD (the hosted or joined game's password, none if unset)
// and KVAR_LOBBY_PASSWORD (the lobby account's). Each process has its own
// user-data root (KVAR_USER_DATA_ROOT), whose settings file gives
// "GameHostPort". Every socket is on 127.0.0.1 (in a namespace of the loopback alone, on
// any of its addresses).
//
// Standard output, one line each (T a game tick, C a decimal checksum):
//     hosting PORT                 the host serves (port) and joined its own game
//     lobby slot S                 this machine holds slot S of the game being set up (with --host
//                                  or --join its player then says it is ready, and a host starts
//                                  once every human is)
//     lobby players N              the host: N humans hold slots
//     started players N slot S     the game started with N humans; this machine plays slot S
//     command T VERB               a script step was issued after tick T (a key or mouse step: its
//                                  last frame ran and the program read it; a screen: it is open; a
//                                  tab: its page shows; an entity hover: the cursor found the entity)
//     skipped T VERB               a loaded game started after the step's tick T: it is not issued
//     refused T VERB: WHY          a script order due after tick T was not given: why not (an order
//                                  that waits: its last reason, at its last tick or the game's end;
//                                  a key or mouse step: a point off the screen, no key bound to the
//                                  screen, frames that read no device, the screen not open after it,
//                                  no such tab or its page not shown, no such entity in sight, the
//                                  entity not drawn, the cursor finding another there)
//     retried T module: WHY        a module order's command ran by tick T and the planet placed nothing:
//                                  the order was given again (HeadlessModuleOrders.h)
//     tick T checksum C            the galaxy's full checksum at the end of tick T (the first is 0),
//                                  every --report-every ticks below --ticks
//     fight T                      the game's first fight: in tick T a unit of some player first took
//                                  hull or shield damage (from the players' statistics)
//     attack ran T S Y NAME N      in tick T a player's attack order ran here: player S's N units at
//                                  target Y (the first of its targets), of definition NAME
//     attacking T A Y              unit A of such an order first held Y as its target at the end of tick T
//     attack hit T Y H S           Y first had fewer hull or shield points at the end of tick T than
//                                  as the order ran (H, S: its points then) (HeadlessAttackWatch.h)
//     paused T / resumed T         the host paused or resumed the game (seen after tick T)
//     network page open T          starved of ticks, the network page opened (after tick T)
//     network page closed T        ticks came again
//     message TEXT                 a message window opened (its text)
//     screen N                     the setup changed to front-end screen N
//     saved NAME PATH              a saved game of the script was written at PATH
//     not saved NAME               a save of the script was not written: the game ended first
//     disconnected                 the connection to the game ended before its start, or its simulation stopped
//     not started                  the game could not be set up here (its data folder is missing, or its
//                                  galaxy, saved game or record did not read: the report on standard error
//                                  names the file and line; a "message" line what the screens show when the
//                                  start itself failed); exit 4
//     migration started T SERVER   the host was lost after tick T; SERVER 1 when this machine succeeds it
//     migration ended T            this machine's part of the host migration is over (after tick T)
//     command T cancel             the script cancelled the migration under way (after tick T)
//     playback T                   a record plays back here (seen after tick T)
//     alone T                      the game lost its network after tick T and goes on here alone,
//                                  the other humans handed to the computer on this machine
//     command T leave              the script quit the game here after tick T; the run ends (exit 0)
//     finished T                   the game ended here: T ticks ran
//     pace N S M T K P C Q U R V   with --pace, then: N ticks ran here in frames that took S seconds
//                                  together; the slowest such frame took M milliseconds (P of them
//                                  the process's processor time, which a busy machine does not
//                                  stretch) and ran K ticks, up to tick T (a frame runs one tick
//                                  unless it catches up). By processor time: those frames took C
//                                  seconds together, the costliest Q milliseconds (up to tick U),
//                                  the costliest that made no autosave R (up to tick V)
//     disconnect commands sent N   at the end: the players this machine handed to the computer for everyone
//     pause messages sent N        on leaving a finished game: the pauses and resumes this machine (a host)
//                                  told everyone of
//     checksum reports compared N  then, a host: the players' checksum reports it compared (its own among them)
//     computer players S...        at the end: the slots of the humans the computer plays here (none: no S)
//     desync planted T             this machine drew the extra number at the start of tick T
//     data file found|missing SUB NAME
//                                  with --list-data-files, the first look-up of the data file NAME in the
//                                  data folder SUB (as the program names it), and whether it was found
//     sync error T A B R           by tick T the host's sync-error command ran here: the reports of players
//                                  A and B for tick R differed (this machine wrote its "SyncError-Tick..."
//                                  file of the game state and checksums in its "Checksum" user folder)
//     stats T S colonised A owned O ships B research R killed K lost L credits C computer P
//                                  as the game started and as it ended here (after tick T), for each
//                                  player S in the game, from its statistics: A planets it colonised,
//                                  O planets it owns, B frigates and capital ships it ever had (those
//                                  it started with among them; as everywhere in the statistics, module
//                                  constructors and cargo ships are not counted), R research subject
//                                  levels it bought,
//                                  K frigates and capital ships of others its units destroyed, L of
//                                  its own it lost, C credits it holds; P 1 when the computer plays it
//              metal M crystal X bombed D level V raided W market K home H
//                                  (the same line goes on) M metal and X crystal it holds, D planets
//                                  it took from their owners by bombing, V the highest level a capital
//                                  ship of its reached, W the times the pirates chose it for a raid, K
//                                  the credits it paid and was paid on the market, H its home planet's
//                                  health in percent (-1: it holds no home planet); with --stats-every
//                                  N, also every N ticks
//
// With --screens, what the screens show, once and again whenever it changes:
//     screen N                     the front end shows screen N (-1: none)
//     hosting PORT                 the host's game server listens
//     found NAME / games N         the join page lists the game NAME / N games
//     discovery callback C socket S
//                                  the game's discovery client: C 1 while it reports to the join
//                                  page, S 1 while its socket is open
//     lobby slots N                the lobby's table shows N players
//     lobby ready S...             the slots it shows as ready
//     lobby start E back B         whether its start and back buttons are enabled
//     lobby galaxy NAME            the name of the scenario its galaxy panel shows
//     chat TEXT                    a line joined its chat list (a chat line or a notice)
//     discovery socket S           after the shut-down: 1 if the discovery client kept its socket
// and, one line of standard input each until the game starts, what the test asks (answered "pressed X", "disabled X"
// for a button that cannot be pressed, or "refused VERB: WHY"):
//     ready / back / start         the lobby's ready button of this machine's slot, back, start
//     chat [TEXT]                  TEXT typed into the lobby's chat entry, then Enter
//     options                      the lobby's options dialog: the pirates switched, accepted
//     galaxy FILE                  a host's setup names scenario FILE, options as they are, and
//                                  is sent to everyone again
//     search / pick N              the join page's search again / a double click on its line N
//     quit                         the run ends here (exit 0)
//
// Exit codes: 0 finished (or the frames ran), 2 a command line it does not
// understand, 3 the time limit, 4 the connection ended or the game could not
// be set up (also when the game's entity data did not load: "data not
// loaded", before any setup).
//
// The end-of-shut-down line lets its test see that the global objects' exit
// checks stay silent after a whole run. A networked game goes through
// GameSetup and the network system as a user's screens would: the player's
// own GameFrontEnd "shows a screen" while the game is set up and once it
// ended here, so no simulation step runs then. Each player says it is ready
// once it holds a slot, and a direct host starts once all are; a test's host
// serves on port 0, a port the system chooses as it listens, and says where
// ("hosting P"). It skips the device layer's
// idle sleep (the Platform::SetSleeper seam) and idles only on frames that
// ran no tick, so 3,000 ticks of three sanitized players take seconds.
// tests/Support/ProcessRun runs such players side by side (ChildProcess:
// output while running, signals, a time limit, killed with its object;
// FreeLoopbackPort). The network games get a real race and star type from
// the entity tests' default definitions, so the players' entities exist. A
// host may add computer players to the slots after its humans' (as a single
// player's skirmish fills them) and seed the deterministic stream; each
// player's statistics are printed as the game starts and ends. The skirmish
// test (HeadlessSkirmishTest) plays the content set of samples/Game that way,
// every record read through the program's start-up, and reads the computer
// players' work from those lines.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DirectX/NullGraphicsDeviceFactory.h"
#include "Engine/Render/Font/FontHeightTextMeasurer.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/File/DataFileLookUpObserver.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/KeepAwake.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Core/GameStats.h"
#include "Game/Core/SimulationInterfaceHooks.h"
#include "Game/Core/SimulationStateHooks.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/GameHUD.h"
#include "Game/HUD/HUD.h"
#include "Game/Debug/NetworkFakeLag.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/GameServerMigration.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/ResourceChangeTotals.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameProgram.h"
#include "Game/Program/GameSaveSystem.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/MessageWindow.h"
#include "Engine/Window/MainWindow.h"
#include "Game/HUD/HUDScreen.h"
#include "Game/HUD/TopWindow.h"
#include "Game/HUD/UserInputActionButton.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/TabWindowButton.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "HeadlessAttackWatch.h"
#include "HeadlessInput.h"
#include "HeadlessKeys.h"
#include "HeadlessLanScreens.h"
#include "HeadlessModuleOrders.h"
#include "HeadlessOptions.h"
#include "HeadlessOrders.h"
#include "HeadlessScript.h"
#include "HeadlessText.h"

#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdarg>
#include <net/if.h>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Kvar::Headless
{
    namespace
    {
        constexpr uint32_t LOOPBACK = MakeIpAddress(127, 0, 0, 1);
        // How often a waiting order of the script is tried again: a tenth of
        // a game second, soon enough for a user who watches, and seldom
        // enough that its target and way searches cost the game little.
        constexpr int WAIT_EVERY_TICKS = 10;
        // How long a relayed game's slots stay full before its host starts it.
        constexpr std::chrono::milliseconds RELAY_START_DELAY{1000};
        // How long a player waits to see its slot ready before it says so
        // again, as a user clicks again on a button that did not stay down.
        constexpr std::chrono::milliseconds READY_ASK_AGAIN{500};

        enum ExitCode
        {
            Finished = 0,
            Usage = 2,
            TimeLimit = 3,
            Disconnected = 4,
        };

        std::u16string Secret(const char* variable)
        {
            const char* value = std::getenv(variable);
            return value != nullptr ? Wide(value) : std::u16string();
        }

        int Tick() { return g_TimeSystem.GetGameTimeTick(); }

        // Whether a frame that ran the ticks from first up to before end
        // reached one that autosaves (the game saves at each tick that is a
        // multiple of the autosave interval), so that --pace can tell a
        // save's frame from a tick's.
        bool RanAutoSaveTick(int first, int end)
        {
            if (!g_Settings.GetBool(Settings::Index::IsAutoSaveOn))
            {
                return false;
            }
            const int64_t interval =
                int64_t(g_Settings.GetInt(Settings::Index::AutoSaveTickFrequency)) * GameSaveSystem::TICKS_PER_SECOND;
            if (interval <= 0 || end <= first)
            {
                return false;
            }
            // The last multiple of the interval before end, from first on.
            const int64_t last = int64_t(end - 1) - int64_t(end - 1) % interval;
            return last >= first && last > 0;
        }

        // Whether the loopback is this process's only network interface.
        bool IsLoopbackAlone()
        {
            struct if_nameindex* interfaces = ::if_nameindex();
            if (interfaces == nullptr)
            {
                return false;
            }
            bool isAlone = true;
            for (const struct if_nameindex* i = interfaces; i->if_index != 0; ++i)
            {
                isAlone = isAlone && std::string(i->if_name) == "lo";
            }
            ::if_freenameindex(interfaces);
            return isAlone;
        }

        // The front end without screens: a screen "shows" while the game is
        // set up and once it ended here, so the game object runs no
        // simulation step then, and a host admits joins only before its
        // start.
        class HeadlessFrontEnd final : public GameFrontEnd
        {
        public:
            void EnterFirstScreen() override { m_IsShown = true; }
            void LeaveFrontEnd() override { m_IsShown = false; }
            bool IsScreenShownOrPending() const override { return m_IsShown || isFinished || isAtLastTick; }
            bool IsTickHeld() const override { return isHeld && isHeld(); }
            void ChangeScreen(int screen) override
            {
                m_IsShown = true;
                Say("screen %d", screen);
            }
            void EnterWithoutScreen() override { m_IsShown = true; }
            void OnOrvixCustomGameCreated(int pendingId, bool viaLobbyServer) override
            {
                createdGame = pendingId;
                isCreatedViaLobby = viaLobbyServer;
            }
            void OnOrvixLoginResult(int result) override { loginResult = result; }

            bool isFinished = false;
            // The script holds the game at its tick (Session::IsHoldingTicks).
            std::function<bool()> isHeld;
            // The game ran its last tick here: a frame that would run two
            // ticks stops after it, so every machine ends at the same tick.
            bool isAtLastTick = false;
            int createdGame = -1;
            bool isCreatedViaLobby = false;
            int loginResult = -1;

        private:
            bool m_IsShown = false;
        };

        // The starving network page is what a player sees of a stalled game.
        class HeadlessInterfaceHooks final : public SimulationInterfaceHooks
        {
        public:
            // A run that draws shows its HUD as the program would: the
            // game's own hooks refresh it, rebuild the screens' pages and
            // give the opening view. The starving network page stays this
            // player's report, so a script's screens are not taken over.
            SimulationInterfaceHooks* drawn = nullptr;

            void RefreshForNewSimulation() override
            {
                m_StartTick = Tick();
                if (drawn != nullptr)
                {
                    drawn->RefreshForNewSimulation();
                }
            }
            bool HasCameraTarget() const override { return drawn != nullptr && drawn->HasCameraTarget(); }
            void ShowStart(Entity* planet, bool expandInEmpireTree) override
            {
                if (drawn != nullptr)
                {
                    drawn->ShowStart(planet, expandInEmpireTree);
                }
            }
            void OpenHUDForNewGame() override
            {
                if (drawn != nullptr)
                {
                    drawn->OpenHUDForNewGame();
                }
            }
            void ResetPlayerScreen() override
            {
                if (drawn != nullptr)
                {
                    drawn->ResetPlayerScreen();
                }
            }
            void ResetEmpireWindow() override
            {
                if (drawn != nullptr)
                {
                    drawn->ResetEmpireWindow();
                }
            }
            // The tick the simulation started at: a loaded game's saved tick.
            int GetStartTick() const { return m_StartTick; }
            void OpenStarvingNetworkPage() override
            {
                m_IsPageOpen = true;
                Say("network page open %d", Tick());
            }
            void CloseStarvingNetworkPage() override
            {
                if (m_IsPageOpen)
                {
                    m_IsPageOpen = false;
                    Say("network page closed %d", Tick());
                }
            }

        private:
            bool m_IsPageOpen = false;
            int m_StartTick = 0;
        };

        // Hears the end of every tick; ends the game here once its last
        // tick ran.
        class TickReporter final : public GameStepObserver
        {
        public:
            TickReporter(int reportEvery, int lastTick, int plantDesyncTick, int stopAtTick, HeadlessFrontEnd& frontEnd)
                : m_ReportEvery(reportEvery)
                , m_LastTick(lastTick)
                , m_PlantDesyncTick(plantDesyncTick)
                , m_StopAtTick(stopAtTick)
                , m_FrontEnd(frontEnd)
            {
            }

            void OnGameStep(GameStepList::Enum list, int step) override
            {
                if (list == GameStepList::Tick && step == 1 && Tick() == m_PlantDesyncTick)
                {
                    m_PlantDesyncTick = -1;
                    g_Core.GetDeterministicRandomStream().NextUnit();
                    Say("desync planted %d", Tick());
                }
                if (list != GameStepList::Tick || step != Game::TICK_STEP_COUNT)
                {
                    return;
                }
                // The last step comes before the tick count moves on.
                const int tick = Tick();
                if (tick + 1 >= m_LastTick)
                {
                    m_FrontEnd.isAtLastTick = true;
                }
                if (tick % m_ReportEvery == 0 && tick < m_LastTick)
                {
                    Say("tick %d checksum %u", tick, unsigned(g_Game.galaxy.GetCheckSum(true)));
                }
                if (!m_HasReportedFight && HasAnyUnitBeenHit())
                {
                    m_HasReportedFight = true;
                    Say("fight %d", tick);
                }
                for (const std::string& line : m_AttackWatch.Update(tick))
                {
                    Say("%s", line.c_str());
                }
                if (tick == m_StopAtTick)
                {
                    m_StopAtTick = -1;
                    std::raise(SIGSTOP);
                }
            }

        private:
            // Whether a unit of any player has taken hull or shield damage
            // yet, from the players' statistics (a loss comes after damage).
            static bool HasAnyUnitBeenHit()
            {
                PlayerSystem* players = g_Game.galaxy.GetPlayerSystem();
                for (int i = 0; players != nullptr && i < players->GetAllPlayersCount(); ++i)
                {
                    const IPlayer* player = PlayerOf(players->GetAnyPlayer(i));
                    if (player != nullptr && (player->GetMiscStat(PlayerStats::MISC_HULL_DAMAGE_TAKEN) > 0.0f ||
                                              player->GetMiscStat(PlayerStats::MISC_SHIELD_DAMAGE_TAKEN) > 0.0f))
                    {
                        return true;
                    }
                }
                return false;
            }

            int m_ReportEvery;
            int m_LastTick;
            int m_PlantDesyncTick;
            int m_StopAtTick;
            HeadlessFrontEnd& m_FrontEnd;
            bool m_HasReportedFight = false;
            HeadlessAttackWatch m_AttackWatch;
        };

        // --lose-host-mid-grant: the host dies while it writes one grant to
        // its players, the others' lag as the debug menu has it.
        class HostLostMidGrant final : public NetworkFakeLag
        {
        public:
            HostLostMidGrant(int afterTick, int reachedPlayer, const NetworkFakeLag& lag)
                : m_AfterTick(afterTick)
                , m_ReachedPlayer(reachedPlayer)
                , m_Lag(lag)
            {
            }

            // The lag this one stands in front of.
            const NetworkFakeLag& GetLag() const { return m_Lag; }
            // The game started: its ticks count from here.
            void Arm() { m_IsArmed = true; }
            float GetLagToServerMilliseconds() const override { return m_Lag.GetLagToServerMilliseconds(); }
            float GetLagToClientsMilliseconds() const override { return m_Lag.GetLagToClientsMilliseconds(); }

            bool DoesCommandDataReach(int socketIndex, const void* data, int size) const override
            {
                if (socketIndex == 0)
                {
                    m_IsLosing = m_IsArmed && !m_HasLost && Tick() > m_AfterTick && IsGrantWithCommands(data, size);
                }
                return !m_IsLosing || socketIndex == 0 || socketIndex == m_ReachedPlayer;
            }

            void OnCommandDataSent(const void* /*data*/, int /*size*/) const override
            {
                if (!m_IsLosing)
                {
                    return;
                }
                m_HasLost = true;
                Say("host lost mid-grant %d", Tick());
                std::fflush(stdout);
                std::raise(SIGKILL);
            }

        private:
            static bool IsGrantWithCommands(const void* data, int size)
            {
                BitStreamArchive message(size, data);
                CommandSystem::CommandHeader header;
                header.Read(message);
                if (message.HasReadFailed() || header.commandId != CommandID::UpdateSimulation)
                {
                    return false;
                }
                UpdateSimulationCommand grant;
                grant.Read(message);
                return !message.HasReadFailed() && !grant.simulationCommands.IsEmpty();
            }

            int m_AfterTick;
            int m_ReachedPlayer;
            const NetworkFakeLag& m_Lag;
            bool m_IsArmed = false;
            mutable bool m_IsLosing = false;
            mutable bool m_HasLost = false;
        };

        // Says each data file the program looks for, the first time.
        class DataFileList final : public DataFileLookUpObserver
        {
        public:
            void OnDataFileLookedUp(const char16_t* subPath, const char16_t* fileName, const char16_t* foundPath) override
            {
                const std::string key = Narrow(subPath) + ' ' + Narrow(fileName);
                if (m_Said.insert(key).second)
                {
                    Say("data file %s %s", foundPath != nullptr ? "found" : "missing", key.c_str());
                }
            }

        private:
            std::set<std::string> m_Said;
        };

        class Session
        {
        public:
            explicit Session(const Options& options)
                : m_Options(options)
                , m_Reporter(options.reportEvery, options.ticks, options.plantDesyncTick, options.stopAtTick, m_FrontEnd)
                , m_Start(std::chrono::steady_clock::now())
            {
                m_FrontEnd.isHeld = [this] { return IsHoldingTicks(); };
            }

            int Run(GameProgram& program, Script& script);

        private:
            bool IsOverTime() const
            {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count() >
                       m_Options.timeLimitSeconds;
            }
            // One frame, then what the frame showed; false once the run
            // is over (m_ExitCode says how).
            bool Frame(GameProgram& program);
            void ReportMessage();
            void SayStartFailed();
            void ReportLobby();
            bool Host(GameConnectionType type, bool viaLobbyServer);
            // A single player's skirmish on --scenario with --computers.
            bool StartSinglePlayer();
            // The galaxy of --scenario, in the size class that takes the
            // players; false, said why, when it cannot be played so.
            bool SetUpGalaxy(int playerCount, GalaxySetup& galaxy) const;
            // The --computers in the slots from firstSlot on.
            void AddComputers(int firstSlot, PlayerSetup& players) const;
            bool StartSetup();
            void UpdateSetup();
            // The game set up through the program's own LAN screens.
            void RunScreens(GameProgram& program, Script& script);
            void UpdateGame(Script& script);
            // A step of the script is due and not yet done: its keys and
            // mouse still play, or it waits for those of one before it.
            bool IsStepPending() const;
            // The game waits at its tick for the script's steps due by then,
            // as a user's hand takes the frames it needs whatever the
            // machine's speed: no tick runs here (a host grants none) until
            // they are done. A client held falls behind; its host waits for
            // it as for any slow machine.
            bool IsHoldingTicks() const;
            void Issue(const ScriptStep& step);
            // The script's keys and mouse through the program's devices.
            void IssueInput(const ScriptStep& step);
            void FinishInput(const HeadlessInput::DoneStep& done);
            // A hover over an entity: once the camera that went to it draws
            // it, the cursor moves to where it is drawn.
            void UpdateEntityHover();
            int CountHumans() const;
            bool AreHumansReady() const;
            bool IsServingOthers() const;
            std::string ComputerPlayedHumans() const;
            void ReportStats() const;
            void ReportSyncError();
            const char16_t* PlayerName() const;

            const Options& m_Options;
            // The script of the game under way (Run's).
            const Script* m_Script = nullptr;
            FontHeightTextMeasurer m_TextMeasurer;
            HeadlessFrontEnd m_FrontEnd;
            TickReporter m_Reporter;
            HeadlessInterfaceHooks m_InterfaceHooks;
            DataFileList m_DataFiles;
            std::chrono::steady_clock::time_point m_Start;
            std::u16string m_PlayerName;
            int m_ExitCode = -1;
            bool m_HasJoinedServer = false;
            bool m_HasConnected = false;
            bool m_IsLoggingIn = false;
            bool m_HasRequestedGame = false;
            bool m_HasAskedToStart = false;
            bool m_IsPaused = false;
            std::optional<std::chrono::steady_clock::time_point> m_FullSince;
            int m_ReportedSlot = -1;
            int m_ReadyAskedForSlot = -1;
            std::chrono::steady_clock::time_point m_ReadyAskedAt;
            int m_ReportedHumans = 0;
            bool m_HasStarted = false;
            bool m_IsMigrating = false;
            bool m_IsAlone = false;
            bool m_HasReportedSyncError = false;
            int m_ResumeInFrames = -1;
            int m_CancelInFrames = -1;
            std::vector<std::string> m_Saves;
            HeadlessModuleOrders m_ModuleOrders;
            std::optional<HostLostMidGrant> m_HostLoss;
            // --pace: the frames that ran ticks, and the slowest of them.
            int m_PaceTicks = 0;
            double m_PaceSeconds = 0;
            double m_SlowestFrameSeconds = 0;
            double m_SlowestFrameProcessorSeconds = 0;
            int m_SlowestFrameTick = 0;
            int m_SlowestFrameTicks = 0;
            // The same by processor time: on a busy machine the slowest frame
            // by the clock is often one that merely lost the processor.
            double m_PaceProcessorSeconds = 0;
            double m_CostliestFrameSeconds = 0;
            int m_CostliestFrameTick = 0;
            double m_CostliestUnsavedFrameSeconds = 0;
            int m_CostliestUnsavedFrameTick = 0;
            HeadlessInput m_Input;
            // The steps due that wait for the input steps before them.
            std::deque<ScriptStep> m_Held;
            // The input steps under way, by their id.
            std::map<int, ScriptStep> m_InputSteps;
            int m_NextInputId = 0;
            // The entity hover waiting for its entity to be drawn (-1: none),
            // and the frames it still waits.
            int m_EntityHoverId = -1;
            int m_EntityHoverFramesLeft = 0;
            // The orders of the script that wait (FIRST..LAST) and were
            // refused so far, with the last reason.
            struct WaitingStep
            {
                ScriptStep step;
                std::string refusal;
            };
            std::vector<WaitingStep> m_Waiting;
            int m_WaitTriedTick = 0;
            // The tick of the next "stats" lines of --stats-every.
            int m_NextStatsTick = 0;
        };

        int Session::CountHumans() const
        {
            // The running game's setup once there is one: a relayed joiner's
            // lobby copy is empty by then.
            const PlayerSetup* running = g_Game.GetPlayerSetup();
            const PlayerSetup& setup = running != nullptr ? *running : g_Game.gameSetup.playerSetup;
            int count = 0;
            for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                count += setup.GetSlot(i).status == PlayerSetupSlotStatus::Human ? 1 : 0;
            }
            return count;
        }

        bool Session::AreHumansReady() const
        {
            const PlayerSetup& setup = g_Game.gameSetup.playerSetup;
            for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                const PlayerSetupSlot& slot = setup.GetSlot(i);
                if (slot.status == PlayerSetupSlotStatus::Human && !slot.isReadyToStart)
                {
                    return false;
                }
            }
            return true;
        }

        // Whether another player still plays the game this machine hosts:
        // a client of its game server, or, for a host on the lobby's relay
        // (no server of its own: the relay ends the game for everyone once
        // its host leaves), a relayed human whose slot the lobby has not yet
        // reported as left.
        bool Session::IsServingOthers() const
        {
            NetworkSystem& network = g_Game.network;
            if (network.GetGameServer().IsSetup())
            {
                return network.GetGameServer().GetPlayerCount() > 1;
            }
            for (int slot = 0; network.IsRelayHost() && slot < PlayerSetup::SLOT_COUNT; ++slot)
            {
                if (network.GetRelayedPlayerOfSlot(slot) > 0)
                {
                    return true;
                }
            }
            return false;
        }

        std::string Session::ComputerPlayedHumans() const
        {
            PlayerSystem* players = g_Game.galaxy.GetPlayerSystem();
            std::string slots;
            for (int i = 0; players != nullptr && i < PlayerSetup::SLOT_COUNT && i < players->GetAllPlayersCount(); ++i)
            {
                const PlayerSetupSlot* slot = players->GetCurrentSlot(i);
                const IPlayer* player = PlayerOf(players->GetAnyPlayer(i));
                if (slot != nullptr && player != nullptr && slot->status == PlayerSetupSlotStatus::Human &&
                    player->IsComputerPlayerOn())
                {
                    slots += ' ';
                    slots += std::to_string(i);
                }
            }
            return slots;
        }

        void Session::ReportStats() const
        {
            PlayerSystem* players = g_Game.galaxy.GetPlayerSystem();
            for (int i = 0; players != nullptr && i < PlayerSetup::SLOT_COUNT && i < players->GetAllPlayersCount(); ++i)
            {
                const PlayerSetupSlot* slot = players->GetCurrentSlot(i);
                IPlayer* player = PlayerOf(players->GetAnyPlayer(i));
                if (slot == nullptr || player == nullptr || !slot->IsInGame())
                {
                    continue;
                }
                // The values the statistics screen shows; the counts of
                // ships ever had and destroyed are the statistics' own
                // tallies, which the screen shows only as current counts.
                // Taken from a copy: the sample refreshes the derived
                // entries, and the player's own stay as the game's samples
                // left them, or the game would go on otherwise than one
                // that was never watched.
                PlayerStats watched = *player;
                GameStats::StatValues values;
                GameStats::FillPlayerValues(watched, values);
                using S = GameStatType;
                const float research = values.values[S::CombatResearchUpgradesDone] +
                                       values.values[S::DefenseResearchUpgradesDone] +
                                       values.values[S::NonCombatResearchUpgradesDone] +
                                       values.values[S::ArtifactResearchUpgradesDone] +
                                       values.values[S::FleetResearchUpgradesDone];
                const PlayerEntityCounts& counts = player->GetPlayerEntityCounts();
                auto ships = [&counts](PlayerEntityCounts::Array array) {
                    return counts.Get(array, EntityCountType::AllFrigates) +
                           counts.Get(array, EntityCountType::AllCapitalShips);
                };
                // The credits the player paid and was paid on the market.
                const ResourceChangeTotals& changes = player->GetResourceChangeTotals();
                const float traded =
                    changes.GetAmount(ResourceChangeContext::LostToStockMarketPurchase, Resource::Credits) +
                    changes.GetAmount(ResourceChangeContext::GainedFromStockMarketPurchase, Resource::Credits);
                // The home planet's health in percent while the player holds
                // it, -1 once it has none or lost it.
                int home = -1;
                const Entity* homePlanet = player->GetHomePlanet();
                const IPlanet* planet = homePlanet != nullptr ? homePlanet->GetIPlanetPtr() : nullptr;
                if (planet != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(homePlanet) == player->GetPlayerIndex())
                {
                    home = int(100.0f * planet->GetHealthPerc());
                }
                Say("stats %d %d colonised %d owned %d ships %d research %d killed %d lost %d credits %d computer %d "
                    "metal %d crystal %d bombed %d level %d raided %d market %d home %d",
                    Tick(), i, int(values.values[S::PlanetsAcquiredWithColonization]),
                    int(values.values[S::PlanetsOwned]), ships(PlayerEntityCounts::BUILT), int(research),
                    ships(PlayerEntityCounts::KILLED), ships(PlayerEntityCounts::LOST),
                    int(values.values[S::CreditsAvailable]), player->IsComputerPlayerOn() ? 1 : 0,
                    int(values.values[S::MetalAvailable]), int(values.values[S::CrystalAvailable]),
                    int(values.values[S::PlanetsDestroyed]), int(values.values[S::HighestCapitalShipLevel]),
                    int(values.values[S::ChosenAsPirateAttackTarget]), int(traded), home);
            }
        }

        // The first sync error of the game, once its command ran here.
        void Session::ReportSyncError()
        {
            const SyncErrorInfo& info = g_Game.checkSumSystem.GetSyncErrorInfo();
            if (m_HasReportedSyncError || !info.isDetected)
            {
                return;
            }
            m_HasReportedSyncError = true;
            Say("sync error %d %d %d %d", Tick(), info.playerIndexA, info.playerIndexB, info.tick);
        }

        // A game given up at its start: this machine's own set-up failed (its
        // reader reported why), or another player's machine could not load it.
        void Session::SayStartFailed()
        {
            const int slot = g_Game.gameSetup.GetFailedStartSlot();
            if (slot >= 0)
            {
                std::fprintf(stderr, "headless player: the machine of the player of slot %d could not load the game; "
                             "no game is played\n", slot);
                Say("load failed slot %d", slot);
            }
            Say("not started");
            m_ExitCode = Disconnected;
        }

        void Session::ReportMessage()
        {
            if (g_MessageWindow.IsOpen())
            {
                Say("message %s", Narrow(g_MessageWindow.message.Get()).c_str());
                g_MessageWindow.Close();
            }
        }

        void Session::ReportLobby()
        {
            const GameClient& client = g_Game.network.GetGameClient();
            const int slot = g_Game.gameSetup.playerSetup.GetSlotIndexOfNetworkPlayer(client.GetPlayerId());
            if (client.GetPlayerId() > 0 && slot != -1 && slot != m_ReportedSlot)
            {
                m_ReportedSlot = slot;
                Say("lobby slot %d", slot);
            }
            const int humans = CountHumans();
            if (g_Game.network.GetGameServer().IsSetup() && humans != m_ReportedHumans)
            {
                m_ReportedHumans = humans;
                Say("lobby players %d", humans);
            }
        }

        // A skirmish of the scenario whose open slots the joining humans
        // take, or the saved game whose humans' slots they take back.
        bool Session::Host(GameConnectionType type, bool viaLobbyServer)
        {
            const std::u16string password = Secret("KVAR_GAME_PASSWORD");
            if (!m_Options.loadName.empty())
            {
                const std::u16string name = Wide(m_Options.loadName);
                PlayerSetup header;
                if (!g_Game.gameSaveSystem.ReadSaveHeader(GameSaveType::SavedMultiPlayer, name.c_str(), header))
                {
                    std::fprintf(stderr, "headless player: no saved game %s\n", m_Options.loadName.c_str());
                    return false;
                }
                PlayerSetup players;
                players.SetUpHostSavedGame(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, header, name.c_str(),
                                           PlayerSetupSlotStatus::Available);
                GalaxySetup galaxy;
                g_Game.gameSaveSystem.MakeLoadGameSetup(GameSaveType::SavedMultiPlayer, name.c_str(), galaxy);
                const GameConnectionType savedType = type == GameConnectionType::LANHostNewGame
                                                         ? GameConnectionType::LANHostSavedGame
                                                         : GameConnectionType::OrvixHostSavedGame;
                g_Game.gameSetup.HostGame(galaxy, players, password.c_str(), Wide(m_Options.gameName).c_str(),
                                          savedType, false, viaLobbyServer);
                return true;
            }
            GalaxySetup galaxy;
            if (!SetUpGalaxy(m_Options.players + m_Options.computers, galaxy))
            {
                return false;
            }
            PlayerSetup players;
            players.Reset(PlayerSetupSlotStatus::Available);
            players.SetType(PlayerSetupType::MultiPlayerLANHostSkirmish);
            // The humans join into the first slots (slot i is team i, and a
            // joiner takes the first open one); the computers sit after them.
            AddComputers(m_Options.players, players);
            g_Game.gameSetup.HostGame(galaxy, players, password.c_str(), Wide(m_Options.gameName).c_str(), type, false,
                                      viaLobbyServer);
            return true;
        }

        void Session::AddComputers(int firstSlot, PlayerSetup& players) const
        {
            for (int i = firstSlot; i < firstSlot + m_Options.computers; ++i)
            {
                PlayerSetupSlot& slot = players.GetSlot(i);
                slot.status = PlayerSetupSlotStatus::AI;
                slot.themeIndex = players.ChooseRandomTheme(i);
                slot.pictureIndex = players.ChooseRandomPicture(i);
                slot.aiDifficulty = m_Options.difficulty;
            }
        }

        bool Session::StartSinglePlayer()
        {
            GalaxySetup galaxy;
            if (!SetUpGalaxy(1 + m_Options.computers, galaxy))
            {
                return false;
            }
            // As the single player's new game page sets it up: this user in
            // the first slot, the computers after.
            PlayerSetup players;
            players.Reset(PlayerSetupSlotStatus::Available);
            players.SetType(PlayerSetupType::SinglePlayerSkirmish);
            players.SetSlotHuman(players.GetSlot(0), g_Game.gameSetup.GetLocalPlayerName(),
                                 g_Settings.GetInt(Settings::Index::PlayerThemeIndex),
                                 g_Settings.GetInt(Settings::Index::PlayerPictureIndex));
            players.AssignColor(0, g_Settings.GetInt(Settings::Index::PlayerColorIndex));
            AddComputers(1, players);
            g_Game.gameSetup.SetupAndStartGame(galaxy, players);
            return true;
        }

        bool Session::SetUpGalaxy(int playerCount, GalaxySetup& galaxy) const
        {
            galaxy.scenarioFileName.SetTruncated(Wide(m_Options.scenario).c_str());
            // The size class whose scenarios take this many players, as
            // the scenario lists sort them.
            galaxy.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
            for (int location = GalaxyScenarioFileLocation::BuiltInSmall;
                 location <= GalaxyScenarioFileLocation::BuiltInLarge; ++location)
            {
                if (GalaxyScenarioFileSystem::AcceptsPlayerCount(location, playerCount))
                {
                    galaxy.scenarioFileLocation = GalaxyScenarioFileLocation::Enum(location);
                    break;
                }
            }
            // As the new game page offers only a galaxy that reads: one that
            // does not is refused here, once, with its reader's report.
            GalaxyScenario scenario(nullptr);
            if (!GalaxyScenarioFileSystem::LoadScenario(galaxy.scenarioFileName.Get(), galaxy.scenarioFileLocation,
                                                        scenario) ||
                !scenario.hasValidVersion)
            {
                std::fprintf(stderr, "headless player: the galaxy %s cannot be played\n", m_Options.scenario.c_str());
                return false;
            }
            // The new game page opens only the slots the galaxy offers; a
            // player beyond them would start with no planet and no ship, so
            // a setup that needs more is refused as those slots refuse it.
            PlayerSetup offered;
            offered.ApplyScenario(scenario.GetPlayerSetupScenario(0), PlayerSetupSlotStatus::Available);
            int offeredSlots = 0;
            for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                offeredSlots += offered.GetSlot(i).canBeAvailable ? 1 : 0;
            }
            if (playerCount > offeredSlots)
            {
                std::fprintf(stderr, "headless player: the galaxy %s holds %d players, not %d\n",
                             m_Options.scenario.c_str(), offeredSlots, playerCount);
                return false;
            }
            return true;
        }

        // The first step of the mode; false when it cannot begin.
        bool Session::StartSetup()
        {
            GameSetup& setup = g_Game.gameSetup;
            const std::u16string gameName = Wide(m_Options.gameName);
            switch (m_Options.mode)
            {
                case Mode::Host:
                    return Host(GameConnectionType::LANHostNewGame, false) &&
                           g_Game.network.GetGameServer().IsSetup();
                case Mode::Join:
                    setup.ConnectToGameHost(gameName.c_str(), false, m_Options.remotePort, LOOPBACK,
                                            m_Options.remotePort, LOOPBACK);
                    // As the local network's join screen does: the join
                    // request, with the password, follows the connection.
                    setup.SetConnectionType(GameConnectionType::LANJoin);
                    return true;
                case Mode::LobbyHost:
                case Mode::LobbyJoin:
                {
                    g_Settings.SetString(Settings::Index::OrvixServerAddress, u"127.0.0.1");
                    g_Settings.SetInt(Settings::Index::OrvixServerPort, m_Options.remotePort);
                    g_Game.network.GetOrvixClient().ConnectToLobbyServer();
                    return true;
                }
                case Mode::Playback:
                {
                    // The watch page's start of a record: its players and
                    // galaxy from the record's header, then the setup's start.
                    const std::u16string name = Wide(m_Options.playbackName);
                    constexpr GameSaveType::Enum type = GameSaveType::AutoRecordedMultiPlayer;
                    PlayerSetup players;
                    players.Reset(PlayerSetupSlotStatus::Available);
                    if (!g_Game.gameSaveSystem.ReadSaveHeader(type, name.c_str(), players))
                    {
                        std::fprintf(stderr, "headless player: no record %s\n", m_Options.playbackName.c_str());
                        return false;
                    }
                    players.SetType(PlayerSetupType::SinglePlayerPlayRecording);
                    GalaxySetup galaxy;
                    g_Game.gameSaveSystem.MakeLoadGameSetup(type, name.c_str(), galaxy);
                    setup.galaxySetup = galaxy;
                    setup.playerSetup = players;
                    setup.StartGame();
                    return true;
                }
                case Mode::Single:
                    return StartSinglePlayer();
                case Mode::Frames:
                case Mode::Find:
                    break;
            }
            return false;
        }

        void Session::UpdateSetup()
        {
            GameSetup& setup = g_Game.gameSetup;
            GameClient& client = g_Game.network.GetGameClient();
            const bool isConnected = client.GetConnectStatus() == ClientConnectStatus::Connected;
            if (m_Options.mode == Mode::Join && isConnected && !m_HasJoinedServer)
            {
                m_HasJoinedServer = true;
                const std::u16string password = Secret("KVAR_GAME_PASSWORD");
                setup.JoinGameServer(Wide(m_Options.gameName).c_str(), password.c_str(), false);
            }
            if (m_Options.mode == Mode::LobbyHost || m_Options.mode == Mode::LobbyJoin)
            {
                OrvixClient& lobby = g_Game.network.GetOrvixClient();
                if (lobby.IsConnected() && !m_IsLoggingIn)
                {
                    m_IsLoggingIn = true;
                    const std::u16string password = Secret("KVAR_LOBBY_PASSWORD");
                    lobby.Login(Wide(m_Options.account).c_str(), password.c_str());
                }
                if (lobby.GetLoginStatus() == OrvixClientLoginStatus::LoggedIn && !m_HasRequestedGame)
                {
                    m_HasRequestedGame = true;
                    const std::u16string gameName = Wide(m_Options.gameName);
                    if (m_Options.mode == Mode::LobbyHost)
                    {
                        OrvixCustomGameInfo info;
                        info.hostOnProxyServer = true;
                        info.gameName.SetTruncated(gameName.c_str());
                        info.scenarioOrSaveName.SetTruncated(Wide(m_Options.scenario).c_str());
                        setup.SetupOrvixCustomGame(info, 0);
                    }
                    else
                    {
                        lobby.JoinCustomGame(gameName.c_str(), Secret("KVAR_GAME_PASSWORD").c_str());
                    }
                }
                if (m_Options.mode == Mode::LobbyHost && m_FrontEnd.createdGame != -1)
                {
                    m_FrontEnd.createdGame = -1;
                    Host(GameConnectionType::OrvixHostNewGame, m_FrontEnd.isCreatedViaLobby);
                }
            }
            if (isConnected)
            {
                m_HasConnected = true;
                ReportLobby();
            }
            else if (m_HasConnected || client.GetConnectStatus() == ClientConnectStatus::Disconnected)
            {
                if (m_HasConnected || m_Options.mode == Mode::Join)
                {
                    Say("disconnected");
                    m_ExitCode = Disconnected;
                    return;
                }
            }
            // As a user does once in the setup: this machine's player says it
            // is ready, and again while the slot shows it not ready: a change
            // of the slot that crossed the request may have undone it within
            // one frame, before this machine ever saw it ready.
            // Not through the lobby's relay, whose host drops a joiner's
            // requests made before the game (they carry no slot yet).
            const bool isDirect = m_Options.mode == Mode::Host || m_Options.mode == Mode::Join;
            if (isDirect && isConnected && m_ReportedSlot != -1)
            {
                const PlayerSetupSlot& own = setup.playerSetup.GetSlot(m_ReportedSlot);
                const auto now = std::chrono::steady_clock::now();
                if (own.isReadyToStart)
                {
                    m_ReadyAskedForSlot = -1;
                }
                else if (m_ReadyAskedForSlot != m_ReportedSlot || now - m_ReadyAskedAt >= READY_ASK_AGAIN)
                {
                    m_ReadyAskedForSlot = m_ReportedSlot;
                    m_ReadyAskedAt = now;
                    PlayerSetupSlot ready = own;
                    ready.isReadyToStart = true;
                    setup.playerSetup.RequestSlotChange(m_ReportedSlot, ready);
                }
            }
            const bool isHost = m_Options.mode == Mode::Host || m_Options.mode == Mode::LobbyHost;
            const bool isFull = isHost && m_ReportedSlot != -1 && CountHumans() >= m_Options.players &&
                                (!isDirect || AreHumansReady());
            if (!isFull)
            {
                m_FullSince.reset();
            }
            else if (!m_FullSince)
            {
                m_FullSince = std::chrono::steady_clock::now();
            }
            // As users at their screens would, a direct host starts once
            // every player said it is ready: a player who cannot play the
            // galaxy leaves instead, however slow its machine. The relay
            // names no sender, so its players cannot say it: that host waits
            // a moment instead, in which such a player leaves.
            const bool isReady = m_Options.mode == Mode::LobbyHost
                                     ? isFull && std::chrono::steady_clock::now() - *m_FullSince >= RELAY_START_DELAY
                                     : isFull && setup.playerSetup.CanStartGame();
            if (isReady)
            {
                if (!m_HasAskedToStart)
                {
                    m_HasAskedToStart = true;
                    setup.StartGame();
                }
                // The start comes back as a command; a refusal is a message
                // (one team, say).
                if (g_MessageWindow.IsOpen())
                {
                    ReportMessage();
                    m_ExitCode = Disconnected;
                }
            }
        }

        void Session::Issue(const ScriptStep& step)
        {
            CommandSystem& commands = g_Game.commandSystem;
            switch (step.verb)
            {
                case ScriptStep::Verb::Pause:
                {
                    Say("command %d pause", Tick());
                    TogglePausedCommand pause;
                    pause.playerIndex = g_Game.GetLocalPlayerIndex();
                    commands.SendCommand(pause);
                    m_ResumeInFrames = step.frames;
                    break;
                }
                case ScriptStep::Verb::Save:
                {
                    Say("command %d save", Tick());
                    SaveGameCommand save(Wide(step.name).c_str());
                    commands.SendCommand(save);
                    m_Saves.push_back(step.name);
                    break;
                }
                case ScriptStep::Verb::Cancel:
                    m_CancelInFrames = step.frames;
                    break;
                case ScriptStep::Verb::Key:
                case ScriptStep::Verb::Mouse:
                case ScriptStep::Verb::Click:
                case ScriptStep::Verb::Hover:
                case ScriptStep::Verb::Drag:
                case ScriptStep::Verb::Screen:
                case ScriptStep::Verb::Tab:
                    IssueInput(step);
                    break;
                case ScriptStep::Verb::Leave:
                    // The escape menu's quit: the connection is closed in
                    // good order, and the others play on without this machine.
                    Say("command %d leave", Tick());
                    g_Game.gameSetup.QuitGame();
                    m_ExitCode = Finished;
                    break;
                default:
                {
                    const int modulesSent = commands.GetSentCount(CommandID::AddRemovePlanetModule);
                    const std::string refusal = HeadlessOrders::Issue(step);
                    if (step.verb == ScriptStep::Verb::Module)
                    {
                        m_ModuleOrders.OnIssued(modulesSent);
                    }
                    if (refusal.empty())
                    {
                        Say("command %d %s", Tick(), step.word.c_str());
                    }
                    else if (Tick() < step.lastTick)
                    {
                        // Tried again a little later, as the user waits.
                        m_Waiting.push_back({step, refusal});
                        m_WaitTriedTick = Tick();
                    }
                    else
                    {
                        Say("refused %d %s: %s", Tick(), step.word.c_str(), refusal.c_str());
                    }
                    break;
                }
            }
        }

        namespace
        {
            struct ScreenRow
            {
                const char* name;
                UserInputID::Enum input;
                HUD::Screen screen;
            };

            const ScreenRow SCREENS[] = {
                {"menu", UserInputID::ActionOpenGameMenuScreen, HUD::Screen::EscapeMenu},
                {"network", UserInputID::ActionOpenNetworkStatusScreen, HUD::Screen::EscapeMenu},
                {"player", UserInputID::ActionOpenPlayerScreen, HUD::Screen::Player},
                {"research", UserInputID::ActionOpenResearchScreen, HUD::Screen::Research},
                {"research-combat", UserInputID::ActionOpenResearchCombatScreen, HUD::Screen::Research},
                {"research-defense", UserInputID::ActionOpenResearchDefenseScreen, HUD::Screen::Research},
                {"research-noncombat", UserInputID::ActionOpenResearchNonCombatScreen, HUD::Screen::Research},
                {"research-fleet", UserInputID::ActionOpenResearchFleetScreen, HUD::Screen::Research},
                {"research-artifact", UserInputID::ActionOpenResearchArtifactScreen, HUD::Screen::Research},
                {"npc", UserInputID::ActionOpenNPCScreen, HUD::Screen::NPC},
                {"market", UserInputID::ActionOpenMarketScreen, HUD::Screen::NPC},
                {"pirate", UserInputID::ActionOpenPirateScreen, HUD::Screen::NPC},
                {"relationships", UserInputID::ActionOpenRelationshipsScreen, HUD::Screen::Relationships},
            };

            const ScreenRow* FindScreen(const std::string& name)
            {
                for (const ScreenRow& row : SCREENS)
                {
                    if (name == row.name)
                    {
                        return &row;
                    }
                }
                return nullptr;
            }

            // The frames an entity hover waits for its entity to be drawn.
            constexpr int ENTITY_HOVER_FRAMES = 30;
            // How far from an entity the camera looks at it, in its radii.
            constexpr float ENTITY_HOVER_RADII = 4.0f;

            // An entity by its definition's name, as the refusals name it.
            std::string EntityName(const Entity* entity)
            {
                const EntityDef* def = entity->GetDef();
                return def != nullptr && def->name.IsValid() ? Narrow(def->name.GetText()) : "an entity";
            }

            bool IsScreenOpen(HUD::Screen screen)
            {
                HUD* hud = g_Game.hud->GetHUD();
                const HUDScreen* window = hud != nullptr ? hud->GetScreen(screen) : nullptr;
                return window != nullptr && window->IsOpen();
            }

            // The open in-game screen with its column of tabs; NULL for none.
            InGameScreen* OpenInGameScreen()
            {
                HUD* hud = g_Game.hud->GetHUD();
                for (int i = 0; hud != nullptr && i < int(HUD::Screen::Count); ++i)
                {
                    HUDScreen* screen = hud->GetScreen(HUD::Screen(i));
                    if (screen != nullptr && screen->IsOpen())
                    {
                        return dynamic_cast<InGameScreen*>(screen);
                    }
                }
                return nullptr;
            }

            // The top bar's button that runs the action; NULL for none.
            const UserInputActionButton* TopBarButton(int action)
            {
                HUD* hud = g_Game.hud->GetHUD();
                TopWindow* bar = hud != nullptr ? hud->GetTopWindow() : nullptr;
                for (int i = 0; bar != nullptr && i < TopWindow::ACTION_BUTTON_COUNT; ++i)
                {
                    const UserInputActionButton& button = bar->GetActionButton(i);
                    if (button.GetAction() == action && button.IsVisibleRecursive())
                    {
                        return &button;
                    }
                }
                return nullptr;
            }
        }

        void Session::IssueInput(const ScriptStep& step)
        {
            const int id = m_NextInputId++;
            std::string refusal;
            const Rectangle& area = g_MainWindow.area;
            const auto offScreen = [&](int x, int y) {
                if (x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                {
                    return false;
                }
                refusal = std::to_string(x) + " " + std::to_string(y) + " is off the screen (" +
                          std::to_string(area.right - area.left) + "x" + std::to_string(area.bottom - area.top) +
                          (area.right > area.left ? ")" : ": nothing is drawn without --render)");
                return true;
            };
            switch (step.verb)
            {
                case ScriptStep::Verb::Key:
                {
                    KeyStroke stroke;
                    HeadlessKeys::Parse(step.name, stroke);
                    m_Input.PushKey(id, stroke);
                    break;
                }
                case ScriptStep::Verb::Mouse:
                    if (!offScreen(step.x, step.y))
                    {
                        m_Input.PushMove(id, step.x, step.y);
                    }
                    break;
                case ScriptStep::Verb::Click:
                    if (!offScreen(step.x, step.y))
                    {
                        m_Input.PushClick(id, step.x, step.y, step.isRightButton ? 1 : 0);
                    }
                    break;
                case ScriptStep::Verb::Hover:
                    if (!step.name.empty())
                    {
                        Entity* entity = HeadlessOrders::FindInSight(step.name);
                        if (area.right <= area.left)
                        {
                            refusal = "nothing is drawn without --render";
                        }
                        else if (entity == nullptr)
                        {
                            refusal = "no " + step.name + " is in sight";
                        }
                        else
                        {
                            // The hand leaves the screen's edge first, where
                            // the cursor would scroll the camera off the entity.
                            m_Input.PushMove(-1, area.GetCenter().x, area.GetCenter().y);
                            // As the focus key takes the camera to a selection,
                            // and the wheel brings it close enough to draw it whole.
                            g_UserInterface.GetCameraControl().FocusCameraOnEntity(entity);
                            const IRender* render = entity->GetIRenderPtr();
                            if (GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get();
                                control != nullptr && render != nullptr)
                            {
                                control->SetDesiredZoomDistance(ENTITY_HOVER_RADII * render->GetRenderRadius());
                            }
                            m_EntityHoverId = id;
                            m_EntityHoverFramesLeft = ENTITY_HOVER_FRAMES;
                        }
                    }
                    else if (!offScreen(step.x, step.y))
                    {
                        m_Input.PushHover(id, step.x, step.y, step.frames);
                    }
                    break;
                case ScriptStep::Verb::Drag:
                    if (!offScreen(step.x, step.y) && !offScreen(step.x2, step.y2))
                    {
                        m_Input.PushDrag(id, step.x, step.y, step.x2, step.y2);
                    }
                    break;
                case ScriptStep::Verb::Screen:
                {
                    const ScreenRow* row = FindScreen(step.name);
                    const UserInputSystem::UserInputMappings* mappings =
                        row != nullptr ? g_UserInputSystem.GetMappings(row->input) : nullptr;
                    const UserInputSystem::MappingInfo* key = nullptr;
                    for (int i = 0; mappings != nullptr && i < mappings->m_Mappings.Size(); ++i)
                    {
                        const UserInputSystem::MappingInfo& binding = mappings->m_Mappings[i];
                        key = key == nullptr && binding.m_Device == UserInputDevice::KEYBOARD ? &binding : key;
                    }
                    // A screen no key opens, by its button as a user would.
                    const UserInputActionButton* button =
                        key == nullptr && row != nullptr ? TopBarButton(row->input) : nullptr;
                    if (g_Game.hud->GetHUD() == nullptr)
                    {
                        refusal = "there is no HUD";
                    }
                    else if (key == nullptr && button == nullptr)
                    {
                        refusal = "no key is bound to the " + step.name + " screen";
                    }
                    else if (IsScreenOpen(row->screen) && row->screen != HUD::Screen::Research &&
                             row->screen != HUD::Screen::NPC && row->screen != HUD::Screen::EscapeMenu)
                    {
                        // Its key would close it.
                        refusal = "the " + step.name + " screen is open already";
                    }
                    else if (key == nullptr)
                    {
                        const Point centre = button->area.GetCenter();
                        if (!offScreen(centre.x, centre.y))
                        {
                            m_Input.PushClick(id, centre.x, centre.y, 0);
                        }
                    }
                    else
                    {
                        m_Input.PushKey(id, HeadlessKeys::FromCode(uint8_t(key->m_DeviceInputID), key->m_IsCtrlDown,
                                                                   key->m_IsAltDown, key->m_IsShiftDown));
                    }
                    break;
                }
                case ScriptStep::Verb::Tab:
                {
                    const InGameScreen* screen = OpenInGameScreen();
                    if (screen == nullptr)
                    {
                        refusal = "no screen with tabs is open";
                    }
                    else if (step.number >= screen->tabWindow.GetTabCount())
                    {
                        refusal = "the open screen has " + std::to_string(screen->tabWindow.GetTabCount()) + " tabs";
                    }
                    else if (!screen->tabWindow.tabButtons[step.number]->IsEnabledRecursive())
                    {
                        // As the load page in a game played over the network.
                        refusal = "tab " + std::to_string(step.number) + " is disabled";
                    }
                    else
                    {
                        const Point centre = screen->tabWindow.GetTabButtonArea(step.number).GetCenter();
                        if (!offScreen(centre.x, centre.y))
                        {
                            m_Input.PushClick(id, centre.x, centre.y, 0);
                        }
                    }
                    break;
                }
                default:
                    break;
            }
            if (!refusal.empty())
            {
                Say("refused %d %s: %s", Tick(), step.word.c_str(), refusal.c_str());
                return;
            }
            m_InputSteps[id] = step;
        }

        void Session::FinishInput(const HeadlessInput::DoneStep& done)
        {
            const auto found = m_InputSteps.find(done.id);
            if (found == m_InputSteps.end())
            {
                return;
            }
            const ScriptStep step = found->second;
            m_InputSteps.erase(found);
            std::string refusal;
            if (!done.wasRead)
            {
                refusal = "the program read no device: its frames draw nothing (run with --render)";
            }
            else if (step.verb == ScriptStep::Verb::Screen && !IsScreenOpen(FindScreen(step.name)->screen))
            {
                refusal = "the " + step.name + " screen did not open";
            }
            else if (step.verb == ScriptStep::Verb::Tab &&
                     (OpenInGameScreen() == nullptr || OpenInGameScreen()->tabWindow.activeTab != step.number))
            {
                refusal = "the page of tab " + std::to_string(step.number) + " did not show";
            }
            else if (step.verb == ScriptStep::Verb::Hover && !step.name.empty())
            {
                const Entity* under = g_UserInterface.GetEntityUnderCursor();
                if (under == nullptr)
                {
                    refusal = "the cursor found nothing where the " + step.name + " was drawn";
                }
                else if (!HeadlessOrders::IsOfKind(under, step.name))
                {
                    refusal = "the cursor found " + EntityName(under) + " where the " + step.name + " was drawn";
                }
            }
            if (refusal.empty())
            {
                Say("command %d %s", Tick(), step.word.c_str());
            }
            else
            {
                Say("refused %d %s: %s", Tick(), step.word.c_str(), refusal.c_str());
            }
        }

        void Session::UpdateEntityHover()
        {
            if (m_EntityHoverId < 0)
            {
                return;
            }
            const int id = m_EntityHoverId;
            const ScriptStep& step = m_InputSteps[id];
            Entity* entity = HeadlessOrders::FindInSight(step.name);
            const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
            const GalaxyViewCameraControl* control = GalaxyViewCameraControl::Get();
            const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
            // Once the camera follows it, where this frame drew it.
            if (render != nullptr && camera != nullptr && control != nullptr && !control->IsBusy() &&
                control->GetFocusEntity() == entity)
            {
                const GalaxyBasis& basis = render->GetBasisForCamera(render->GetVisibility(CameraID::Main));
                const GalaxyViewCamera::Projection at =
                    camera->Project(camera->GetPosition().GetVectorTo(basis.m_Position));
                if (at.isOnScreen)
                {
                    m_Input.PushHover(id, at.screenPoint.x, at.screenPoint.y, step.frames);
                    m_EntityHoverId = -1;
                    return;
                }
            }
            if (--m_EntityHoverFramesLeft > 0)
            {
                return;
            }
            Say("refused %d %s: %s", Tick(), step.word.c_str(),
                entity == nullptr ? ("no " + step.name + " is in sight any more").c_str()
                                  : ("the camera did not show the " + step.name).c_str());
            m_InputSteps.erase(id);
            m_EntityHoverId = -1;
        }

        bool Session::IsStepPending() const
        {
            return !m_Held.empty() || !m_InputSteps.empty() || m_EntityHoverId >= 0;
        }

        bool Session::IsHoldingTicks() const
        {
            return m_HasStarted && !m_FrontEnd.isFinished &&
                   (IsStepPending() || (m_Script != nullptr && m_Script->IsDue(Tick())));
        }

        void Session::UpdateGame(Script& script)
        {
            if (!m_HasStarted)
            {
                m_HasStarted = true;
                const int slot = g_Game.GetLocalPlayerIndex();
                Say("started players %d slot %d", CountHumans(), slot);
                if (m_HostLoss)
                {
                    m_HostLoss->Arm();
                }
                ReportStats();
                // A loaded game goes on from its saved tick: the steps due
                // before it were done in the game that was saved.
                for (const ScriptStep& step : script.SkipBefore(m_InterfaceHooks.GetStartTick()))
                {
                    Say("skipped %d %s", step.tick, step.word.c_str());
                }
            }
            if (g_Game.IsPaused() != m_IsPaused)
            {
                m_IsPaused = !m_IsPaused;
                Say(m_IsPaused ? "paused %d" : "resumed %d", Tick());
            }
            // The frames of a scripted pause count once this machine sees
            // the pause, as a user would wait before resuming.
            if (m_ResumeInFrames >= 0 && m_IsPaused && m_ResumeInFrames-- == 0)
            {
                Say("command %d resume", Tick());
                TogglePausedCommand resume;
                resume.playerIndex = g_Game.GetLocalPlayerIndex();
                g_Game.commandSystem.SendCommand(resume);
            }
            // The waiting orders first, in their order: they were due
            // before the new ones.
            if (!m_Waiting.empty() && Tick() >= m_WaitTriedTick + WAIT_EVERY_TICKS)
            {
                m_WaitTriedTick = Tick();
                std::vector<WaitingStep> waiting;
                waiting.swap(m_Waiting);
                for (const WaitingStep& order : waiting)
                {
                    Issue(order.step);
                }
            }
            // A step waits while the keys and mouse of an earlier one still
            // play, so the script's lines happen in their order.
            for (const ScriptStep& step : script.TakeDue(Tick()))
            {
                m_Held.push_back(step);
            }
            while (!m_Held.empty() && m_Input.IsIdle() && m_EntityHoverId < 0)
            {
                const ScriptStep step = m_Held.front();
                m_Held.pop_front();
                Issue(step);
                if (m_ExitCode != -1)
                {
                    return;
                }
            }
            for (const std::string& line : m_ModuleOrders.Update())
            {
                Say("%s", line.c_str());
            }
            ReportSyncError();
            if (m_Options.statsEvery > 0 && Tick() >= m_NextStatsTick && Tick() < m_Options.ticks)
            {
                if (m_NextStatsTick > 0)
                {
                    ReportStats();
                }
                m_NextStatsTick = (Tick() / m_Options.statsEvery + 1) * m_Options.statsEvery;
            }
            const GameServerMigration& migration = g_Game.network.GetMigration();
            if (migration.IsMigrating() != m_IsMigrating)
            {
                m_IsMigrating = migration.IsMigrating();
                if (m_IsMigrating)
                {
                    Say("migration started %d %d", Tick(), migration.IsNewServer() ? 1 : 0);
                }
                else
                {
                    Say("migration ended %d", Tick());
                }
            }
            // A scripted cancel counts its frames from when this machine saw
            // the migration begin, as a user at the network page would.
            if (m_CancelInFrames >= 0 && m_IsMigrating && m_CancelInFrames-- == 0)
            {
                Say("command %d cancel", Tick());
                g_Game.network.GetMigration().RequestCancel();
            }
            // A record played back never had a network here: it says so
            // once, where a game that lost its network says "alone".
            if (g_Game.IsPlayingBackRecording() && !m_IsAlone)
            {
                m_IsAlone = true;
                Say("playback %d", Tick());
            }
            // Without its network a running game goes on here: the other
            // humans went to the computer on this machine.
            if (!g_Game.IsNetworkGame() && !m_IsAlone)
            {
                m_IsAlone = true;
                Say("alone %d", Tick());
                // The user who watched the network page closes the menu: in
                // a game of one an open menu holds the game paused.
                if (HUD* hud = g_Game.hud->GetHUD())
                {
                    hud->CloseFullScreenWindows(true);
                }
            }
            const bool isRecordOver = g_Game.IsPlayingBackRecording() && !g_Game.stateHooks->HasRecordedTickLeft();
            // Steps due by the last tick are done before the game ends here.
            if ((Tick() >= m_Options.ticks || isRecordOver) && !m_FrontEnd.isFinished && !IsStepPending())
            {
                m_FrontEnd.isFinished = true;
                Say("finished %d", Tick());
                if (m_Options.reportsPace)
                {
                    Say("pace %d %.3f %.3f %d %d %.3f %.3f %.3f %d %.3f %d", m_PaceTicks, m_PaceSeconds,
                        m_SlowestFrameSeconds * 1000.0, m_SlowestFrameTick, m_SlowestFrameTicks,
                        m_SlowestFrameProcessorSeconds * 1000.0, m_PaceProcessorSeconds,
                        m_CostliestFrameSeconds * 1000.0, m_CostliestFrameTick,
                        m_CostliestUnsavedFrameSeconds * 1000.0, m_CostliestUnsavedFrameTick);
                }
                Say("disconnect commands sent %d",
                    g_Game.commandSystem.GetSentCount(CommandID::InGamePlayerDisconnected));
                Say("computer players%s", ComputerPlayedHumans().c_str());
                for (const WaitingStep& order : m_Waiting)
                {
                    Say("refused %d %s: %s", Tick(), order.step.word.c_str(), order.refusal.c_str());
                }
                m_Waiting.clear();
                for (const auto& [id, step] : m_InputSteps)
                {
                    Say("refused %d %s: the game ended before its frames ran", Tick(), step.word.c_str());
                }
                m_InputSteps.clear();
                for (const ScriptStep& step : m_Held)
                {
                    Say("refused %d %s: the game ended before the keys and mouse before it were done", Tick(),
                        step.word.c_str());
                }
                m_Held.clear();
                ReportStats();
                for (const std::string& name : m_Saves)
                {
                    // A survivor that plays on alone saves as a single
                    // player; a save asked for at the last tick runs at a
                    // later one, which this game never reached.
                    std::string found;
                    for (const GameSaveType::Enum type :
                         {GameSaveType::SavedMultiPlayer, GameSaveType::SavedSinglePlayer})
                    {
                        FixedString<260> path;
                        if (found.empty() && GameSaveFiles::GetFullFileName(type, Wide(name).c_str(), false, path))
                        {
                            const std::string native = Platform::ResolveNativePath(path.Get());
                            if (std::filesystem::is_regular_file(native))
                            {
                                found = native;
                            }
                        }
                    }
                    if (!found.empty())
                    {
                        Say("saved %s %s", name.c_str(), found.c_str());
                    }
                    else
                    {
                        Say("not saved %s", name.c_str());
                    }
                }
            }
            // A scripted pause not yet seen and resumed keeps this machine
            // in the game: leaving then would leave the others paused.
            if (!m_FrontEnd.isFinished || m_ResumeInFrames >= 0)
            {
                return;
            }
            // A host stays until the others have left: it granted their
            // ticks, but they may still be running them. The successor of a
            // lost host is one too.
            const bool isHost = m_Options.mode == Mode::Host || m_Options.mode == Mode::LobbyHost ||
                                g_Game.network.GetGameServer().IsSetup();
            if (!isHost || !IsServingOthers())
            {
                Say("pause messages sent %d", g_Game.commandSystem.GetSentCount(CommandID::TogglePausedMessage));
                if (isHost)
                {
                    Say("checksum reports compared %d", g_Game.checkSumSystem.GetComparedReportCount());
                }
                m_ExitCode = Finished;
            }
        }

        void Session::RunScreens(GameProgram& program, Script& script)
        {
            using Goal = HeadlessLanScreens::Goal;
            const Goal goal = m_Options.mode == Mode::Host   ? Goal::Host
                              : m_Options.mode == Mode::Join ? Goal::Join
                                                             : Goal::Find;
            HeadlessLanScreens screens(goal, m_Options.scenario, m_Options.gameName, m_Options.remotePort);
            screens.SetComputers(m_Options.players, m_Options.computers, m_Options.difficulty);
            while (Frame(program))
            {
                if (g_Game.isSimulationStarted)
                {
                    UpdateGame(script);
                }
                else if (m_HasStarted)
                {
                    Say("disconnected");
                    m_ExitCode = Disconnected;
                }
                else if (g_Game.gameSetup.HasStartFailed())
                {
                    if (!g_Game.gameSetup.IsStartFailurePending())
                    {
                        SayStartFailed();
                    }
                }
                else if (!screens.Update())
                {
                    m_ExitCode = Disconnected;
                }
                else if (screens.IsQuitRequested())
                {
                    m_ExitCode = Finished;
                }
            }
        }

        bool Session::Frame(GameProgram& program)
        {
            const int tickBefore = Tick();
            m_Input.BeginFrame();
            const auto frameStart = std::chrono::steady_clock::now();
            const std::clock_t frameProcessorStart = m_Options.reportsPace ? std::clock() : 0;
            // The frame that starts or loads the game is set-up, not play: a
            // loaded game's clock jumps to its saved tick there.
            const bool wasSimulationStarted = g_Game.isSimulationStarted;
            program.RunFrame();
            if (m_Options.reportsPace && Tick() > tickBefore && wasSimulationStarted && g_Game.isSimulationStarted)
            {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
                const double processorSeconds = double(std::clock() - frameProcessorStart) / CLOCKS_PER_SEC;
                m_PaceTicks += Tick() - tickBefore;
                m_PaceSeconds += seconds;
                m_PaceProcessorSeconds += processorSeconds;
                if (seconds > m_SlowestFrameSeconds)
                {
                    m_SlowestFrameSeconds = seconds;
                    m_SlowestFrameProcessorSeconds = processorSeconds;
                    m_SlowestFrameTick = Tick();
                    m_SlowestFrameTicks = Tick() - tickBefore;
                }
                if (processorSeconds > m_CostliestFrameSeconds)
                {
                    m_CostliestFrameSeconds = processorSeconds;
                    m_CostliestFrameTick = Tick();
                }
                if (processorSeconds > m_CostliestUnsavedFrameSeconds && !RanAutoSaveTick(tickBefore, Tick()))
                {
                    m_CostliestUnsavedFrameSeconds = processorSeconds;
                    m_CostliestUnsavedFrameTick = Tick();
                }
            }
            for (const HeadlessInput::DoneStep& done : m_Input.EndFrame())
            {
                FinishInput(done);
            }
            UpdateEntityHover();
            ReportMessage();
            if (m_ExitCode == -1 && program.IsCloseRequested())
            {
                Say("the window was asked to close");
                m_ExitCode = Finished;
            }
            if (m_ExitCode != -1)
            {
                return false;
            }
            if (IsOverTime())
            {
                std::fputs("headless player: time limit\n", stderr);
                m_ExitCode = TimeLimit;
                return false;
            }
            if (Tick() == tickBefore && m_Options.idleMilliseconds > 0)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(m_Options.idleMilliseconds));
            }
            return true;
        }

        int Session::Run(GameProgram& program, Script& script)
        {
            m_Script = &script;
            // Without its data no game can be set up, and what the start-up
            // would say of each missing file hides the one cause.
            if (!m_Options.dataFolder.empty() && !std::filesystem::is_directory(m_Options.dataFolder))
            {
                std::fprintf(stderr, "headless player: the data folder %s does not exist\n",
                             m_Options.dataFolder.c_str());
                Say("not started");
                return Disconnected;
            }
            // A frame without a device waits as if nothing were on screen;
            // the headless player paces its own frames (--idle-ms).
            Platform::SetSleeper([](uint32_t) {});
            // The program makes its keyboard and mouse of the script's input.
            m_Input.Install();
            if (!m_Options.dataFolder.empty())
            {
                g_Core.GetDataFileSystem()->AddSearchPath(Wide(m_Options.dataFolder).c_str());
            }
            if (m_Options.listDataFiles)
            {
                g_Core.GetDataFileSystem()->SetLookUpObserver(&m_DataFiles);
            }
            GameFrontEnd* previousFrontEnd = g_Game.frontEnd;
            if (!m_Options.useScreens)
            {
                g_Game.frontEnd = &m_FrontEnd;
            }
            program.SetStepObserver(&m_Reporter);
            TextMeasurer* previousMeasurer = nullptr;
            if (m_Options.render)
            {
                // A device font would measure its text; this device has none.
                previousMeasurer = FontSystem::SetTextMeasurer(&m_TextMeasurer);
            }
            program.StartUp();
            if (m_Options.loseHostMidGrantTick >= 0)
            {
                GameServer& server = g_Game.network.GetGameServer();
                m_HostLoss.emplace(m_Options.loseHostMidGrantTick, m_Options.loseHostMidGrantPlayer,
                                   server.GetFakeLag());
                server.SetFakeLag(&*m_HostLoss);
            }
            if (m_Options.render)
            {
                // The device a player's first frame makes, from the video
                // settings, in a window of their size: the window opens at
                // the windowed size the settings hold (the smallest the
                // screens are laid out for unless the user chose larger).
                D3D9& layer = program.GetDeviceLayer();
                g_Core.SetClientSize(g_Settings.GetInt(Settings::Index::VideoWindowedWidth),
                                     g_Settings.GetInt(Settings::Index::VideoWindowedHeight));
                g_Core.GetDeviceSettings(layer.GetPreferredSettings());
                layer.GetPreferredSettings().windowed = true;
                layer.SetSettingsChangePending();
            }
            if (m_Options.useScreens)
            {
                // Nothing draws the galaxy behind the screens here, and its
                // ticks would keep the frames from idling.
                g_Settings.SetBool(Settings::Index::GS_CREATE_GALAXY_FOR_FRONTEND, false);
            }
            SimulationInterfaceHooks* previousHooks = g_Game.interfaceHooks;
            m_InterfaceHooks.drawn = m_Options.render ? previousHooks : nullptr;
            g_Game.interfaceHooks = &m_InterfaceHooks;
            if (SocketSystem* sockets = g_Core.GetSocketSystem())
            {
                // Nothing of a headless game leaves this machine. In a
                // namespace of the loopback alone, every address is the
                // loopback's, and a socket bound to any of them hears the
                // subnet's broadcast.
                SocketNetworkConfig config;
                config.listenAddress = m_Options.isInLoopbackNamespace ? 0 : LOOPBACK;
                config.broadcastAddress = MakeIpAddress(127, 255, 255, 255);
                config.localHostAddress = LOOPBACK;
                sockets->SetNetworkConfig(config);
            }
            if (m_Options.port != 0)
            {
                g_Settings.SetInt(Settings::Index::GameHostPort, m_Options.port);
            }
            if (!m_Options.playerName.empty())
            {
                g_Settings.SetString(Settings::Index::PlayerName, Wide(m_Options.playerName).c_str());
            }
            if (m_Options.seed >= 0)
            {
                g_Core.GetDeterministicRandomStream().Seed(m_Options.seed);
            }

            if (m_Options.mode == Mode::Frames)
            {
                for (int frame = 0; frame < m_Options.frames; ++frame)
                {
                    program.RunFrame();
                }
                m_ExitCode = Finished;
            }
            else if (g_Game.entitySystem.HasLoadFailed())
            {
                // Said by the start-up with each file that failed; no game
                // is set up from part of its data.
                std::fputs("headless player: the game's entity data did not load; no game is set up\n", stderr);
                Say("data not loaded");
                m_ExitCode = Disconnected;
            }
            else if (m_Options.useScreens)
            {
                RunScreens(program, script);
            }
            else if (!StartSetup())
            {
                ReportMessage();
                // A host's game that cannot be set up (its saved game or
                // galaxy) was never begun; the others could not connect.
                Say(m_Options.mode == Mode::Host ? "not started" : "disconnected");
                m_ExitCode = Disconnected;
            }
            else
            {
                if (m_Options.mode == Mode::Host)
                {
                    Say("hosting %d", g_Game.network.GetGameServer().GetListenPort());
                }
                while (Frame(program))
                {
                    if (g_Game.isSimulationStarted)
                    {
                        UpdateGame(script);
                    }
                    else if (g_Game.gameSetup.HasStartFailed())
                    {
                        // A failed host lets its players hear it first.
                        if (!g_Game.gameSetup.IsStartFailurePending())
                        {
                            SayStartFailed();
                        }
                    }
                    else if (!m_HasStarted)
                    {
                        UpdateSetup();
                    }
                    else
                    {
                        Say("disconnected");
                        m_ExitCode = Disconnected;
                    }
                }
            }

            g_Game.interfaceHooks = previousHooks;
            if (m_HostLoss)
            {
                g_Game.network.GetGameServer().SetFakeLag(&m_HostLoss->GetLag());
            }
            program.ShutDown();
            m_Input.Uninstall();
            if (m_Options.useScreens)
            {
                Say("discovery socket %d", g_Game.discoveryClient.IsStarted() ? 1 : 0);
            }
            program.SetStepObserver(nullptr);
            if (m_Options.listDataFiles)
            {
                g_Core.GetDataFileSystem()->SetLookUpObserver(nullptr);
            }
            g_Game.frontEnd = previousFrontEnd;
            Platform::SetSleeper(nullptr);
            if (m_Options.render)
            {
                FontSystem::SetTextMeasurer(previousMeasurer);
            }
            return m_ExitCode;
        }
    }
}

int main(int argc, char** argv)
{
    using namespace Kvar::Headless;
    Options options;
    Script script;
    std::string error;
    bool isUnderstood = ParseOptions(argc, argv, options, error);
    for (size_t i = 0; isUnderstood && i < options.scriptLines.size(); ++i)
    {
        isUnderstood = script.AddLine(options.scriptLines[i], error);
    }
    if (isUnderstood && !options.scriptFile.empty())
    {
        isUnderstood = script.Load(options.scriptFile, error);
    }
    if (isUnderstood && options.isInLoopbackNamespace && !IsLoopbackAlone())
    {
        isUnderstood = false;
        error = "--loopback-namespace outside a namespace of the loopback alone";
    }
    if (!isUnderstood)
    {
        std::fprintf(stderr,
                     "headless_player: %s\n"
                     "usage: headless_player [--frames N]  (N from 0 to 100000)\n"
                     "       headless_player --host | --join PORT | --lobby-host PORT | --lobby-join PORT [options]\n"
                     "       (the options are listed at the head of tests/HeadlessPlayer/Main.cpp)\n",
                     error.c_str());
        return Usage;
    }
    int exitCode = Finished;
    {
        // Declared before the program, so it outlives the program's device.
        Kvar::NullGraphicsDeviceFactory drawingNowhere;
        std::optional<Kvar::GameProgram> program;
        if (options.render)
        {
            program.emplace(drawingNowhere);
        }
        else
        {
            program.emplace();
        }
        Session session(options);
        exitCode = session.Run(*program, script);
    }
    std::fputs("headless player: shut down\n", stderr);
    std::fflush(stderr);
    return exitCode;
}
