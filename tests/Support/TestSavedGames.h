#pragma once
// Stands in for the game's saved games: per save type a list of file names
// (already newest first) and a record of every load setup asked for.
// GalaxySetup here is the stand-in of the game's setup record: it holds
// only what the load setup fills.

#include "Engine/String/FixedString.h"
#include "Game/Window/SavedGames.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    class GalaxySetup
    {
    public:
        // What a saved game's header would give; the stand-in writes the save type's file count.
        int gameOptions = 0;
        FixedString<256> fileName;
        int saveType = -1;
    };
}

namespace Kvar::Test
{
    class TestSavedGames final : public SavedGames
    {
    public:
        void GetSavedGameList(int saveType, FileSystem::FileInfoList& files) override;
        void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) override;

        std::map<int, std::vector<std::u16string>> files;
        std::vector<int> listedSaveTypes;
        std::vector<std::pair<int, std::u16string>> setupsMade;
    };
}
