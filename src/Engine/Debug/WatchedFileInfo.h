#pragma once
// One watched file: its full path, the last-write time seen at its last
// check (0 when it was not found) and its reload callback, which it owns.
// Made when the file is registered, reading the time at once so that
// registering never counts as a change.

#include "Engine/Platform/FileTime.h"
#include "Engine/String/FixedString.h"

#include <memory>

namespace Kvar
{
    class WatchedFileChangedCallback;

    class WatchedFileInfo
    {
    public:
        WatchedFileInfo(const char16_t* fileName, FileTime lastWriteTime,
                        std::unique_ptr<WatchedFileChangedCallback> callback);
        ~WatchedFileInfo();
        WatchedFileInfo(const WatchedFileInfo&) = delete;
        WatchedFileInfo& operator=(const WatchedFileInfo&) = delete;

        const char16_t* GetFileName() const { return m_FileName.Get(); }
        FileTime GetLastWriteTime() const { return m_LastWriteTime; }
        WatchedFileChangedCallback* GetCallback() const { return m_pCallback.get(); }

    private:
        friend class WatchedFiles;

        FixedString<256> m_FileName;
        FileTime m_LastWriteTime;
        std::unique_ptr<WatchedFileChangedCallback> m_pCallback;
        // In the recently changed list already: a change found again does
        // not add it twice.
        bool m_IsRecentlyChanged = false;
    };
}
