#pragma once
// The game object's answers to the in-game screens (InGameScreenServices):
// its single-player pause count, its running galaxy's tutorial type, its
// remote-status flag, its save system over its galaxy and its brush
// animations. The game's HUD services hand them out.

#include "Game/Window/Screens/InGameScreenServices.h"

namespace Kvar
{
    class Game;

    class GameScreenServices final : public InGameScreenServices
    {
    public:
        explicit GameScreenServices(Game& game) : m_Game(game) {}

        void ChangePauseCount(bool pause) override;
        bool IsTutorial() const override;
        bool IsRemoteStatusKnown() const override;
        bool DoesSavedGameExist(int saveType, const char16_t* name) const override;
        void SaveGame(const char16_t* name, int saveType) override;
        BrushAnimationSystem* GetBrushAnimations() override;

    private:
        Game& m_Game;
    };
}
