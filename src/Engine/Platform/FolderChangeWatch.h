#pragma once
// Tells a waiting thread that something changed in one of a set of folders:
// an entry was written, its times or attributes set, or it was created,
// deleted or renamed. The watched-files worker waits on it rather than
// reading every watched file's time again and again all game.
//
// A folder that cannot be watched (it does not exist, the system's limit of
// watches is reached) is refused. A watch can also be lost later (its folder
// deleted or moved, the system's queue of changes overflowed); the next wait
// says so, and the caller must then look at its files itself.
//
// WatchFolderOf may run on one thread while another waits; Wake is for a
// third party (a stop request) and may come before the wait starts.

#include <cstdint>

namespace Kvar::Platform
{
    class FolderChangeWatch
    {
    public:
        struct WaitResult
        {
            // Something in a watched folder changed (perhaps not a file the
            // caller cares for).
            bool isChanged = false;
            // A watch was lost, or changes were dropped: anything may have changed.
            bool isLost = false;
            // Wake was called.
            bool isWoken = false;
        };

        FolderChangeWatch();
        ~FolderChangeWatch();
        FolderChangeWatch(const FolderChangeWatch&) = delete;
        FolderChangeWatch& operator=(const FolderChangeWatch&) = delete;

        // False when the system gave no watch at all.
        bool IsOpen() const { return m_WatchHandle >= 0 && m_WakeHandle >= 0; }
        // Watches the folder holding the file (a path as the file layer
        // takes it; the file itself need not exist). Watching a folder again
        // is harmless. False when the folder cannot be watched.
        bool WatchFolderOf(const char16_t* filePath);
        // Blocks until a change, a lost watch or a wake; a negative time
        // waits without a limit. All that arrived is taken in one wait.
        WaitResult Wait(int milliseconds);
        void Wake();

    private:
        int m_WatchHandle = -1;
        int m_WakeHandle = -1;
    };
}
