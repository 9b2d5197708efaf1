#pragma once
// What the statistics screen asks of the game object: the game's statistics
// and player slots while a game exists, its game time, and, when the screen
// is closed, the way back to the front end: the online lobby screen while
// the lobby client is logged in, else the main menu, the game released.

#include "Game/Window/Screens/StatsScreenGame.h"

namespace Kvar
{
    class Game;

    class GameStatsScreenAnswers final : public StatsScreenGame
    {
    public:
        // The front end's main menu.
        static constexpr int MAIN_MENU_SCREEN = 3;

        explicit GameStatsScreenAnswers(Game& game) : m_Game(game) {}

        const GameStats* GetGameStats() const override;
        const PlayerSetup* GetPlayerSetup() const override;
        double GetGameSeconds() const override;
        Brush* GetPlayerTheme(int playerIndex) override;
        void ShowStatsCard(int sampleIndex, int stat, Brush* icon, const char16_t* title) override;
        void OnStatsScreenClosed() override;

    private:
        Game& m_Game;
    };
}
