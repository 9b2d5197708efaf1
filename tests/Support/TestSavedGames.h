#pragma once
// Stands in for the game's saved games: per save type a list of file names
// (already newest first) and a record of every load setup asked for.
// A load setup names the file and its save type and keeps the other fields
// of a default setup.

#include "Engine/String/FixedString.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Window/SavedGames.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    class TestSavedGames final : public SavedGames
    {
    public:
        void GetSavedGameList(int saveType, FileSystem::FileInfoList& files) override;
        void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) override;
        // No header reads.
        bool ReadGameSaveInfo(GameSaveType::Enum, const char16_t*, GameSaveInfo&) const override { return false; }
        bool ReadSaveHeader(GameSaveType::Enum, const char16_t*, PlayerSetup&) const override { return false; }
        // Takes the name out of its type's list.
        bool DeleteSavedGame(GameSaveType::Enum type, const char16_t* name) override;

        std::map<int, std::vector<std::u16string>> files;
        std::vector<int> listedSaveTypes;
        std::vector<std::pair<int, std::u16string>> setupsMade;
    };
}
