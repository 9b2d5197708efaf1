#pragma once
// What the front end's windows need of the game's saved games: the file list
// of a save type, the setup that loads one of them, a file's header (the
// galaxy information panel, the load pages) and the deletion of a file (the saved-games
// page). The save system
// implements it once it exists (Kvar::Test::TestSavedGames stands in).
// Save types 0 to 3 are saved games (".save"), 4 to 7 recorded games
// (".record"); callers pass only those.

#include "Engine/File/FileSystem.h"
#include "Game/Core/GameSaveType.h"

namespace Kvar
{
    class GalaxySetup;
    class GameSaveInfo;
    class PlayerSetup;

    class SavedGames
    {
    public:
        // The files of the save type's folder with its extension, newest first.
        virtual void GetSavedGameList(int saveType, FileSystem::FileInfoList& files) = 0;
        // Makes setup afresh from the file's header alone: its game options,
        // the file name (256 units) and the save type.
        virtual void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) = 0;
        // The file's "gameSaveInfo" alone. False when the file would not open.
        virtual bool ReadGameSaveInfo(GameSaveType::Enum type, const char16_t* name, GameSaveInfo& info) const = 0;
        // "gameSaveInfo" and, when it is of this version, "playerSetup" into
        // setup. False when the file would not open or is of another version.
        virtual bool ReadSaveHeader(GameSaveType::Enum type, const char16_t* name, PlayerSetup& setup) const = 0;
        // The file (and what belongs with it). False, reported, when it stays.
        virtual bool DeleteSavedGame(GameSaveType::Enum type, const char16_t* name) = 0;

    protected:
        ~SavedGames() = default;
    };
}
