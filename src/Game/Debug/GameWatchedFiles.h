#pragma once
// What the game object asks of the watched data files: register every data
// file with its reload callback, start and stop the polling thread (its
// lock made at the start, waited for and deleted at the stop), and hand each
// changed file to its callback once a frame. Only the poller is another
// thread; it shares nothing but these lists, under their lock.

namespace Kvar
{
    // Neutral until V12: nothing watched, no thread.
    class GameWatchedFiles
    {
    public:
        virtual ~GameWatchedFiles() = default;

        virtual void RegisterDataFiles() {}
        // Makes the lock, clears the stop flag and starts the thread.
        virtual void StartPolling() {}
        // Sets the stop flag, waits for the thread (no time limit), closes
        // it and deletes the lock.
        virtual void StopPolling() {}
        virtual void CheckChangedFiles() {}
    };
}
