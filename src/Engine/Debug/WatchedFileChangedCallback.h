#pragma once
// What a watched data file does when it changed: reloads what its owner
// loaded from it (WatchedFiles hands it the file's info on the main thread,
// with the table's lock held). The table owns each callback and deletes it
// when it is cleared.

namespace Kvar
{
    class WatchedFileInfo;

    class WatchedFileChangedCallback
    {
    public:
        virtual ~WatchedFileChangedCallback() = default;
        virtual void OnFileChanged(const WatchedFileInfo& info) = 0;
    };
}
