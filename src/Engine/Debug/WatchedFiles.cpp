/*
 * Finds changed files on a worker thread and replays the changes on the main thread. StartThread
 * runs RunWorker, which either polls or blocks in the folder watch; both ways lead to RunPass,
 * where CheckFile compares times and fills m_ChangedFiles. CheckWatchedFiles later empties that
 * queue into the callbacks. Only m_WatchedFiles owns the infos: the other two lists hold raw
 * pointers into it, so the three must be emptied together under the lock.
 */
#include "Engine/Debug/WatchedFiles.h"

#include "Engine/Debug/CheckWatchedFilesCallback.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Debug/WatchedFileChangedCallback.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/KeepAwake.h"
#include "Engine/String/String.h"

namespace Kvar
{
    WatchedFiles::WatchedFiles() = default;

    WatchedFiles::~WatchedFiles()
    {
        // A game that never shut down still must not leave its worker running.
        if (m_Thread.joinable())
        {
            // Set before the wake: a worker woken first could find the flag still false and wait
            // again, and the join would never return.
            m_StopThread = true;
            if (m_pFolderWatch != nullptr)
            {
                m_pFolderWatch->Wake();
            }
            m_Thread.join();
        }
    }

    void WatchedFiles::SetTimeSource(const TimeSource* source) { m_pTimeSource = source; }

    FileTime WatchedFiles::ReadTime(const char16_t* fileName) const
    {
        return m_pTimeSource != nullptr ? m_pTimeSource->GetLastWriteTime(fileName)
                                        : g_FileSystem.GetLastWriteTime(fileName);
    }

    void WatchedFiles::Enable() { m_IsEnabled = true; }

    void WatchedFiles::StartThread()
    {
        // Assigning to a std::thread that is still joinable ends the program, so a second start is
        // refused.
        if (!Verify(!m_Thread.joinable()))
        {
            return;
        }
        m_IsEnabled = true;
        // A flag left true by an earlier StopThread would end the new worker before its first
        // pass.
        m_StopThread = false;
        if (m_pTimeSource == nullptr)
        {
            m_pFolderWatch = std::make_unique<Platform::FolderChangeWatch>();
            if (!m_pFolderWatch->IsOpen())
            {
                m_pFolderWatch.reset();
            }
        }
        {
            std::lock_guard lock(m_Lock);
            // Files added before the start had no folder watched, so a table that is not empty is
            // polled until the next Clear.
            m_IsEveryFolderWatched = m_pFolderWatch != nullptr && m_WatchedFiles.empty();
        }
        m_Thread = std::thread([this] { RunWorker(); });
    }

    void WatchedFiles::StopThread()
    {
        // Comes while the table is still on, because Clear does nothing once m_IsEnabled is false.
        Clear();
        m_StopThread = true;
        if (m_Thread.joinable())
        {
            if (m_pFolderWatch != nullptr)
            {
                m_pFolderWatch->Wake();
            }
            m_Thread.join();
        }
        // Freed only after the join: the worker uses the folder watch without holding the lock.
        m_pFolderWatch.reset();
        m_IsEveryFolderWatched = false;
        m_IsEnabled = false;
    }

    bool WatchedFiles::IsWaitingForChanges()
    {
        std::lock_guard lock(m_Lock);
        return m_IsEveryFolderWatched;
    }

    void WatchedFiles::RunWorker()
    {
        while (!m_StopThread)
        {
            if (!IsWaitingForChanges())
            {
                RunPass();
                Platform::SleepWorkerThread(1);
                continue;
            }
            // Waits with the lock released, so that registrations and dispatches can go on while
            // the worker sleeps.
            const Platform::FolderChangeWatch::WaitResult result = m_pFolderWatch->Wait(-1);
            if (result.isLost)
            {
                std::lock_guard lock(m_Lock);
                m_IsEveryFolderWatched = false;
            }
            // A lost watch may have missed a change, so it gets one sweep too before polling takes
            // over.
            if (result.isChanged || result.isLost)
            {
                RunSweep();
            }
        }
    }

    // The lock is free between passes, which lets the main thread in. With 3 files and the counter
    // at 7 the sweep checks indices 1, 2 and 0.
    void WatchedFiles::RunSweep()
    {
        size_t count;
        {
            std::lock_guard lock(m_Lock);
            count = m_WatchedFiles.size();
        }
        for (size_t pass = 0; pass < count && !m_StopThread; ++pass)
        {
            RunPass();
        }
    }

    void WatchedFiles::BeginAdding()
    {
        if (m_IsEnabled)
        {
            // Stays locked after the return. EndAdding must run on the same thread, and
            // AddWatchedFile locks again inside the bracket, which is why the mutex is recursive.
            m_Lock.lock();
            m_IsAddingWatchedFiles = true;
        }
    }

    void WatchedFiles::EndAdding()
    {
        if (m_IsEnabled && Verify(m_IsAddingWatchedFiles))
        {
            m_IsAddingWatchedFiles = false;
            m_Lock.unlock();
        }
    }

