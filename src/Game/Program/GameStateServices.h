#pragma once
// The game object's own answers to what the running core asks of a game's
// state beyond one tick: the records (GameRecordSystem), the sync checksums
// (GameCheckSumSystem), the statistics history (GameStats) and the saved
// games (GameSaveSystem). It also gives the checksum system the saved games'
// state writer and the record mode, gives the saved games the checksum
// system's named snapshots and the record files, and gives the record system
// the state, the checksums and the command clumps, so the systems know each
// other only through it.

#include "Game/Core/SimulationStateHooks.h"
#include "Game/Network/CheckSumSystemGame.h"
#include "Game/Network/GameRecordFiles.h"
#include "Game/Network/SyncSnapshots.h"
#include "Game/Program/GameRecordGame.h"

namespace Kvar
{
    class CommandSystem;
    class Galaxy;
    class GameCheckSumSystem;
    class GameRecordSystem;
    class GameSaveSystem;
    class GameStats;

    class GameStateServices : public SimulationStateHooks,
                              public CheckSumSystemGame,
                              public SyncSnapshots,
                              public GameRecordFiles,
                              public GameRecordGame
    {
    public:
        // The record system is only named here, never called: the game's
        // is a global built after the game object.
        GameStateServices(Galaxy& galaxy, CommandSystem& commands, GameCheckSumSystem& checkSums, GameStats& stats,
                          GameSaveSystem& saves, GameRecordSystem& records);
        ~GameStateServices() override;
        GameStateServices(const GameStateServices&) = delete;
        GameStateServices& operator=(const GameStateServices&) = delete;

        // SimulationStateHooks.
        bool IsPlayingBack() const override;
        bool HasRecordedTickLeft() const override;
        bool IsPlaybackAllVisible() const override;
        void RecordTick(Galaxy& galaxy) override;
        void StartRecording(Galaxy& galaxy) override;
        void StopRecording() override;
        void TakeCheckSums(Galaxy& galaxy) override;
        void SampleStatistics(Galaxy& galaxy) override;
        void CheckAutoSave(Galaxy& galaxy) override;
        void ResetStatistics() override;
        bool LoadGame(Galaxy& galaxy, const GalaxySetup& setup) override;
        void OpenSyncLog() override;
        void WriteStatistics() override;
        void ResetCheckSums() override;
        unsigned int GetSyncCheckSum() const override;
        void CompareClientCheckSum(int tick, int playerIndex, unsigned int checkSum) override;
        bool IsSyncLogOn() const override;
        void WriteSyncLogLine(const char16_t* line) override;
        void SaveGame(const char16_t* name, int saveType, Galaxy& galaxy) override;

        // CheckSumSystemGame (and GameRecordGame's writer): snapshots,
        // sync-error files and records hold what a saved game holds; the
        // host's first mismatch goes to every machine as the system's
        // sync-error command.
        const char16_t* GetRecordModeText() const override;
        void WriteGameState(Archive& archive, Galaxy& galaxy) override;
        void SendSyncErrorDetected(const SyncErrorInfo& info) override;

        // GameRecordGame.
        bool ReadGameState(Archive& archive, Galaxy& galaxy) override;
        int GetTickCheckSum() const override;
        void SaveNamedSnapShot(Galaxy& galaxy, const char16_t* first, const char16_t* second) override;
        bool IsGameClientConnected() const override;
        CommandSystem& GetCommandSystem() override { return m_Commands; }

        // GameRecordFiles: the saved games' record types.
        void WriteRecordFile(const char16_t* fullFileName) override;
        void StartPlayback(Galaxy& galaxy, const char16_t* fullFileName) override;

        // SyncSnapshots: the saved games' named snapshots of the game's galaxy.
        void SaveSnapshot(const char16_t* name, const char16_t* suffix) override;

    private:
        Galaxy& m_Galaxy;
        CommandSystem& m_Commands;
        GameCheckSumSystem& m_CheckSums;
        GameStats& m_Stats;
        GameSaveSystem& m_Saves;
        GameRecordSystem& m_Records;
    };
}
