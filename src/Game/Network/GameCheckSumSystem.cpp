/*
 * Computes the simulation checksum, compares the players' reports of it and writes the files used
 * to find where machines diverged. UpdateTick runs the per-tick path: waiting reports, checksum,
 * snapshot, detail line. CompareClientCheckSum takes in reports, parks those ahead of the host and
 * passes the others to CompareReachedCheckSum, which asks the game to send a sync-error command on
 * a mismatch. SaveSyncError handles that command, and from then on m_SyncErrorInfo stops further
 * comparison until Reset. Snapshots and sync-error files share WriteSnapShotFile.
 */
#include "Game/Network/GameCheckSumSystem.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/LocalState.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"

namespace Kvar
{
    namespace
    {
        // Takes the game's place whenever m_pGame is null, so the calls below always have an
        // object to go to.
        CheckSumSystemGame s_NeutralGame;

        // The "Checksum" user folder joined with the name and ".txt".
        FixedString<260> MakeCheckSumFilePath(const char16_t* name)
        {
            FixedString<260> fileName;
            String::Format(fileName, u"%s.txt", name);
            FixedString<260> path;
            FileSystem::MakePath(path, g_Directories.GetPath(Directories::Index::Checksum).Get(), fileName.Get());
            return path;
        }

        // "-Playback" while a record plays back, so the file does not replace
        // the one the recorded game wrote.
        const char16_t* PlaybackSuffix(const GalaxyGame& game)
        {
            return game.IsPlayingBackRecording() ? u"-Playback" : u"";
        }

        // The per-machine parts of the state write their empty forms while
        // the file is written, and what they held before comes back after.
        class LocalStateHidden
        {
        public:
            // Keeps the earlier value instead of assuming true, so a nested use does not switch
            // the flag back on too early.
            LocalStateHidden() : m_WasWriting(g_IsWritingLocalState) { g_IsWritingLocalState = false; }
            ~LocalStateHidden() { g_IsWritingLocalState = m_WasWriting; }
            LocalStateHidden(const LocalStateHidden&) = delete;
            LocalStateHidden& operator=(const LocalStateHidden&) = delete;

        private:
            bool m_WasWriting;
        };
    }

    GameCheckSumSystem::~GameCheckSumSystem() { CloseSyncLog(); }

    void GameCheckSumSystem::SetGame(CheckSumSystemGame* game) { m_pGame = game; }

    // The dump file goes before the sync log: while a summary is being written, lines land in that
    // file even if the log is open too.
    void GameCheckSumSystem::WriteSyncLog(const char16_t* text)
    {
        // Entity code written before the log existed writes without asking
        // whether it is open: such a line goes nowhere, unreported.
        File* target = m_pDumpFile != nullptr ? m_pDumpFile : m_pSyncLog;
        if (target == nullptr || text == nullptr)
        {
            return;
        }
        // Passed as an argument, not as the format, so a percent sign in the text is written as it
        // stands.
        target->WriteText(u"%s", text);
    }

    bool GameCheckSumSystem::IsWritingSyncErrorFile() const { return !g_IsWritingLocalState; }

    void GameCheckSumSystem::UpdateTick(Galaxy& galaxy, int tick)
    {
        // A host that trails its clients compares their reports as it
        // reaches their ticks, not only when the next report comes.
        ComparePendingCheckSums(tick);
        // Comes before the snapshot, whose summary prints the cached checksum: on a due tick the
        // file then shows this tick's value.
        CalculateCheckSum(galaxy, tick, false);
        SaveSnapShot(galaxy, tick);
        WriteCheckSumDetail(galaxy, tick);
    }

