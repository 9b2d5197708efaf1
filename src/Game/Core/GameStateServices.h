#pragma once
// The game object's own answers to what the running core asks of a game's
// state beyond one tick: the sync checksums (GameCheckSumSystem), the
// statistics history (GameStats) and the saved games (GameSaveSystem). It
// also gives the checksum system the saved games' state writer and gives the
// saved games the checksum system's named snapshots, so the two systems know
// each other only through it.

#include "Game/Core/SimulationStateHooks.h"
#include "Game/Network/CheckSumSystemGame.h"
#include "Game/Network/SyncSnapshots.h"

namespace Kvar
{
    class CommandSystem;
    class Galaxy;
    class GameCheckSumSystem;
    class GameSaveSystem;
    class GameStats;

    class GameStateServices : public SimulationStateHooks, public CheckSumSystemGame, public SyncSnapshots
    {
    public:
        GameStateServices(Galaxy& galaxy, CommandSystem& commands, GameCheckSumSystem& checkSums, GameStats& stats,
                          GameSaveSystem& saves);
        ~GameStateServices() override;
        GameStateServices(const GameStateServices&) = delete;
        GameStateServices& operator=(const GameStateServices&) = delete;

        // SimulationStateHooks. Neutral until the game records (G4): nothing is
        // recorded or played back, so those answers stay the base's.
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

        // CheckSumSystemGame: snapshots and sync-error files hold what a saved
        // game holds; the host's first mismatch goes to every machine as the
        // system's sync-error command.
        void WriteGameState(Archive& archive, Galaxy& galaxy) override;
        void SendSyncErrorDetected(const SyncErrorInfo& info) override;

        // SyncSnapshots: the saved games' named snapshots of the game's galaxy.
        void SaveSnapshot(const char16_t* name, const char16_t* suffix) override;

    private:
        Galaxy& m_Galaxy;
        CommandSystem& m_Commands;
        GameCheckSumSystem& m_CheckSums;
        GameStats& m_Stats;
        GameSaveSystem& m_Saves;
    };
}
