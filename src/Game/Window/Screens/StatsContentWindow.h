#pragma once
// One page of the statistics screen: the statistics of one display group
// (0 to 8) in a list, and a line graph of the selected one with a line per
// player in the game, shifted up a little per player so equal lines stay
// apart, each player's line hidden or shown by its button. The labels give
// the axis steps of the statistic's extremes and the time of the last
// sample. The page reads the finished game's statistics on every paint;
// while no game exists it paints only its list.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/Screens/PlayerThemeButton.h"
#include "Game/Window/Screens/PlayerThemeButtonCallback.h"

namespace Kvar
{
    class GameStats;
    class PlayerThemeButtonDef;
    class StatsContentWindowSharedDef;
    class StatsScreenGame;

    class StatsContentWindow : public FixedIconAndTextTabContentWindow
    {
    public:
        static constexpr int PLAYER_COUNT = 10;

        // A player's toggle: the player's emblem in the player's colour, on
        // while the line is shown; a press hides or shows the line.
        class ShowPlayerButton : public PlayerThemeButton, public PlayerThemeButtonCallback
        {
        public:
            ShowPlayerButton();
            void Set(int index, PlayerThemeButtonDef* look, StatsScreenGame* game);
            Brush* GetTheme() override;
            Color GetColor() override;
            bool IsOn() override { return isShown; }
            void OnPressed() override { isShown = !isShown; }

            int playerIndex = 0;
            bool isShown = true;

        private:
            StatsScreenGame* m_Game = nullptr;
        };

        StatsContentWindow(const char16_t* windowName, PlayerThemeButtonDef& playerButtonLook,
                           StatsContentWindowSharedDef& sharedDef, int category, StatsScreenGame& game);
        ~StatsContentWindow() override;

        // The first step at or above the value; above the last step the
        // value itself.
        static float GetAxisStep(float value);
        // "h:mm:ss" of whole seconds.
        static FixedString<32> FormatTime(float seconds);

        void OnAreaChanged() override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorOver(const Point& position) override;

        // -1 when no row is selected.
        int GetSelectedStat() const;
        // The graph's area on screen before a player's shift.
        Rectangle GetGraphArea() const;
        // The line's start as a fraction of the graph's width.
        float GetLineStart() const;

        const int category;
        ScreenTextList list;
        FixedArray<ShowPlayerButton, PLAYER_COUNT> playerButtons;

    private:
        void FillList();
        void LayOutPlayerButtons();
        void PaintGraph(const GameStats& stats);
        Rectangle Map(const Rectangle& relative) const;

        StatsContentWindowSharedDef& m_SharedDef;
        StatsScreenGame& m_Game;
        bool m_IsListFilled = false;
    };
}
