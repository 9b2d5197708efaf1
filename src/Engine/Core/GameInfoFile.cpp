/*
 * Finds a named file in the game info directory, opens it as an archive and lends it to the
 * caller's function.
 */
#include "Engine/Core/GameInfoFile.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    // True means that the file was opened and read was called, not that its values were good; read
    // must note that itself. The archive is closed on return, so read must not keep the reference.
    bool ReadGameInfoFile(const char16_t* fileName, const std::function<void(Archive&)>& read)
    {
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (dataFiles == nullptr || archives == nullptr)
        {
            return false;
        }
        FixedString<260> path;
        const FixedString<260> gameInfo = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        if (!dataFiles->FindDataFile(gameInfo.Get(), path, fileName, true))
        {
            return false;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return false;
        }
        read(*archive);
        archives->CloseArchive(archive);
        return true;
    }
}
