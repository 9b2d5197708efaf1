/*
 * Forwards each saved-game request unchanged to whatever Current finds through the screen, keeping
 * no list or result of its own.
 */
#include "Game/Window/Screens/InGameScreenSavedGames.h"

#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"

namespace Kvar
{
    // Looked up again on each call, because SetServices can replace the services after this object
    // is built. Before that the neutral services answer, so the reference is still valid. The
    // screen is held by reference and must outlive this object.
    SavedGames& InGameScreenSavedGames::Current() const { return m_Screen.GetScreenServices().GetSavedGames(); }

    void InGameScreenSavedGames::GetSavedGameList(int saveType, FileSystem::FileInfoList& files)
    {
        Current().GetSavedGameList(saveType, files);
    }

    void InGameScreenSavedGames::MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup)
    {
        Current().MakeLoadGameSetup(saveType, fileName, setup);
    }

    bool InGameScreenSavedGames::ReadGameSaveInfo(GameSaveType::Enum type, const char16_t* name, GameSaveInfo& info) const
    {
        return Current().ReadGameSaveInfo(type, name, info);
    }

    bool InGameScreenSavedGames::ReadSaveHeader(GameSaveType::Enum type, const char16_t* name, PlayerSetup& setup) const
    {
        return Current().ReadSaveHeader(type, name, setup);
    }

    bool InGameScreenSavedGames::DeleteSavedGame(GameSaveType::Enum type, const char16_t* name)
    {
        return Current().DeleteSavedGame(type, name);
    }
}
