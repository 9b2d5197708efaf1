#pragma once
// The game's watch over determinism. Each machine reduces its simulation
// state to one 32-bit checksum on the ticks "CalculateCheckSumTickFrequency"
// names, at the detail "CalculateCheckSumDetail" asks (0: nothing; 1: the
// deterministic stream's state; 2: that plus the galaxy's light checksum, its
// full one when forced; 3: that plus the full checksum; others as 1). Every
// 100 ticks each machine reports its latest value; the host keeps one value
// per 100-tick slot and turns the first differing report into a sync-error
// command, which every machine answers by writing a sync-error file (the
// game state with the per-machine parts empty, then the checksums). Besides
// that it writes snapshots and a per-machine sync log that any subsystem may
// append to (the entities' lines reach it through Galaxy::GetCheckSumSystem).
//
// The game object owns one and drives it:
// - each simulation tick, after the galaxy update: UpdateTick (compute,
//   snapshot, detail line);
// - the last step of a game start: OpenSyncLog; Game::StopSimulation: Reset;
// - on the host, each executed progress report: CompareClientCheckSum;
// - each executed sync-error command: SaveSyncError.
// The galaxy must have this system installed (Galaxy::SetCheckSumSystem) for
// the galaxy's own dump lines to reach the files.
//
// The host compares only reports of ticks that are multiples of 100, from 0
// to at most MAX_REPORT_LEAD_TICKS past its own tick; any other is dropped,
// so a peer cannot index out of range or grow the slot list without bound. A
// report of a tick the host has not reached yet (a client runs ahead of a
// slow host by the ticks granted to it) waits in a fixed list of
// MAX_PENDING_REPORTS and is compared once the host reaches its tick (the
// next report or the host's own tick step); one that finds the list full is
// dropped with a report. The slot list is reserved at the first comparison,
// not at construction, so the global game object allocates nothing before a
// game runs.
//
// The game's one is g_Game.checkSumSystem, installed in its galaxy by the
// game's constructor. Snapshots and sync-error files are text archives in the
// "Checksum" user folder; while one is written g_IsWritingLocalState is off
// and IsWritingSyncErrorFile answers true (one is read from the other), and
// the galaxy's dump lines are sent into the file. What it asks of the game
// (record mode, the game-state writer, sending the sync-error command) is
// CheckSumSystemGame, which the game's GameStateServices answers.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Network/CheckSumSystemGame.h"
#include "Game/Network/SyncErrorInfo.h"

namespace Kvar
{
    class File;
    class Galaxy;
    class GalaxyGame;

    class GameCheckSumSystem : public CheckSumSystem
    {
    public:
        static constexpr int REPORT_TICK_INTERVAL = 100;
        static constexpr int RESERVED_SLOTS = 10000;
        // Far beyond the ticks a host grants ahead of its own simulation.
        static constexpr int MAX_REPORT_LEAD_TICKS = 10 * REPORT_TICK_INTERVAL;
        // Each of a game's ten players as far ahead as a report may be: a
        // player's reports only go forward, so the list fills only past that.
        static constexpr int MAX_PENDING_REPORTS = 10 * (MAX_REPORT_LEAD_TICKS / REPORT_TICK_INTERVAL);
        // The word that names an in-game snapshot while neither recording nor playing.
        static constexpr const char16_t* NO_RECORD_TEXT = u"NoRecord";

        GameCheckSumSystem() = default;
        ~GameCheckSumSystem() override;
        GameCheckSumSystem(const GameCheckSumSystem&) = delete;
        GameCheckSumSystem& operator=(const GameCheckSumSystem&) = delete;

        // NULL restores the neutral game (no record, the galaxy's saved form, no command).
        void SetGame(CheckSumSystemGame* game);

        // CheckSumSystem: open while the sync log is, or while a snapshot's
        // summary is written (the galaxy's dump lines then go to that file).
        bool IsSyncLogOpen() const override { return m_pSyncLog != nullptr || m_pDumpFile != nullptr; }
        void WriteSyncLog(const char16_t* text) override;
        // Held together with g_IsWritingLocalState: true exactly while that is
        // off, so every per-machine part writes its empty form.
        bool IsWritingSyncErrorFile() const override;

        // The tick's three steps, in order, after the galaxy update.
        void UpdateTick(Galaxy& galaxy, int tick);
        // Computes the cached checksum when due (forced, or the tick on the
        // interval); true when it computed. Logs "CheckSumCached" every call
        // while the sync log is open.
        bool CalculateCheckSum(Galaxy& galaxy, int tick, bool wasForced);
        void SaveSnapShot(Galaxy& galaxy, int tick);
        void WriteCheckSumDetail(Galaxy& galaxy, int tick);
        // "SnapShot-<first>-<second>" when "SaveCheckSumSnapShotsOnSave" is on.
        void SaveNamedSnapShot(Galaxy& galaxy, const char16_t* first, const char16_t* second);
        // One snapshot or sync-error file ("Checksum" user folder, name +
        // ".txt"); path receives its full path. False when it was not written.
        bool WriteSnapShotFile(Galaxy& galaxy, const SyncErrorInfo* info, const char16_t* name,
                               FixedString<260>& path);
        // "Tick:", "CheckSum:", "DRandomStream:", "Galaxy:", then the galaxy's dump lines.
        void WriteCheckSumSummary(File& file, Galaxy& galaxy);

        // The host's comparison of one progress report, at the host's tick
        // (kept for later when its tick lies ahead of the host's).
        void CompareClientCheckSum(int tick, int playerIndex, int checkSum, int hostTick);
        // Compares the kept reports whose tick the host has reached.
        void ComparePendingCheckSums(int hostTick);
        // What every machine does when the sync-error command executes.
        void SaveSyncError(Galaxy& galaxy, const SyncErrorInfo& info) override;

        // (Re)opens the sync log when "IsCheckSumLoggingOn" is on.
        void OpenSyncLog(const GalaxyGame& game);
        void Reset();

        int GetCheckSum() const { return m_CheckSum; }
        const SyncErrorInfo& GetSyncErrorInfo() const { return m_SyncErrorInfo; }
        int GetFirstReporterIndex() const { return m_FirstReporterIndex; }
        int GetReportedSlotCount() const { return m_ReportedCheckSums.Size(); }
        int GetPendingReportCount() const { return m_PendingCount; }
        // The reports compared since the last reset (a report that filled
        // an empty slot counts), for the tools that watch a game.
        int GetComparedReportCount() const { return m_ComparedCount; }

    private:
        struct PendingReport
        {
            int tick = 0;
            int playerIndex = -1;
            int checkSum = 0;
        };

        void CompareReachedCheckSum(int tick, int playerIndex, int checkSum);
        void CloseSyncLog();
        const char16_t* GetRecordModeText() const;

        int m_CheckSum = 0;
        SyncErrorInfo m_SyncErrorInfo;
        DynamicVector<int, 1> m_ReportedCheckSums;
        int m_FirstReporterIndex = -1;
        PendingReport m_Pending[MAX_PENDING_REPORTS];
        int m_PendingCount = 0;
        int m_ComparedCount = 0;
        File* m_pSyncLog = nullptr;
        // The snapshot file whose summary is being written, or NULL.
        File* m_pDumpFile = nullptr;
        CheckSumSystemGame* m_pGame = nullptr;
    };
}
