/*
 * Passes the game's file watching on to the watched-files table and decides when a particle file
 * may join it.
 */
#include "Game/Debug/WatchedDataFiles.h"

#include "Game/Debug/CustomCheckWatchedFilesCallback.h"
#include "Game/Debug/ParticleChangedCallback.h"
#include "Game/Debug/RegisterWatchedFileCallbacks.h"

#include <memory>

namespace Kvar
{
    void WatchedDataFiles::RegisterDataFiles() { RegisterWatchedFileCallbacks(*this); }

    void WatchedDataFiles::StartPolling() { m_Table.StartThread(); }

    void WatchedDataFiles::StopPolling()
    {
        m_Table.StopThread();
        // Cleared once the thread has stopped; particle files are then refused until SetRegistered
        // sets the flag again.
        m_IsRegistered = false;
    }

    void WatchedDataFiles::CheckChangedFiles()
    {
        CustomCheckWatchedFilesCallback check;
        m_Table.CheckWatchedFiles(check);
    }

    void WatchedDataFiles::AddWatchedParticleFile(const char16_t* fullPath)
    {
        // Both conditions are needed: the flag covers the game's registration, the table's own
        // state covers polling.
        if (!m_IsRegistered || !m_Table.IsEnabled())
        {
            return;
        }
        m_Table.BeginAdding();
        m_Table.AddWatchedFile(fullPath, std::make_unique<ParticleChangedCallback>());
        m_Table.EndAdding();
    }

    bool WatchedDataFiles::Dump(const char16_t* fileName) { return m_Table.Dump(fileName); }
}
