/*
 * Passes the core's requests about a game's state on to the checksum, statistics and save systems,
 * and keeps nothing but references to them. The constructor hands this object to the checksum and
 * save systems and the destructor takes it back, so both systems, like the galaxy and the command
 * system, must outlive it. Requests that come with a galaxy use that one; the sync log, the
 * statistics file and the snapshots use the galaxy given at construction.
 */
#include "Game/Core/GameStateServices.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameSaveSystem.h"
#include "Game/Core/GameStats.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameCheckSumSystem.h"

namespace Kvar
{
    GameStateServices::GameStateServices(Galaxy& galaxy, CommandSystem& commands, GameCheckSumSystem& checkSums,
                                         GameStats& stats, GameSaveSystem& saves)
        : m_Galaxy(galaxy)
        , m_Commands(commands)
        , m_CheckSums(checkSums)
        , m_Stats(stats)
        , m_Saves(saves)
    {
        // From here on both systems can call back into this object, each through its own
        // interface.
        m_CheckSums.SetGame(this);
        m_Saves.SetSyncSnapshots(this);
    }

    GameStateServices::~GameStateServices()
    {
        // Without these two calls the systems would keep pointers to a destroyed object.
        m_Saves.SetSyncSnapshots(nullptr);
        m_CheckSums.SetGame(nullptr);
    }

    void GameStateServices::TakeCheckSums(Galaxy& galaxy)
    {
        m_CheckSums.UpdateTick(galaxy, g_TimeSystem.GetGameTimeTick());
    }

    void GameStateServices::SampleStatistics(Galaxy& galaxy) { m_Stats.Sample(galaxy); }

    void GameStateServices::CheckAutoSave(Galaxy& galaxy) { m_Saves.UpdateAutoSave(galaxy); }

    void GameStateServices::ResetStatistics() { m_Stats.Reset(); }

    bool GameStateServices::LoadGame(Galaxy& galaxy, const GalaxySetup& setup)
    {
        return m_Saves.Load(setup.savedGameFileName.Get(), setup.savedGameType, galaxy);
    }

    void GameStateServices::OpenSyncLog() { m_CheckSums.OpenSyncLog(m_Galaxy.GetGame()); }

    void GameStateServices::WriteStatistics()
    {
        // A galaxy without a player system has no players to write, so no file is made.
        if (const PlayerSystem* players = m_Galaxy.GetPlayerSystem())
        {
            m_Stats.WritePlayerStatsFile(*players);
        }
    }

    void GameStateServices::ResetCheckSums() { m_CheckSums.Reset(); }

    unsigned int GameStateServices::GetSyncCheckSum() const
    {
        // The checksum system counts in int and this interface in unsigned int. The casts here and
        // in CompareClientCheckSum keep the bits: 0xFFFFFFFF here is -1 there.
        return static_cast<unsigned int>(m_CheckSums.GetCheckSum());
    }

    void GameStateServices::CompareClientCheckSum(int tick, int playerIndex, unsigned int checkSum)
    {
        m_CheckSums.CompareClientCheckSum(tick, playerIndex, static_cast<int>(checkSum),
                                          g_TimeSystem.GetGameTimeTick());
    }

    bool GameStateServices::IsSyncLogOn() const { return m_CheckSums.IsSyncLogOpen(); }

    void GameStateServices::WriteSyncLogLine(const char16_t* line) { m_CheckSums.WriteSyncLog(line); }

    void GameStateServices::SaveGame(const char16_t* name, int saveType, Galaxy& galaxy)
    {
        m_Saves.Save(name, static_cast<GameSaveType::Enum>(saveType), galaxy, true);
    }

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
        m_CheckSums.SaveNamedSnapShot(m_Galaxy, name, suffix);
    }
}