    // With a frequency of 100 the value is computed at ticks 0, 100, 200 and so on; zero or less
    // leaves only forced calls. On other ticks the cached value stays, and it is this older value
    // that the log line repeats.
    bool GameCheckSumSystem::CalculateCheckSum(Galaxy& galaxy, int tick, bool wasForced)
    {
        bool isDue = wasForced;
        if (!isDue)
        {
            const int frequency = g_Settings.GetInt(Settings::Index::CalculateCheckSumTickFrequency);
            isDue = frequency > 0 && tick % frequency == 0;
        }
        if (isDue)
        {
            const int detail = g_Settings.GetInt(Settings::Index::CalculateCheckSumDetail);
            if (detail == 0)
            {
                m_CheckSum = 0;
            }
            else
            {
                // Each detail level except 0 starts from the deterministic stream's seed, so
                // machines that drew a different number of random values can already differ here.
                // The sum is unsigned and wraps; only the stored result is turned into an int.
                uint32_t sum = uint32_t(g_Core.GetDeterministicRandomStream().GetSeed());
                if (detail == 2 || detail == 3)
                {
                    // The argument asks for the full checksum. Detail 2 passes true only when
                    // forced, detail 3 passes it each time.
                    sum += galaxy.GetCheckSum(wasForced || detail == 3);
                }
                m_CheckSum = int(sum);
            }
        }
        if (m_pSyncLog != nullptr)
        {
            FixedString<96> line;
            String::Format(line, u"CheckSumCached: %d. (WasForced=%d)\n", m_CheckSum, wasForced ? 1 : 0);
            m_pSyncLog->WriteText(u"%s", line.Get());
        }
        return isDue;
    }

    void GameCheckSumSystem::SaveSnapShot(Galaxy& galaxy, int tick)
    {
        const int frequency = g_Settings.GetInt(Settings::Index::SaveCheckSumSnapShotsInGameTickFrequency);
        // The frequency is tested first, since a remainder by zero must not be evaluated.
        if (frequency <= 0 || tick % frequency != 0)
        {
            return;
        }
        FixedString<64> name;
        // Tick 300 with no recording gives "SnapShot-300-NoRecord".
        String::Format(name, u"SnapShot-%d-%s", tick, GetRecordModeText());
        FixedString<260> path;
        WriteSnapShotFile(galaxy, nullptr, name.Get(), path);
    }

    // Runs on every tick while the log is open, whatever the checksum frequency is, so two
    // machines' logs can be compared tick by tick between reports.
    void GameCheckSumSystem::WriteCheckSumDetail(Galaxy& galaxy, int tick)
    {
        if (m_pSyncLog == nullptr)
        {
            return;
        }
        uint32_t entities = 0;
        uint32_t transforms = 0;
        uint32_t damage = 0;
        uint32_t orders = 0;
        galaxy.GetCheckSumDetail(entities, transforms, damage, orders);
        FixedString<128> line;
        // The unsigned sums are printed as signed: 4294967295 appears as -1. The fixed widths keep
        // the columns aligned.
        String::Format(line, u"%5d - Tl=%11d , Sp=%11d , Da=%11d , Od=%11d\n", tick, int(entities), int(transforms),
                       int(damage), int(orders));
        m_pSyncLog->WriteText(u"%s", line.Get());
    }

    void GameCheckSumSystem::SaveNamedSnapShot(Galaxy& galaxy, const char16_t* first, const char16_t* second)
    {
        if (!g_Settings.GetBool(Settings::Index::SaveCheckSumSnapShotsOnSave))
        {
            return;
        }
        FixedString<260> name;
        String::Format(name, u"SnapShot-%s-%s", first, second);
        FixedString<260> path;
        WriteSnapShotFile(galaxy, nullptr, name.Get(), path);
    }

    // The file holds the header, the sync-error info if given, the game state and then the plain
    // text summary. The path is filled in before anything can fail, so the caller has it even when
    // the result is false.
    bool GameCheckSumSystem::WriteSnapShotFile(Galaxy& galaxy, const SyncErrorInfo* info, const char16_t* name,
                                               FixedString<260>& path)
    {
        path = MakeCheckSumFilePath(name);
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        File* file = g_FileSystem.Open(path.Get(), FileAccess::Write, FileTranslation::Text);
        if (archives == nullptr || file == nullptr)
        {
            if (file != nullptr)
            {
                g_FileSystem.Close(file);
            }
            return false;
        }
        FileArchiveSystem::WriteHeader(file, ArchiveForm::Text);
        FileArchive* archive = archives->CreateArchive(true, file, ArchiveForm::Text);
        if (archive == nullptr)
        {
            // No archive exists yet to take care of the file, so it is closed here. Once there is
            // one, the function ends through CloseArchive instead.
            g_FileSystem.Close(file);
            return false;
        }
        if (info != nullptr)
        {
            // The info is const, so the archive is handed a local copy.
            SyncErrorInfo copy = *info;
            archive->WriteObject(u"SyncErrorInfo", copy);
        }
        {
            // The inner scope ends right after the game state, so the flag is back to its earlier
            // value before the summary computes its checksums.
            LocalStateHidden hidden;
            (m_pGame != nullptr ? *m_pGame : s_NeutralGame).WriteGameState(*archive, galaxy);
        }
        // The archive holds its text until flushed: the summary goes after it.
        archive->Flush();
        WriteCheckSumSummary(*file, galaxy);
        return archives->CloseArchive(archive);
    }

