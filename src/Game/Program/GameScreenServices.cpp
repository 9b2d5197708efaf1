#include "Game/Program/GameScreenServices.h"

#include "Game/Core/GameSaveFiles.h"
#include "Game/Program/Game.h"

namespace Kvar
{
    void GameScreenServices::ChangePauseCount(bool pause) { m_Game.TogglePaused(pause, false); }

    bool GameScreenServices::IsTutorial() const { return m_Game.galaxy.GetGalaxySetup().tutorialType != -1; }

    bool GameScreenServices::IsRemoteStatusKnown() const { return m_Game.isRemoteStatusKnown; }

    bool GameScreenServices::DoesSavedGameExist(int saveType, const char16_t* name) const
    {
        return GameSaveFiles::DoesSavedGameExist(GameSaveType::Enum(saveType), name);
    }

    void GameScreenServices::SaveGame(const char16_t* name, int saveType)
    {
        // A failed save tells the user itself.
        m_Game.gameSaveSystem.Save(name, GameSaveType::Enum(saveType), m_Game.galaxy, true);
    }

    BrushAnimationSystem* GameScreenServices::GetBrushAnimations() { return &m_Game.brushAnimationSystem; }
}
