/*
 * Passes each request about a game's state to the system that holds it: records, checksums,
 * statistics or saved games. The object also hands itself to those systems as their view of the
 * game, to the checksum and save systems at construction and to the record system call by call. A
 * request can therefore enter through one interface and come back through another, as when a
 * system asks for the state writer and the call goes on to the save system. Loading has steps of
 * its own, since the selection and hot-key groups must be settled before the HUD is told.
 */
#include "Game/Program/GameStateServices.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameStats.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameCheckSumSystem.h"
#include "Game/Program/GameRecordSystem.h"
#include "Game/Program/GameSaveSystem.h"

namespace Kvar
{
    // The checksum and save systems are given a pointer to this object, which the destructor takes
    // back. The record system gets no call here because it may not be built yet; it receives this
    // object as an argument of the later calls that need it.
    GameStateServices::GameStateServices(Galaxy& galaxy, CommandSystem& commands, GameCheckSumSystem& checkSums,
                                         GameStats& stats, GameSaveSystem& saves, GameRecordSystem& records)
        : m_Galaxy(galaxy)
        , m_Commands(commands)
        , m_CheckSums(checkSums)
        , m_Stats(stats)
        , m_Saves(saves)
        , m_Records(records)
    {
        m_CheckSums.SetGame(this);
        m_Saves.SetSyncSnapshots(this);
        m_Saves.SetRecordFiles(this);
    }

    // Withdraws the pointers in the reverse of the constructor's order, so neither system is left
    // pointing at a destroyed object.
    GameStateServices::~GameStateServices()
    {
        m_Saves.SetRecordFiles(nullptr);
        m_Saves.SetSyncSnapshots(nullptr);
        m_CheckSums.SetGame(nullptr);
    }

    // Only the Playing mode counts; in any other mode the answer is false.
    bool GameStateServices::IsPlayingBack() const { return m_Records.GetMode() == GameRecordMode::Playing; }

    bool GameStateServices::HasRecordedTickLeft() const { return m_Records.IsPlaybackTickPending(); }

    bool GameStateServices::IsPlaybackAllVisible() const { return m_Records.IsPlaybackAllVisible(); }

    void GameStateServices::RecordTick(Galaxy& galaxy) { m_Records.UpdateTick(galaxy, *this); }

    void GameStateServices::StartRecording(Galaxy& galaxy) { m_Records.StartRecord(galaxy, *this); }

    void GameStateServices::StopRecording() { m_Records.Stop(*this); }

    void GameStateServices::TakeCheckSums(Galaxy& galaxy)
    {
        // The tick comes from the global time system, as in CompareClientCheckSum, so taking and
        // comparing checksums go by one clock.
        m_CheckSums.UpdateTick(galaxy, g_TimeSystem.GetGameTimeTick());
    }

    void GameStateServices::SampleStatistics(Galaxy& galaxy) { m_Stats.Sample(galaxy); }

    void GameStateServices::CheckAutoSave(Galaxy& galaxy) { m_Saves.UpdateAutoSave(galaxy); }

    void GameStateServices::ResetStatistics() { m_Stats.Reset(); }

    bool GameStateServices::LoadGame(Galaxy& galaxy, const GalaxySetup& setup)
    {
        // The result is held until the end, because the drops and the HUD notices below must run
        // after a refused load too.
        const bool isLoaded = m_Saves.Load(setup.savedGameFileName.Get(), setup.savedGameType, galaxy);
        // A refused save starts no game: nothing of its selection or groups
        // stays, and its one report is all that is said of it.
        if (!isLoaded)
        {
            g_Selection.SelectOnly(nullptr);
            g_UserInterface.GetHotKeyGroups().Clear();
        }
        // The selection and the hot-key groups are read before the galaxy:
        // only now, with every pointer resolved, do they know which of their
        // entities are gone.
        g_Selection.DropUnresolved();
        g_UserInterface.GetHotKeyGroups().DropUnresolved();
        // After a refused load this drops every pin, none of which found its entity.
        galaxy.GetHudNotices().MarkPinnedEntities();
        // The HUD hears of the loaded selection only now: an entity a
        // damaged save names and does not hold left an empty entry until
        // the drop above.
        galaxy.GetHudNotices().OnSelectionChanged();
        return isLoaded;
    }

