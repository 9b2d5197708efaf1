#pragma once
// The game's watched data files: the watched-files table (Engine/Debug/
// WatchedFiles.h: the worker thread, its lock and the per-frame dispatch),
// the flag that the game's files are registered, and what the reload
// callbacks reach of the game (HotReloadContext).
//
// The game object embeds one (its construction opens, allocates and starts
// nothing) and fills the context with its systems. The table works only
// between StartPolling and StopPolling, which the game runs when the setting
// "IsWatchedFilesOn" was on at its start-up; outside them registration,
// dispatch, particle files and the dump do nothing. Registration (at
// start-up, at game start and when the load screen goes) clears the table
// and adds every data file of the game again (RegisterWatchedFileCallbacks).

#include "Engine/Debug/WatchedFiles.h"
#include "Game/Debug/GameWatchedFiles.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    class WatchedDataFiles final : public GameWatchedFiles
    {
    public:
        WatchedDataFiles() = default;
        WatchedDataFiles(const WatchedDataFiles&) = delete;
        WatchedDataFiles& operator=(const WatchedDataFiles&) = delete;

        void RegisterDataFiles() override;
        void StartPolling() override;
        void StopPolling() override;
        void CheckChangedFiles() override;
        void AddWatchedParticleFile(const char16_t* fullPath) override;
        bool Dump(const char16_t* fileName) override;

        HotReloadContext& GetContext() { return m_Context; }
        const HotReloadContext& GetContext() const { return m_Context; }
        WatchedFiles& GetTable() { return m_Table; }
        bool IsRegistered() const { return m_IsRegistered; }
        void SetRegistered(bool isRegistered) { m_IsRegistered = isRegistered; }

    private:
        bool m_IsRegistered = false;
        WatchedFiles m_Table;
        HotReloadContext m_Context;
    };
}
