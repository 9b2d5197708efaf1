#pragma once
// What the running core asks of the systems that keep a game's state beyond
// one tick: its records, sync checksums, statistics and saved games. The
// game object calls each at its place in the tick, the simulation start and
// stop and the control commands; the owner installs its own
// (Game::stateHooks) and the game never deletes it.

namespace Kvar
{
    class Galaxy;
    class GalaxySetup;

    // The answers here do nothing: nothing is recorded, played back, summed,
    // sampled or saved, and a saved game or record cannot be loaded (tests
    // record the calls in their own). The game object installs
    // GameStateServices.
    class SimulationStateHooks
    {
    public:
        virtual ~SimulationStateHooks() = default;

        // The record system plays a record back, and whether a recorded tick is left to run.
        virtual bool IsPlayingBack() const { return false; }
        virtual bool HasRecordedTickLeft() const { return false; }
        // The playback window's all-visible switch.
        virtual bool IsPlaybackAllVisible() const { return false; }

        // The tick, in its order: the record's per-tick step (first), the
        // sync checksum steps (calculation not forced, snapshot, detail), the
        // statistics sample and the autosave check.
        virtual void RecordTick(Galaxy& /*galaxy*/) {}
        virtual void TakeCheckSums(Galaxy& /*galaxy*/) {}
        virtual void SampleStatistics(Galaxy& /*galaxy*/) {}
        virtual void CheckAutoSave(Galaxy& /*galaxy*/) {}

        // The simulation start: the statistics reset; a saved game or record
        // read into the prepared galaxy (false: it could not be); recording
        // starts (never for a record played back).
        virtual void ResetStatistics() {}
        virtual bool LoadGame(Galaxy& /*galaxy*/, const GalaxySetup& /*setup*/) { return false; }
        virtual void StartRecording(Galaxy& /*galaxy*/) {}
        // A started game with a local player opens its sync log.
        virtual void OpenSyncLog() {}

        // The simulation stop, in its order: the statistics file (when asked),
        // the record's stop, then (after the galaxy's shut-down) the
        // checksum state, so a new game starts with none left over.
        virtual void WriteStatistics() {}
        virtual void StopRecording() {}
        virtual void ResetCheckSums() {}

        // The sync checksum the progress reports carry, and the host's
        // comparison of a machine's report.
        virtual unsigned int GetSyncCheckSum() const { return 0; }
        virtual void CompareClientCheckSum(int /*tick*/, int /*playerIndex*/, unsigned int /*checkSum*/) {}
        // The sync log's switch, and one line of it.
        virtual bool IsSyncLogOn() const { return false; }
        virtual void WriteSyncLogLine(const char16_t* /*line*/) {}

        // A saved game every machine writes at the same tick: the name is
        // plain (no folder, no extension), the type SavedMultiPlayer or
        // SavedSinglePlayer.
        virtual void SaveGame(const char16_t* /*name*/, int /*saveType*/, Galaxy& /*galaxy*/) {}
    };
}
