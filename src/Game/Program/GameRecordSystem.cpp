/*
 * Records a game as its starting state, one checksum per tick and the command clumps, and plays
 * such a record back while comparing checksums. StartRecord or StartPlayback leaves the idle
 * state, UpdateTick then runs once per tick, and Stop returns to idle; a new start expects that
 * idle state. Checksums are indexed by the distance from startTick, so recording and playback may
 * begin at different clock ticks. The writer and the reader must keep the same order of sections:
 * state, checksum count, checksums, clumps.
 */
#include "Game/Program/GameRecordSystem.h"

#include "Engine/Archive/CacheArchive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeFunctions.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Program/GameRecordGame.h"
#include "Game/Program/GameSaveSystem.h"

#include <algorithm>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        // A "Tick:%d" entry: one 32-bit value, or in text at least the line
        // "Tick:0 0".
        constexpr int TICK_ENTRY_BYTES = 4;
        constexpr int TICK_ENTRY_LINE_BYTES = 8;

        using TickLabel = FixedString<32>;

        // The text lives in the caller's label, so the returned pointer holds only until that
        // label is formatted again or destroyed.
        const char16_t* FormatTickLabel(TickLabel& label, int index)
        {
            String::Format(label, u"Tick:%d", index);
            return label.Get();
        }
    }

    // Stop must have run before the system is destroyed, or these checks report it.
    GameRecordSystem::~GameRecordSystem() { AssertIdle(); }

    FixedString<260> GameRecordSystem::GetCacheFileName()
    {
        FixedString<260> path;
        FileSystem::MakePath(path, g_Directories.GetPath(Directories::Index::Cache).Get(), CACHE_FILE_NAME);
        return path;
    }

    const char16_t* GameRecordSystem::GetModeText() const
    {
        switch (mode)
        {
        case GameRecordMode::Recording:
            return u"Recording";
        case GameRecordMode::Playing:
            return u"Playing";
        default:
            return nullptr;
        }
    }

    // Checks the values that Stop resets; a checksum left over from an earlier game would shift
    // every index of the next one.
    void GameRecordSystem::AssertIdle() const
    {
        VerifyText(mode == GameRecordMode::Invalid, u"mode == GameRecordMode::Invalid");
        VerifyText(savedTickCheckSums.Size() == 0, u"savedTickCheckSums.Size() == 0");
        VerifyText(startTick == -1, u"startTick == -1");
    }

    void GameRecordSystem::StartRecord(Galaxy& galaxy, GameRecordGame& game)
    {
        AssertIdle();
        DateTime now;
        GetLocalDateTime(now);
        // Month, day, hour and minute take two digits each: 7 March, 14:05 gives "03071405" and
        // the name "AutoRecord-03071405". The stamp has no year or seconds.
        String::Format(m_TimeStamp, u"%s%s%02d%02d%02d%02d%s", u"", u"", now.m_Month, now.m_Day, now.m_Hour,
                       now.m_Minute, u"");
        FixedString<GameSaveFiles::MAX_FILENAME_SIZE> name;
        String::Format(name, u"AutoRecord-%s%s", m_TimeStamp.Get(), u"");
        const GameSaveType::Enum type =
            game.IsGameClientConnected() ? GameSaveType::AutoRecordedMultiPlayer : GameSaveType::AutoRecordedSinglePlayer;
        // The path is settled at the start, although the record file itself is written only when
        // the game stops.
        GameSaveFiles::GetFullFileName(type, name.Get(), true, m_RecordFileName);

        CacheArchive cache;
        if (cache.Open(GetCacheFileName().Get()))
        {
            // The state has to be captured now, before a tick changes it, because playback begins
            // from exactly this point.
            game.WriteGameState(cache, galaxy);
            cache.Close();
        }
        mode = GameRecordMode::Recording;
        // Ticks are counted from here, so the checksum taken at this tick gets index 0.
        startTick = g_TimeSystem.GetGameTimeTick();
        game.SaveNamedSnapShot(galaxy, u"Recording", u"StartRecord");
    }

    void GameRecordSystem::UpdateTick(Galaxy& galaxy, GameRecordGame& game)
    {
        const int tick = g_TimeSystem.GetGameTimeTick();
        if (mode == GameRecordMode::Recording)
        {
            // One checksum per tick, without gaps or repeats: with startTick 500, tick 503 must
            // find three entries, and its own becomes index 3.
            VerifyText(tick - startTick == savedTickCheckSums.Size(),
                       u"(g_TimeSystem.GetGameTimeTick() - startTick) == savedTickCheckSums.Size()");
            savedTickCheckSums.Add(game.GetTickCheckSum());
        }
        else if (mode == GameRecordMode::Playing)
        {
            // The same distance finds the recorded partner: if playback started at tick 20, tick
            // 22 is compared with entry 2. A difference is reported but does not end the playback.
            const int index = tick - startTick;
            if (VerifyText(index >= 0 && index < savedTickCheckSums.Size(),
                           u"index >= 0 && index < savedTickCheckSums.Size()"))
            {
                const int savedCheckSum = savedTickCheckSums[index];
                const int currentCheckSum = game.GetTickCheckSum();
                VerifyText(savedCheckSum == currentCheckSum, u"savedCheckSum == currentCheckSum");
            }
            if (VerifyText(playbackSimulationUpdateCount > 0, u"playbackSimulationUpdateCount >= 0"))
            {
                // Counts down once per tick played. A record of three ticks goes 2, 1, 0, and the
                // finishing message appears on the third, after which IsPlaybackTickPending
                // returns false.
                --playbackSimulationUpdateCount;
                if (playbackSimulationUpdateCount == 0)
                {
                    galaxy.GetChatMessages().AddChatSystemMessage(
                        g_StringSystem.GetString(u"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_FINISHED"));
                }
            }
        }
    }

    bool GameRecordSystem::IsPlaybackTickPending() const
    {
        VerifyText(mode == GameRecordMode::Playing, u"mode == GameRecordMode::Playing");
        return playbackSimulationUpdateCount > 0;
    }

    // The file is written before anything is cleared, since WriteRecordFile needs the recording
    // mode, the path and the checksums. Stopping a playback writes nothing.
    void GameRecordSystem::Stop(GameRecordGame& game)
    {
        if (mode == GameRecordMode::Recording && g_Settings.GetBool(Settings::Index::IsAutoRecordOn) &&
            !m_RecordFileName.IsEmpty())
        {
            WriteRecordFile(m_RecordFileName.Get(), game);
        }
        savedTickCheckSums.Clear();
        mode = GameRecordMode::Invalid;
        startTick = -1;
        m_TimeStamp.Clear();
        playbackSimulationUpdateCount = 0;
        m_RecordFileName.Clear();
    }

    void GameRecordSystem::WriteRecordFile(const char16_t* path, GameRecordGame& game)
    {
        if (!VerifyText(mode == GameRecordMode::Recording, u"mode == GameRecordMode::Recording"))
        {
            return;
        }
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        // The value 1 selects the binary form; any other setting gives text.
        const ArchiveForm form =
            g_Settings.GetInt(Settings::Index::RecordedGameFileFormat) == 1 ? ArchiveForm::Binary : ArchiveForm::Text;
        FileArchive* archive = archives != nullptr ? archives->OpenForWrite(path, form, GameSaveSystem::EXACT_FLOATS) : nullptr;
        // If there is no archive system or the file does not open, no record is written and the
        // caller is not told.
        if (archive == nullptr)
        {
            return;
        }
        // The cached state goes first because StartPlayback reads it before the checksums.
        CacheArchive::Replay(GetCacheFileName().Get(), *archive);
        archive->WriteUnsignedInt(u"CheckSumTickCount", static_cast<unsigned int>(savedTickCheckSums.Size()));
        TickLabel label;
        for (int i = 0; i < savedTickCheckSums.Size(); ++i)
        {
            // Checksums are stored as unsigned and cast back on reading, so -1 is written as
            // 4294967295 and returns as -1.
            archive->WriteUnsignedInt(FormatTickLabel(label, i), static_cast<unsigned int>(savedTickCheckSums[i]));
        }
        game.GetCommandSystem().WriteSimulationCommandClumps(*archive);
        archives->CloseArchive(archive);
    }

    void GameRecordSystem::StartPlayback(Galaxy& galaxy, const char16_t* path, GameRecordGame& game)
    {
        AssertIdle();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FileArchive* archive = archives != nullptr ? archives->OpenForRead(path, GameSaveSystem::EXACT_FLOATS) : nullptr;
        if (archive != nullptr)
        {
            // Commands replayed over a state that did not read whole would
            // only report a mismatch every tick: such a record plays nothing.
            if (game.ReadGameState(*archive, galaxy))
            {
                ReadTickCheckSums(*archive);
                CommandSystem& commands = game.GetCommandSystem();
                // No clumps of an earlier game should remain when the recorded ones are read in.
                VerifyText(commands.GetClumpCount() == 0, u"simulationCommandClumps.Size() == 0");
                commands.ReadSimulationCommandClumps(*archive);
            }
            archives->CloseArchive(archive);
        }
        game.SaveNamedSnapShot(galaxy, u"Recording", u"StartPlayback");
        mode = GameRecordMode::Playing;
        // Taken after the state was read, so index 0 belongs to the tick at which playback really
        // begins.
        startTick = g_TimeSystem.GetGameTimeTick();
        // The number of checksums actually read, not the count the file claims, decides how many
        // ticks are played.
        playbackSimulationUpdateCount = savedTickCheckSums.Size();
        ReportText shown;
        Platform::ShowPath(path, shown);
        KVAR_DEBUG_PRINT(u"GameRecordSystem: StartUp PlayBack [%s][NumTicks=%d]\n", shown,
                         playbackSimulationUpdateCount);
        FixedString<256> notice;
        // The length is passed as a double in seconds: 6000 ticks at 0.01 give 60.0.
        String::Format(notice, g_StringSystem.GetString(u"IDS_NOTIFY_RECORDED_GAME_PLAYBACK_STARTED"),
                       double(playbackSimulationUpdateCount) * SECONDS_PER_TICK);
        galaxy.GetChatMessages().AddChatSystemMessage(notice.Get());
    }

    void GameRecordSystem::ReadTickCheckSums(Archive& archive)
    {
        // The preset becomes -1 as an int, so a count that stays unread is refused below, as is
        // any stored count above 2147483647.
        unsigned int stored = 0xFFFFFFFFu;
        archive.ReadUnsignedInt(u"CheckSumTickCount", stored);
        const int count = static_cast<int>(stored);
        if (count <= 0 || archive.HasReadFailed())
        {
            return;
        }
        // The count is the file's word only: no more entries are taken than
        // the rest of it can hold.
        const int64_t room = archive.GetMaxItemsLeft(TICK_ENTRY_BYTES, 1, TICK_ENTRY_LINE_BYTES);
        // A file claiming 1000 entries with room for 40 gives 40, and a negative room gives 0.
        // This bounds both the allocation and the loop.
        const int readable = int(std::min<int64_t>(count, std::max<int64_t>(room, 0)));
        savedTickCheckSums.SetMaxSize(readable, false);
        TickLabel label;
        for (int i = 0; i < readable; ++i)
        {
            unsigned int checkSum = 0xFFFFFFFFu;
            archive.ReadUnsignedInt(FormatTickLabel(label, i), checkSum);
            // The entries read so far are kept: if "Tick:3" is missing, entries 0 to 2 remain and
            // three ticks are played.
            if (archive.WasValueMissing() || archive.HasReadFailed())
            {
                return;
            }
            savedTickCheckSums.Add(static_cast<int>(checkSum));
        }
    }
}
