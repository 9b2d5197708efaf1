#pragma once
// The game object's answers to the in-game screens (InGameScreenServices):
// its single-player pause count, its running galaxy's tutorial type, its
// remote-status flag, its save system over its galaxy, the load of
// another game through its front end and game setup, its network's
// migration and game server, its debug menu's forced network action and its
// brush animations. The game's HUD services hand them out.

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
        // The game's save system.
        SavedGames& GetSavedGames() override;
        const char16_t* GetLocalPlayerName() const override;
        // The game released, the front end entered without a screen, then
        // the game setup starts the loaded game.
        void LoadGame(const GalaxySetup& galaxy, const PlayerSetup& players) override;
        // The game's network: its migration and its game server.
        NetworkView GetNetworkView() const override;
        bool IsConnectedToThisServer(int networkPlayerID) const override;
        void DropLaggingPlayer(int networkPlayerID) override;
        void DropMigratingPlayer(int networkPlayerID) override;
        void CancelMigration() override;
        // The debug menu's "Force Escape Menu Network Status Action".
        int GetForcedNetworkAction() const override;
        BrushAnimationSystem* GetBrushAnimations() override;

    private:
        Game& m_Game;
    };
}