    void GameStateServices::OpenSyncLog() { m_CheckSums.OpenSyncLog(m_Galaxy.GetGame()); }

    void GameStateServices::WriteStatistics()
    {
        // Without a player system there is nothing to list, and no file is written.
        if (const PlayerSystem* players = m_Galaxy.GetPlayerSystem())
        {
            m_Stats.WritePlayerStatsFile(*players);
        }
    }

    void GameStateServices::ResetCheckSums() { m_CheckSums.Reset(); }

    unsigned int GameStateServices::GetSyncCheckSum() const
    {
        // The system keeps a signed checksum. The cast keeps its bits, so -1 goes out as
        // 4294967295 with a 32-bit int.
        return static_cast<unsigned int>(m_CheckSums.GetCheckSum());
    }

    void GameStateServices::CompareClientCheckSum(int tick, int playerIndex, unsigned int checkSum)
    {
        // The cast undoes the one in GetSyncCheckSum, so 4294967295 is compared as -1. Two ticks
        // are passed: the one the client's checksum belongs to and the current one on this
        // machine.
        m_CheckSums.CompareClientCheckSum(tick, playerIndex, static_cast<int>(checkSum),
                                          g_TimeSystem.GetGameTimeTick());
    }

    bool GameStateServices::IsSyncLogOn() const { return m_CheckSums.IsSyncLogOpen(); }

    void GameStateServices::WriteSyncLogLine(const char16_t* line) { m_CheckSums.WriteSyncLog(line); }

    void GameStateServices::SaveGame(const char16_t* name, int saveType, Galaxy& galaxy)
    {
        // The cast does not check the range, so saveType must already be a GameSaveType value.
        m_Saves.Save(name, static_cast<GameSaveType::Enum>(saveType), galaxy, true);
    }

    const char16_t* GameStateServices::GetRecordModeText() const { return m_Records.GetModeText(); }

    void GameStateServices::WriteGameState(Archive& archive, Galaxy& galaxy)
    {
        m_Saves.WriteGameState(&archive, galaxy);
    }

    void GameStateServices::SendSyncErrorDetected(const SyncErrorInfo& info)
    {
        SyncErrorDetectedCommand command(info);
        m_Commands.SendCommand(command, -1);
    }

    void GameStateServices::SaveSnapshot(const char16_t* name, const char16_t* suffix)
    {
        // This interface names no galaxy, so the one given at construction is used;
        // SaveNamedSnapShot takes the galaxy from its caller instead.
        m_CheckSums.SaveNamedSnapShot(m_Galaxy, name, suffix);
    }

    bool GameStateServices::ReadGameState(Archive& archive, Galaxy& galaxy)
    {
        // The counterpart of WriteGameState through the same save system; the result goes back for
        // the caller to act on.
        return m_Saves.ReadGameState(&archive, galaxy);
    }

    int GameStateServices::GetTickCheckSum() const { return m_CheckSums.GetCheckSum(); }

    void GameStateServices::SaveNamedSnapShot(Galaxy& galaxy, const char16_t* first, const char16_t* second)
    {
        m_CheckSums.SaveNamedSnapShot(galaxy, first, second);
    }

    bool GameStateServices::IsGameClientConnected() const { return m_Commands.GetNetwork().IsClientConnected(); }

    void GameStateServices::WriteRecordFile(const char16_t* fullFileName)
    {
        m_Records.WriteRecordFile(fullFileName, *this);
    }

    void GameStateServices::StartPlayback(Galaxy& galaxy, const char16_t* fullFileName)
    {
        m_Records.StartPlayback(galaxy, fullFileName, *this);
    }
}
