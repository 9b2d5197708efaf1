/*
 * Sets up the global systems on a private copy of the content set, and can start a skirmish on it.
 * The constructor goes from settings to data files, strings and sound, each step resting on the
 * ones before; the destructor takes the systems down with the settings last. A test calls
 * StartMediumSkirmish only while the object lives.
 */
#include "Support/ContentSetProcess.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Support/ReportCapture.h"

#include <filesystem>

namespace Kvar::Test
{
    // Members are set up in their declared order, the folder first because the other two take
    // their paths from it. They are destroyed in reverse, so the folder goes last.
    ContentSetProcess::ContentSetProcess()
        : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
        , m_WorkingFolder(m_Folder.Native())
    {
        // Collects the reports made during set-up; they are taken and dropped at the end of the
        // body.
        ReportCapture quiet;
        g_Settings.SetUp();
        g_Settings.SetBool(Settings::Index::IsWatchedFilesOn, false);
        const std::filesystem::path set = std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game";
        std::filesystem::copy(set, m_Folder.Native("data"), std::filesystem::copy_options::recursive);
        // The strings and the sound data are loaded after this, once the copied set can be found.
        g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path("data").c_str());
        // As the program's core start-up does, from the set's table.
        ScopedEnvironmentVariable english("KVAR_LANGUAGE", "English");
        g_StringSystem.Load();
        // and the set's sound data, as the program's engine start-up reads it.
        g_SoundSystem.LoadSoundData();
        StopTheLoadScreen();
        quiet.TakeAll();
    }

    ContentSetProcess::~ContentSetProcess()
    {
        ReportCapture quiet;
        StopTheLoadScreen();
        g_SoundSystem.ShutDown();
        g_StringSystem.Unload();
        g_Settings.SetDefaults(0);
        g_Settings.ShutDown();
        quiet.TakeAll();
    }

    void ContentSetProcess::StopTheLoadScreen()
    {
        if (g_GameLoadingSystem.IsStarted())
        {
            g_GameLoadingSystem.Stop();
        }
    }

    void ContentSetProcess::PlaceInTurn(PlayerSetupSlot& slot, int order)
    {
        const char16_t* const races[] = {u"RaceKestari", u"RaceVolen"};
        slot.isRaceRandom = false;
        // Orders 0, 1, 2 and 3 give Kestari, Volen, Kestari and Volen, while the team index stays
        // different for each.
        slot.actualRace = EntityDefName(races[order % 2]);
        slot.raceIfNotRandom = slot.actualRace;
        slot.teamIndex = order;
    }

    int ContentSetProcess::StartMediumSkirmish(int playerCount)
    {
        GalaxySetup galaxySetup;
        galaxySetup.scenarioFileName = u"Random-Medium";
        galaxySetup.scenarioFileLocation = GalaxyScenarioFileLocation::BuiltInMedium;
        PlayerSetup players;
        players.SetUpRandomizerPreview(u"Host", 0, 0, 0);
        players.SetType(PlayerSetupType::SinglePlayerSkirmish);
        int inGame = 0;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            PlayerSetupSlot& slot = players.GetSlot(i);
            // With a count of 3, the first three slots in the game get the orders 0, 1 and 2, and
            // every slot after them is closed. If fewer slots are in the game, fewer players are
            // placed, and the returned number says so.
            if (inGame >= playerCount)
            {
                slot.status = PlayerSetupSlotStatus::Closed;
            }
            else if (slot.IsInGame())
            {
                PlaceInTurn(slot, inGame++);
            }
        }
        // Seeded right before the start, so that no earlier draw can change the map.
        g_Core.GetDeterministicRandomStream().Seed(7);
        g_Game.gameSetup.SetupAndStartGame(galaxySetup, players);
        return inGame;
    }
}
