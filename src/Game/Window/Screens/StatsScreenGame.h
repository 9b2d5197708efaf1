#pragma once
// What the statistics screen asks of the game object: the finished game's
// statistics and player slots (NULL while no game exists), the game time the
// lines are spread over, the statistics card under the cursor, and the way
// back to the front end when the screen is closed.

namespace Kvar
{
    class Brush;
    class GameStats;
    class PlayerSetup;

    class StatsScreenGame
    {
    public:
        // NULL while no game exists.
        virtual const GameStats* GetGameStats() const = 0;
        virtual const PlayerSetup* GetPlayerSetup() const = 0;
        virtual double GetGameSeconds() const = 0;
        // The emblem of the player in a slot (NULL while no game exists or
        // the player has none).
        virtual Brush* GetPlayerTheme(int playerIndex) = 0;
        // The card of one sample of a statistic (-1: none selected), titled
        // by the page's tab icon and text.
        virtual void ShowStatsCard(int sampleIndex, int stat, Brush* icon, const char16_t* title) = 0;
        // The screen has closed itself: the front end comes back and the
        // game is released.
        virtual void OnStatsScreenClosed() = 0;

    protected:
        ~StatsScreenGame() = default;
    };
}
