/*
 * Turns a save type and a name into the path of a saved or recorded game. GetFullFileName checks
 * type, name and total length in turn and gives a path only when all pass; DoesSavedGameExist
 * builds on it, and GetStatsFileName derives a companion file from a finished path.
 */
#include "Game/Core/GameSaveFiles.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/PlainFileName.h"

namespace Kvar
{
    // A range test, so the record types must stay together in the enum, between these two.
    bool GameSaveFiles::IsRecordType(GameSaveType::Enum type)
    {
        return type >= GameSaveType::RecordedSinglePlayer && type <= GameSaveType::AutoRecordedMultiPlayer;
    }

    bool GameSaveFiles::IsValidType(int type) { return type >= 0 && type < GameSaveType::EnumSize; }

    bool GameSaveFiles::GetFullFileName(GameSaveType::Enum type, const char16_t* name, bool copyName,
                                        FixedString<260>& path)
    {
        // Cleared before the checks, so a refused call leaves an empty path and not the caller's
        // previous one.
        path.Clear();
        if (!VerifyText(type != GameSaveType::Invalid && IsValidType(type), u"gameSaveType != GameSaveType::Invalid"))
        {
            return false;
        }
        // Null is tested first because the length checks read the text.
        if (name == nullptr || !VerifyText(String::GetLength(name) > 0, u"String::GetLength(fileName) > 0") ||
            !VerifyText(String::GetLength(name) < MAX_FILENAME_SIZE, u"String::GetLength(fileName) < MAX_FILENAME_SIZE"))
        {
            return false;
        }
        // The name may come from a peer's setup or a typed entry: it must
        // name a file in the type's folder and nothing else.
        if (!IsPlainFileName(name))
        {
            ReportError(u"Saved game name refused: '%s' (not a plain file name).\n", name);
            return false;
        }
        FixedString<MAX_FILENAME_SIZE + 8> fileName;
        // With copyName set, a second instance turns "Alpha" into "Alpha - copy.save", which keeps
        // it off the first instance's file.
        const bool isCopy = copyName && g_Core.IsSecondInstance();
        String::Format(fileName, u"%s%s%s", name, isCopy ? u" - copy" : u"",
                       IsRecordType(type) ? u".record" : u".save");
        // The save folders in Directories::Index must follow the order of GameSaveType without
        // gaps: type 0 is SaveSinglePlayer itself, type 1 the next entry.
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::SaveSinglePlayer + int(type));
        // The 1 counts the separator. A folder of 200 characters with a file name of 58 makes 259
        // and passes; 59 makes 260 and is refused, since a cut path would name another file.
        if (folder.GetLength() + 1 + fileName.GetLength() >= 260)
        {
            ReportError(u"Saved game name refused: '%s' (the path is too long).\n", name);
            return false;
        }
        FileSystem::MakePath(path, folder.Get(), fileName.Get());
        return true;
    }

    // The old extension is removed first, so the stats file lies beside the save under the same
    // base name.
    void GameSaveFiles::GetStatsFileName(const FixedString<260>& savePath, FixedString<260>& statsPath)
    {
        FixedString<260> withoutExtension;
        FileSystem::RemoveExtension(withoutExtension, savePath.Get());
        String::Format(statsPath, u"%s%s", withoutExtension.Get(), STATS_EXTENSION);
    }

    // Looks for the plain name, without the copy suffix, in a second instance too. A refused name
    // counts as not existing and never reaches the file system.
    bool GameSaveFiles::DoesSavedGameExist(GameSaveType::Enum type, const char16_t* name)
    {
        FixedString<260> path;
        return GetFullFileName(type, name, false, path) && g_FileSystem.DoesFileExist(path.Get());
    }
}
