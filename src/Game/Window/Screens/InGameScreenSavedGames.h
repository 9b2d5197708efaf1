#pragma once
// The saved games of an in-game screen's file windows: every call goes to
// the saved games its screen's services give at that moment, so a page
// built before the game installs its services lists the game's files.

#include "Game/Window/SavedGames.h"

namespace Kvar
{
    class InGameScreen;

    class InGameScreenSavedGames final : public SavedGames
    {
    public:
        explicit InGameScreenSavedGames(InGameScreen& screen) : m_Screen(screen) {}

        void GetSavedGameList(int saveType, FileSystem::FileInfoList& files) override;
        void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) override;
        bool ReadGameSaveInfo(GameSaveType::Enum type, const char16_t* name, GameSaveInfo& info) const override;
        bool ReadSaveHeader(GameSaveType::Enum type, const char16_t* name, PlayerSetup& setup) const override;
        bool DeleteSavedGame(GameSaveType::Enum type, const char16_t* name) override;

    private:
        SavedGames& Current() const;

        InGameScreen& m_Screen;
    };
}