    // "CheckSum" is the cached value, perhaps from an earlier tick and with the seed added in,
    // while "Galaxy" is a full checksum taken now. The two lines are therefore not expected to
    // match.
    void GameCheckSumSystem::WriteCheckSumSummary(File& file, Galaxy& galaxy)
    {
        file.WriteText(u"Tick:%d\n", g_TimeSystem.GetGameTimeTick());
        file.WriteText(u"CheckSum:%d\n", m_CheckSum);
        file.WriteText(u"DRandomStream:%d\n", int(g_Core.GetDeterministicRandomStream().GetSeed()));
        file.WriteText(u"Galaxy:%d\n", int(galaxy.GetCheckSum(true)));
        // The galaxy writes its lines through its check-sum system: they come
        // here while the file is the dump target.
        File* previous = m_pDumpFile;
        // Set only around the dump: the file is closed soon after, and a pointer left behind would
        // send later log lines to a closed file.
        m_pDumpFile = &file;
        galaxy.DumpCheckSums();
        m_pDumpFile = previous;
    }

    // At host tick 250 a report for tick 1200 is accepted, 1300 is too far ahead (the limit is
    // 1250) and 150 is not a multiple of 100. Tick -100 passes the remainder test, so the range
    // test has to catch it.
    void GameCheckSumSystem::CompareClientCheckSum(int tick, int playerIndex, int checkSum, int hostTick)
    {
        // A report comes from a peer: only a slot the host has reached or
        // will soon reach is taken, so no report indexes out of range or
        // grows a list without bound.
        if (!VerifyText(tick % REPORT_TICK_INTERVAL == 0, u"tick % tickFrequency == 0") ||
            !VerifyText(tick >= 0 && tick <= hostTick + MAX_REPORT_LEAD_TICKS,
                        u"tick >= 0 && tick <= hostTick + MAX_REPORT_LEAD_TICKS"))
        {
            return;
        }
        // Waiting reports arrived earlier, so they are compared before this one; otherwise this
        // one could become its slot's reference in their place.
        ComparePendingCheckSums(hostTick);
        if (tick <= hostTick)
        {
            CompareReachedCheckSum(tick, playerIndex, checkSum);
            return;
        }
        // After a detected error nothing more is parked, and because that is tested first, a full
        // list is no longer reported either.
        if (m_SyncErrorInfo.isDetected ||
            !VerifyText(m_PendingCount < MAX_PENDING_REPORTS, u"pendingCount < MAX_PENDING_REPORTS"))
        {
            return;
        }
        m_Pending[m_PendingCount++] = PendingReport{tick, playerIndex, checkSum};
    }

    // Compacts the list in place. With ticks 300, 500, 400 waiting and the host at 400, the
    // reports for 300 and 400 are compared, 500 moves to index 0 and the count becomes 1. The
    // write index never passes the read index, so no unread report is overwritten.
    void GameCheckSumSystem::ComparePendingCheckSums(int hostTick)
    {
        // In arrival order, so the first reporter of a slot stays the one
        // whose report came first.
        int kept = 0;
        for (int i = 0; i < m_PendingCount; ++i)
        {
            const PendingReport report = m_Pending[i];
            if (report.tick <= hostTick)
            {
                CompareReachedCheckSum(report.tick, report.playerIndex, report.checkSum);
            }
            else
            {
                m_Pending[kept++] = report;
            }
        }
        m_PendingCount = kept;
    }

