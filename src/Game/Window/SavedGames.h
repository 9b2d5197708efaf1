#pragma once
// What the file name list needs of the game's saved games: the file list of
// a save type and the setup that loads one of them. The save system
// implements it once it exists (Kvar::Test::TestSavedGames stands in).
// Save types 0 to 3 are saved games (".save"), 4 to 7 recorded games
// (".record"); callers pass only those.

#include "Engine/File/FileSystem.h"

namespace Kvar
{
    class GalaxySetup;

    class SavedGames
    {
    public:
        // The files of the save type's folder with its extension, newest first.
        virtual void GetSavedGameList(int saveType, FileSystem::FileInfoList& files) = 0;
        // Makes setup afresh from the file's header alone: its game options,
        // the file name (256 units) and the save type.
        virtual void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) = 0;

    protected:
        ~SavedGames() = default;
    };
}
