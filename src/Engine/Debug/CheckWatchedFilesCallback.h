#pragma once
// Heard before each changed file's own reload in a dispatch
// (WatchedFiles::CheckWatchedFiles).

namespace Kvar
{
    class WatchedFileInfo;

    class CheckWatchedFilesCallback
    {
    public:
        virtual void OnWatchedFileChanged(const WatchedFileInfo& info) = 0;

    protected:
        ~CheckWatchedFilesCallback() = default;
    };
}
