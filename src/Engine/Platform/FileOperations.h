#pragma once
// Single calls on files and folders by path. Paths are in the system's form
// (see NativePath.h); names that differ only in case from an existing entry
// reach that entry.

#include "Engine/Platform/DestinationStatus.h"
#include "Engine/Platform/FindData.h"

namespace Kvar::Platform
{
    // Fills data for the entry the path names (a link is followed); false when
    // there is none.
    bool GetFindData(const char16_t* path, FindData& data);

    // True when the path names an existing file or folder.
    bool DoesPathExist(const char16_t* path);

    // Creates one folder; its parent must exist.
    bool CreateFolder(const char16_t* path);

    // Read-only takes every write permission away; writable gives the owner's
    // back.
    bool SetFileWritable(const char16_t* path, bool writable);

    // Whether the file could be opened for writing, found without changing
    // it: an existing file is opened without emptying it, a missing one is
    // created and removed again. closedCleanly tells whether closing the trial
    // handle succeeded (true when nothing was opened).
    bool TryOpenForWrite(const char16_t* path, bool& closedCleanly);

    // What stands at the path now, looked at without opening it. The last
    // name is taken as given (see ResolveNativeFolders), as the file that is
    // to replace it will be named.
    DestinationStatus GetDestinationStatus(const char16_t* path);

    // Moves a file to a new name in one step, replacing what has that name
    // (a link itself, not its target), so a reader of newPath sees the old
    // file or the new one, never a mix. Both names must be on the same file
    // system (a name beside the target always is). The last names of both
    // paths are taken as given (see ResolveNativeFolders). False, with
    // errorCode set to the system's error, when nothing was moved.
    bool RenameFile(const char16_t* oldPath, const char16_t* newPath, unsigned& errorCode);

    // Removes a file (never a folder), its last name taken as given; false
    // when there was none to remove or the system refused.
    bool DeleteFile(const char16_t* path);
    // The same, with errorCode set to the system's reason when it failed.
    bool DeleteFile(const char16_t* path, unsigned& errorCode);

    // Whether a system error code says that a new file's name was taken.
    bool IsNameTakenError(unsigned errorCode);

    // The running process's identifier, for names that must not collide with
    // another run's.
    unsigned GetProcessIdentifier();
}
