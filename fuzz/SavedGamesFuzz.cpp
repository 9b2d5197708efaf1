// Feeds arbitrary bytes to the program's own start of a saved game, as a
// single player's load page starts one: the input is the whole saved game
// file (its text form, byte-order mark and header included), its header
// gives the player setup, and the game is started from it on the content set
// of samples/Game, with the program started as the headless player starts
// it. Besides the sanitizers' findings, a run fails (traps) when
//   - a save that was refused leaves anything of its game behind: a started
//     simulation or galaxy, a game still created, or the setup not saying
//     that the start failed;
//   - a refused save raises an assertion: what a file says is reported in
//     words, where it stands, never as a broken invariant;
//   - a refused save is refused without a report.
// A save that reads whole starts its game, which runs one frame and is left
// as the user would leave it.
//
// Seeds: with KVAR_FUZZ_WRITE_SEEDS=<folder> the target plays a short game
// of the content set, saves it in text and writes that save there as its
// seed, then exits (scripts/test.sh does this).

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/KeepAwake.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Time/TimeSystem.h"
#include "FuzzSupport.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameProgram.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace Kvar::Fuzz
{
    namespace
    {
        constexpr const char16_t* SAVE_NAME = u"Fuzz";
        constexpr GameSaveType::Enum SAVE_TYPE = GameSaveType::SavedSinglePlayer;
        // The seed's game: long enough that ships move, fleets form and the
        // computer player builds, short enough for a quick seed.
        constexpr int SEED_TICKS = 400;

        GameProgram* s_pProgram = nullptr;
        std::string s_SavePath;

        std::string ReadBytes(const std::string& path)
        {
            std::ifstream file(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }

        void WriteBytes(const std::string& path, const std::string& bytes)
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), std::streamsize(bytes.size()));
        }

        // The program ends before the globals made after its start-up
        // (their destructors at exit come before a handler registered
        // ahead of them), as the program's own end comes before the exit.
        void ShutDownTheProgram() { s_pProgram->ShutDown(); }

        // The program as the headless player starts it, on the content set.
        void StartTheProgram()
        {
            const std::string& folder = MakeProcessFolder();
            setenv("KVAR_USER_DATA_ROOT", (folder + "/user").c_str(), 1);
            setenv("KVAR_LANGUAGE", "English", 1);
            Platform::SetSleeper([](uint32_t) {});
            g_Core.GetDataFileSystem()->AddSearchPath(Platform::ToUtf16(KVAR_FUZZ_CONTENT_SET).c_str());
            static GameProgram program;
            s_pProgram = &program;
            program.StartUp();
            std::atexit(ShutDownTheProgram);
            // Nothing draws a galaxy behind the screens here.
            g_Settings.SetBool(Settings::Index::GS_CREATE_GALAXY_FOR_FRONTEND, false);
            g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, false);
            g_Settings.SetBool(Settings::Index::IsAutoSaveOn, false);
            g_Settings.SetInt(Settings::Index::SavedGameFileFormat, 0);
            FixedString<260> path;
            GameSaveFiles::GetFullFileName(SAVE_TYPE, SAVE_NAME, false, path);
            s_SavePath = Platform::ResolveNativePath(path.Get());
            g_MessageWindow.Close();
        }

        // A skirmish of the small random map: a human who does nothing and a
        // computer player, the set's two races.
        void PlayTheSeedGame()
        {
            GalaxySetup galaxy;
            galaxy.scenarioFileName = u"Random-Small";
            galaxy.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInSmall;
            PlayerSetup players;
            players.SetUpRandomizerPreview(u"Host", 0, 0, 0);
            players.SetType(PlayerSetupType::SinglePlayerSkirmish);
            const char16_t* const races[] = {u"RaceKestari", u"RaceVolen"};
            int inGame = 0;
            for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                PlayerSetupSlot& slot = players.GetSlot(i);
                if (inGame >= 2)
                {
                    slot.status = PlayerSetupSlotStatus::Closed;
                }
                else if (slot.IsInGame())
                {
                    slot.isRaceRandom = false;
                    slot.actualRace = EntityDefName(races[inGame]);
                    slot.raceIfNotRandom = slot.actualRace;
                    slot.teamIndex = inGame++;
                }
            }
            g_Core.GetDeterministicRandomStream().Seed(7);
            g_Game.gameSetup.SetupAndStartGame(galaxy, players);
            for (int frame = 0; frame < SEED_TICKS * 2 && g_TimeSystem.GetGameTimeTick() < SEED_TICKS; ++frame)
            {
                s_pProgram->RunFrame();
            }
            Check(g_Game.isSimulationStarted, "the seed's game did not start");
            Check(g_Game.gameSaveSystem.Save(SAVE_NAME, SAVE_TYPE, g_Game.galaxy, false), "the seed was not saved");
        }

        // As the user leaves a game to the setup screen.
        void LeaveTheGame()
        {
            if (g_Game.m_IsGameCreated)
            {
                g_Game.gameSetup.ReturnToFrontEnd(FrontEndScreenIndex::SinglePlayerSetup);
            }
            g_MessageWindow.Close();
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace Kvar::Fuzz;
    SilenceReports();
    StartTheProgram();
    if (const char* seeds = std::getenv("KVAR_FUZZ_WRITE_SEEDS"))
    {
        PlayTheSeedGame();
        WriteSeed(seeds, "save-of-the-content-set", ReadBytes(s_SavePath));
        LeaveTheGame();
        s_pProgram->ShutDown();
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kvar;
    using namespace Kvar::Fuzz;
    WriteBytes(s_SavePath, std::string(reinterpret_cast<const char*>(data), size));
    // The load page's start: the players of the save's header, the galaxy
    // setup naming the file.
    PlayerSetup header;
    header.Reset(PlayerSetupSlotStatus::Available);
    if (!g_Game.gameSaveSystem.ReadSaveHeader(SAVE_TYPE, SAVE_NAME, header))
    {
        return 0;
    }
    GalaxySetup galaxy;
    g_Game.gameSaveSystem.MakeLoadGameSetup(SAVE_TYPE, SAVE_NAME, galaxy);
    PlayerSetup players;
    players.SetUpSinglePlayerSavedGame(header, u"Fuzz");
    if (!players.CanStartGame() || players.CountTeams() <= 1)
    {
        return 0;
    }
    ResetReportCounts();
    g_Game.gameSetup.SetupAndStartGame(galaxy, players);
    s_pProgram->RunFrame();
    if (g_Game.gameSetup.HasStartFailed())
    {
        const ReportCounts& counts = GetReportCounts();
        Check(!g_Game.isSimulationStarted && !g_Game.galaxy.IsStartedUp() && !g_Game.m_IsGameCreated,
              "a refused save left its game behind");
        Check(counts.faults > 0, "a save was refused without a report");
        Check(counts.asserts == 0, counts.firstAssert);
    }
    LeaveTheGame();
    // Again once a game has run: it may have made globals of its own.
    static const bool s_IsShutDownAtExit = std::atexit(ShutDownTheProgram) == 0;
    (void)s_IsShutDownAtExit;
    return 0;
}
