#pragma once
// The saved games of a window built without the program's save system (the
// tool, tests of other parts): no files, no headers, nothing to delete.

#include "Game/Window/SavedGames.h"

namespace Kvar
{
    class NoSavedGames final : public SavedGames
    {
    public:
        // One shared instance, made at its first use.
        static SavedGames& Get();

        void GetSavedGameList(int, FileSystem::FileInfoList&) override {}
        void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) override;
        bool ReadGameSaveInfo(GameSaveType::Enum, const char16_t*, GameSaveInfo&) const override { return false; }
        bool ReadSaveHeader(GameSaveType::Enum, const char16_t*, PlayerSetup&) const override { return false; }
        bool DeleteSavedGame(GameSaveType::Enum, const char16_t*) override { return false; }
    };
}
