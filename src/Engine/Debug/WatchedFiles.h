#pragma once
// The watched data files: a developer edits a definition, texture, mesh or
// sound while the game runs, and the game reloads it. A worker thread polls
// the files' last-write times and queues those that changed; once a frame
// the main thread hands each queued file to its reload callback.
//
// The table is latched on by StartThread (the game starts it only when the
// setting "IsWatchedFilesOn" is on) and off again by StopThread; while it is
// off every operation returns at once without touching the lists, so a
// setting switched during a game neither takes a lock nor leaks an info.
//
// The worker's pass checks every file that changed before (each once, in
// order of first change) and one file of the whole list in round robin; the
// counter is never reset, not even by a clear, and its index stays inside
// the list whatever its value. A file not found reads as time 0, so a file
// that disappears counts as changed once, and again when it returns; a time
// moving back counts too.
//
// While the folder of every registered file is watched by the system
// (Platform::FolderChangeWatch) the worker sleeps until one of them changes
// and then runs a pass per registered file, so the round robin meets each
// file once: a game with nothing edited costs no polling at all. When a
// folder cannot be watched (it does not exist yet, the system's limit) or a
// watch is lost, the worker polls instead until the next registration: a
// pass, then 1 ms of sleep for real (never through the frame's sleeper seam,
// which tests replace). Times from a TimeSource are always polled.
//
// A dispatch hands on every queued change in order (a file found twice is
// reloaded twice) and walks its own copy of the queue, so a reload may add
// files; a check callback that clears the table ends it there.
//
// Locking: one re-entrant lock guards the three lists, the round-robin
// counter and every info's time. The worker holds it for a whole pass and
// touches nothing else (it never reports); the main thread holds it for a
// registration bracket, a clear, a dispatch with its callbacks, and a dump.
// The stop request is an atomic flag; the thread object is the main thread's.
// There is no second lock, so there is no lock order.
//
// Tests latch the table with Enable and run the worker's pass by hand
// (RunPass), with the last-write times from a TimeSource of their own.

#include "Engine/Platform/FileTime.h"
#include "Engine/Platform/FolderChangeWatch.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Kvar
{
    class CheckWatchedFilesCallback;
    class WatchedFileChangedCallback;
    class WatchedFileInfo;

    class WatchedFiles
    {
    public:
        // Where the last-write times come from (the file system's by default).
        class TimeSource
        {
        public:
            virtual FileTime GetLastWriteTime(const char16_t* fileName) const = 0;

        protected:
            ~TimeSource() = default;
        };

        WatchedFiles();
        ~WatchedFiles();
        WatchedFiles(const WatchedFiles&) = delete;
        WatchedFiles& operator=(const WatchedFiles&) = delete;

        // NULL gives the file system's times back.
        void SetTimeSource(const TimeSource* source);

        bool IsEnabled() const { return m_IsEnabled; }
        // Latches the table on and starts the worker.
        void StartThread();
        // Latches the table on without a worker.
        void Enable();
        // Clears the table, asks the worker to stop and waits for it, and
        // latches the table off.
        void StopThread();

        // A registration bracket: the adds between these two hold the lock.
        void BeginAdding();
        void EndAdding();
        // Adds a file (twice when registered twice). Outside a bracket or with
        // an empty name it is reported and still added.
        void AddWatchedFile(const char16_t* fileName, std::unique_ptr<WatchedFileChangedCallback> callback);
        // Deletes every info and callback; the lists end empty.
        void Clear();

        // The main thread's dispatch: for each file found changed since the
        // last one, in order (twice when found twice), the check callback
        // and then the file's own reload.
        void CheckWatchedFiles(CheckWatchedFilesCallback& callback);
        // "%d Files...", two empty lines, then every path in registration
        // order, as UTF-8 text. False (nothing written) while off or when
        // the file would not open.
        bool Dump(const char16_t* fileName);

        // The worker's pass.
        void RunPass();
        // Whether the worker waits for the system to report a change rather
        // than polling.
        bool IsWaitingForChanges();

        int GetWatchedFileCount() const { return int(m_WatchedFiles.size()); }
        const WatchedFileInfo& GetWatchedFile(int index) const { return *m_WatchedFiles[size_t(index)]; }
        int GetChangedFileCount() const { return int(m_ChangedFiles.size()); }
        int32_t GetNextWatchedFileIndex() const { return m_NextWatchedFileIndex; }
        void SetNextWatchedFileIndex(int32_t index) { m_NextWatchedFileIndex = index; }

    private:
        FileTime ReadTime(const char16_t* fileName) const;
        void CheckFile(WatchedFileInfo& info);
        void RunWorker();
        // A pass per registered file: each is checked once.
        void RunSweep();

        std::vector<std::unique_ptr<WatchedFileInfo>> m_WatchedFiles;
        std::vector<WatchedFileInfo*> m_ChangedFiles;
        std::vector<WatchedFileInfo*> m_RecentlyChangedFiles;
        int32_t m_NextWatchedFileIndex = 0;
        // Counts the clears, so that a dispatch whose callback cleared the
        // table stops before it reads an info that is gone.
        uint32_t m_ClearCount = 0;
        const TimeSource* m_pTimeSource = nullptr;
        std::recursive_mutex m_Lock;
        // The worker's; none without a worker or with a TimeSource.
        std::unique_ptr<Platform::FolderChangeWatch> m_pFolderWatch;
        // Every registered file's folder watched since the last clear, and
        // no watch lost (under the lock).
        bool m_IsEveryFolderWatched = false;
        std::thread m_Thread;
        std::atomic<bool> m_StopThread{false};
        bool m_IsEnabled = false;
        bool m_IsAddingWatchedFiles = false;
    };
}