    // The first value reported for a slot becomes its reference, and later ones are held against
    // it. A mismatch shows that two machines differ, not which one is wrong. The tick is used as
    // an index unchecked here, so it must already have passed the tests in CompareClientCheckSum.
    void GameCheckSumSystem::CompareReachedCheckSum(int tick, int playerIndex, int checkSum)
    {
        if (m_SyncErrorInfo.isDetected)
        {
            return;
        }
        ++m_ComparedCount;
        const int slot = tick / REPORT_TICK_INTERVAL;
        if (m_ReportedCheckSums.GetMaxSize() == 0)
        {
            m_ReportedCheckSums.SetMaxSize(RESERVED_SLOTS, false);
        }
        // Slots up to this one are filled with -1, meaning no report yet. For tick 300 on an empty
        // list that adds slots 0 to 3.
        while (m_ReportedCheckSums.Size() <= slot)
        {
            m_ReportedCheckSums.Add(-1);
        }
        int& reported = m_ReportedCheckSums[slot];
        if (reported == -1)
        {
            reported = checkSum;
            m_FirstReporterIndex = playerIndex;
            return;
        }
        if (reported != checkSum)
        {
            // The local record changes only when the command executes, so
            // each mismatch before then sends its own.
            (m_pGame != nullptr ? *m_pGame : s_NeutralGame)
                .SendSyncErrorDetected(SyncErrorInfo(true, m_FirstReporterIndex, playerIndex, tick));
        }
    }

    // Several commands may arrive for one divergence, since mismatches keep sending until the
    // first command executes. Only that first one is stored and writes a file; the others return
    // early.
    void GameCheckSumSystem::SaveSyncError(Galaxy& galaxy, const SyncErrorInfo& info)
    {
        VerifyText(info.isDetected, u"_info.isDetected");
        if (m_SyncErrorInfo.isDetected)
        {
            return;
        }
        m_SyncErrorInfo = info;
        FixedString<64> name;
        // The tick in the name is the one at which the command executes; the tick that differed is
        // in the info inside the file. At tick 1234, player 2 in playback gets
        // "SyncError-Tick1234-Player2-Playback".
        String::Format(name, u"SyncError-Tick%d-Player%d%s", g_TimeSystem.GetGameTimeTick(),
                       galaxy.GetGame().GetLocalPlayerIndex(), PlaybackSuffix(galaxy.GetGame()));
        FixedString<260> path;
        WriteSnapShotFile(galaxy, &info, name.Get(), path);
        FixedString<300> line;
        String::Format(line, u"Saved SyncError: %s", path.Get());
        galaxy.GetChatMessages().AddChatSystemMessage(line.Get());
    }

    void GameCheckSumSystem::OpenSyncLog(const GalaxyGame& game)
    {
        // Closed before the setting is read, so a log from an earlier game does not stay open when
        // logging has been turned off since.
        CloseSyncLog();
        if (!g_Settings.GetBool(Settings::Index::IsCheckSumLoggingOn))
        {
            return;
        }
        FixedString<64> name;
        String::Format(name, u"SyncLog-Player%d%s", game.GetLocalPlayerIndex(), PlaybackSuffix(game));
        // If the file cannot be opened the pointer is null, which the writers treat the same as
        // logging being off.
        m_pSyncLog = g_FileSystem.Open(MakeCheckSumFilePath(name.Get()).Get(), FileAccess::Write,
                                       FileTranslation::Text);
    }

    // Clearing the sync-error info lets comparison start again for the next game, and clearing the
    // slots keeps its ticks from meeting the old game's values. The object set by SetGame stays in
    // place.
    void GameCheckSumSystem::Reset()
    {
        m_CheckSum = 0;
        m_SyncErrorInfo = SyncErrorInfo();
        m_ReportedCheckSums.Clear();
        m_FirstReporterIndex = -1;
        m_PendingCount = 0;
        m_ComparedCount = 0;
        CloseSyncLog();
    }

    void GameCheckSumSystem::CloseSyncLog()
    {
        if (m_pSyncLog != nullptr)
        {
            g_FileSystem.Close(m_pSyncLog);
            // Makes a second close do nothing, as when the destructor follows Reset.
            m_pSyncLog = nullptr;
        }
    }

    // The game may answer null for no mode; the fallback word keeps a null pointer out of the "%s"
    // in the snapshot's name.
    const char16_t* GameCheckSumSystem::GetRecordModeText() const
    {
        const char16_t* text = (m_pGame != nullptr ? *m_pGame : s_NeutralGame).GetRecordModeText();
        return text != nullptr ? text : NO_RECORD_TEXT;
    }
}
