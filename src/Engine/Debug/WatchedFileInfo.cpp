/*
 * Builds and destroys a watched file's record where the callback type is complete, so that its
 * unique_ptr can delete it; a null name becomes empty.
 */
#include "Engine/Debug/WatchedFileInfo.h"

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    WatchedFileInfo::WatchedFileInfo(const char16_t* fileName, FileTime lastWriteTime,
                                     std::unique_ptr<WatchedFileChangedCallback> callback)
        : m_FileName(fileName != nullptr ? fileName : u""), m_LastWriteTime(lastWriteTime),
          m_pCallback(std::move(callback))
    {
    }

    WatchedFileInfo::~WatchedFileInfo() = default;
}
