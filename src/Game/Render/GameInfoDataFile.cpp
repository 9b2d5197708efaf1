/*
 * Finds a data file in the game info folder, opens it as an archive and runs the caller's reader
 * over it. Both file systems must exist, or the read fails before the folder is looked up.
 */
#include "Game/Render/GameInfoDataFile.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"

namespace Kvar
{
    bool GameInfoDataFile::Read(const char16_t* fileName, Reader reader, void* context, FixedString<260>* foundPath)
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (dataFiles == nullptr || archives == nullptr)
        {
            return false;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        FixedString<260> path;
        if (!dataFiles->FindDataFile(folder.Get(), path, fileName, true))
        {
            return false;
        }
        // Set before the archive is opened, so the caller has the path even when opening or
        // reading fails.
        if (foundPath != nullptr)
        {
            *foundPath = path;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return false;
        }
        // The failure flag is asked for while the archive is still open, and only if the reader
        // succeeded.
        const bool isRead = reader(*archive, context) && !archive->HasReadFailed();
        archives->CloseArchive(archive);
        return isRead;
    }
}
