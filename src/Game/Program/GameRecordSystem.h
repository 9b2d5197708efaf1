#pragma once
// Game records: every game that does not itself start from a record is
// recorded (its starting state, the tick checksum taken as each tick began
// and the command system's clumps), and a record can be played back in place
// of a game, its checksums compared tick by tick.
//
// Flow: the simulation start calls StartRecord, which writes the whole game
// state once into the cache file "AutoRecord.cache" ("Cache" user folder);
// the first step of every tick (UpdateTick) appends the cached tick checksum
// while recording, or compares it with the recorded one while playing; the
// simulation stop calls Stop, which writes the ".record" file (when
// "IsAutoRecordOn") by replaying the cache into an archive of the form
// "RecordedGameFileFormat" and adding "CheckSumTickCount", the "Tick:%d"
// entries and the clumps. A saved-game load of a record type calls
// StartPlayback, which reads the state, the entries and the clumps back; the
// single-player tick then runs only while IsPlaybackTickPending, so a record
// of N ticks plays exactly N.
//
// A record is outside input: playback reads no more "Tick:%d" entries than
// the rest of the file can hold and stops at the first missing one; a count
// that is missing or not positive gives none, and a record whose state does
// not read whole plays no tick. A checksum that differs from the recorded one
// is reported and the game goes on from the commands.
//
// The program's one record system is g_GameRecordSystem; it allocates nothing
// until a game is recorded or played back (the conversion tool builds every
// global on every run).
//
// g_GameRecordSystem is place 26 of the globals. The cache is a CacheArchive;
// the record is named "AutoRecord-MMDDhhmm.record", and its clumps come from
// CommandSystem::WriteSimulationCommandClumps. Playback starts from
// GameSaveSystem::Load; during it no own command is sent or pre-executed. The
// record system keeps no pointer into the game: GameStateServices passes
// itself (GameRecordGame: state writer and reader, cached checksum, named
// snapshots, the client connection, the command system) with each call, and
// is the saved games' GameRecordFiles. The playback window's all-visible
// switch is the record system's; it shows the whole galaxy and every chat
// line during playback.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class Galaxy;
    class GameRecordGame;

    struct GameRecordMode
    {
        enum Enum
        {
            Invalid = 0,
            Recording = 1,
            Playing = 2,
        };
    };

    class GameRecordSystem
    {
    public:
        static constexpr const char16_t* CACHE_FILE_NAME = u"AutoRecord.cache";
        static constexpr double SECONDS_PER_TICK = 0.01;

        GameRecordSystem() = default;
        ~GameRecordSystem();
        GameRecordSystem(const GameRecordSystem&) = delete;
        GameRecordSystem& operator=(const GameRecordSystem&) = delete;

        void StartRecord(Galaxy& galaxy, GameRecordGame& game);
        // From a full path; a file that does not open still starts playing,
        // with no tick to run.
        void StartPlayback(Galaxy& galaxy, const char16_t* path, GameRecordGame& game);
        // Recording: writes the record file when "IsAutoRecordOn". Any mode: idle.
        void Stop(GameRecordGame& game);
        // The first step of every tick.
        void UpdateTick(Galaxy& galaxy, GameRecordGame& game);
        bool IsPlaybackTickPending() const;
        // The record of the game being recorded, to a full path.
        void WriteRecordFile(const char16_t* path, GameRecordGame& game);
        void AssertIdle() const;

        GameRecordMode::Enum GetMode() const { return mode; }
        // "Recording" or "Playing"; NULL while idle.
        const char16_t* GetModeText() const;
        int GetStartTick() const { return startTick; }
        int GetTickCheckSumCount() const { return savedTickCheckSums.Size(); }
        int GetTickCheckSum(int index) const { return savedTickCheckSums[index]; }
        int GetPlaybackTicksLeft() const { return playbackSimulationUpdateCount; }
        const FixedString<260>& GetRecordFileName() const { return m_RecordFileName; }

        // The playback window's switch: a record played back shows the whole
        // galaxy and every chat line.
        bool IsPlaybackAllVisible() const { return m_IsPlaybackAllVisible; }
        void SetPlaybackAllVisible(bool isAllVisible) { m_IsPlaybackAllVisible = isAllVisible; }

        static FixedString<260> GetCacheFileName();

    private:
        void ReadTickCheckSums(Archive& archive);

        GameRecordMode::Enum mode = GameRecordMode::Invalid;
        int startTick = -1;
        FixedString<260> m_TimeStamp;
        DynamicVector<int, 1> savedTickCheckSums;
        int playbackSimulationUpdateCount = 0;
        FixedString<260> m_RecordFileName;
        bool m_IsPlaybackAllVisible = false;
    };

    extern GameRecordSystem g_GameRecordSystem;
}