    void WatchedFiles::AddWatchedFile(const char16_t* fileName, std::unique_ptr<WatchedFileChangedCallback> callback)
    {
        if (!m_IsEnabled)
        {
            // The callback came by value, so it is deleted here when the table is off.
            return;
        }
        std::lock_guard lock(m_Lock);
        VerifyText(m_IsAddingWatchedFiles, u"isAddingWatchedFiles");
        VerifyText(fileName != nullptr && String::GetLength(fileName) > 0, u"String::GetLength(fileName) > 0");
        // Watched before its time is read, so that a change in between is
        // heard of. A folder the system will not watch sends the worker back
        // to polling.
        if (m_IsEveryFolderWatched && !m_pFolderWatch->WatchFolderOf(fileName))
        {
            m_IsEveryFolderWatched = false;
            // The worker may already be asleep in Wait; without the wake it would not see that it
            // has to poll.
            m_pFolderWatch->Wake();
        }
        m_WatchedFiles.push_back(std::make_unique<WatchedFileInfo>(fileName, ReadTime(fileName), std::move(callback)));
    }

    void WatchedFiles::Clear()
    {
        if (!m_IsEnabled)
        {
            return;
        }
        std::lock_guard lock(m_Lock);
        m_ChangedFiles.clear();
        m_RecentlyChangedFiles.clear();
        m_WatchedFiles.clear();
        ++m_ClearCount;
        // The next registration watches every folder again (a lost watch
        // of a folder made anew included).
        m_IsEveryFolderWatched = m_pFolderWatch != nullptr;
    }

    // Needs the lock held by the caller. The new time is stored at once, so one change is queued
    // once however many passes run before the dispatch.
    void WatchedFiles::CheckFile(WatchedFileInfo& info)
    {
        const FileTime time = ReadTime(info.GetFileName());
        if (time == info.m_LastWriteTime)
        {
            return;
        }
        info.m_LastWriteTime = time;
        m_ChangedFiles.push_back(&info);
        if (!info.m_IsRecentlyChanged)
        {
            info.m_IsRecentlyChanged = true;
            m_RecentlyChangedFiles.push_back(&info);
        }
    }

    void WatchedFiles::RunPass()
    {
        if (!m_IsEnabled)
        {
            return;
        }
        std::lock_guard lock(m_Lock);
        // CheckFile appends to this list only for infos not yet marked, and those in it are
        // marked, so the loop's iterators stay valid.
        for (WatchedFileInfo* info : m_RecentlyChangedFiles)
        {
            CheckFile(*info);
        }
        if (!m_WatchedFiles.empty())
        {
            // Unsigned, so that the index stays in the list once the counter
            // passes the largest int.
            const uint32_t counter = uint32_t(m_NextWatchedFileIndex);
            // After 2147483647 the stored value is -2147483648, read back as 2147483648; with 3
            // files that gives index 2, where a signed remainder would give -2.
            m_NextWatchedFileIndex = int32_t(counter + 1u);
            CheckFile(*m_WatchedFiles[counter % m_WatchedFiles.size()]);
        }
    }

    void WatchedFiles::CheckWatchedFiles(CheckWatchedFilesCallback& callback)
    {
        if (!m_IsEnabled)
        {
            return;
        }
        std::lock_guard lock(m_Lock);
        // A reload may register files (a particle file loaded again) or
        // clear the table: the dispatch walks its own copy of the queue and
        // stops when a clear has deleted the infos.
        std::vector<WatchedFileInfo*> changed;
        changed.swap(m_ChangedFiles);
        const uint32_t clearCount = m_ClearCount;
        for (WatchedFileInfo* info : changed)
        {
            // Catches a clear made by the previous file's reload; the second test below catches
            // one made by the check callback.
            if (m_ClearCount != clearCount)
            {
                break;
            }
            callback.OnWatchedFileChanged(*info);
            if (m_ClearCount != clearCount)
            {
                break;
            }
            if (WatchedFileChangedCallback* reload = info->GetCallback())
            {
                reload->OnFileChanged(*info);
            }
        }
        // The worker is locked out here, but a callback that runs a pass can queue new changes.
        // Those stay for the next dispatch.
        if (m_ChangedFiles.empty())
        {
            changed.clear();
            m_ChangedFiles.swap(changed); // keeps the queue's storage
        }
    }

    bool WatchedFiles::Dump(const char16_t* fileName)
    {
        if (!m_IsEnabled)
        {
            return false;
        }
        std::lock_guard lock(m_Lock);
        File* file = fileName != nullptr ? g_FileSystem.Open(fileName, FileAccess::Write, FileTranslation::Text)
                                         : nullptr;
        if (file == nullptr)
        {
            return false;
        }
        file->WriteText(u"%d Files...\n", int(m_WatchedFiles.size()));
        file->WriteText(u"\n\n");
        for (const std::unique_ptr<WatchedFileInfo>& info : m_WatchedFiles)
        {
            file->WriteText(u"%s\n", info->GetFileName());
        }
        return g_FileSystem.Close(file);
    }
}
