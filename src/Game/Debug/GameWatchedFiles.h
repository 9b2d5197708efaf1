#pragma once
// What the game object asks of the watched data files: register every data
// file with its reload callback, start and stop the polling thread, hand
// each changed file to its callback once a frame, watch a particle file
// loaded during a game, and write the list of watched files. The game's
// own is WatchedDataFiles; tests put in a recording one.

namespace Kvar
{
    class GameWatchedFiles
    {
    public:
        virtual ~GameWatchedFiles() = default;

        virtual void RegisterDataFiles() = 0;
        // Latches the table on and starts the thread; the game calls it only
        // when the setting "IsWatchedFilesOn" is on at its start-up.
        virtual void StartPolling() = 0;
        // Clears the table, stops the thread (waiting for it without a time
        // limit) and latches the table off.
        virtual void StopPolling() = 0;
        virtual void CheckChangedFiles() = 0;
        // Ignored before the game's files are registered and after the stop.
        virtual void AddWatchedParticleFile(const char16_t* fullPath) = 0;
        // False, nothing written, while the table is off or when the file
        // does not open.
        virtual bool Dump(const char16_t* fileName) = 0;
    };
}
