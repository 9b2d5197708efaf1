#pragma once
// The statistics screen shown after a game: nine pages, one per display
// group of the game statistics (credits, metal, crystal, ships, capital
// ships, modules, planets, combat, empire), in a tab window whose close
// button hides the screen and hands back to the front end (through the
// game, which releases the finished game). The game object makes it once at
// start-up and registers its two definitions: the screen itself under
// "StatsScreen" and the player emblem buttons' look under
// "PlayerThemeButton", the setup panels' theme button file.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/Window.h"
#include "Game/Window/Screens/StatsContentWindow.h"
#include "Game/Window/Screens/StatsContentWindowSharedDef.h"
#include "Game/Window/Screens/PlayerThemeButtonDef.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

#include <optional>

namespace Kvar
{
    class StatsScreenGame;

    class StatsScreen : public Window, public FocusWindow, public WindowDef, public TabWindowCallback
    {
    public:
        static constexpr int PAGE_COUNT = 9;
        static constexpr const char16_t* DEF_NAME = u"StatsScreen";
        static constexpr const char16_t* PLAYER_BUTTON_DEF_NAME = u"PlayerThemeButton";

        explicit StatsScreen(StatsScreenGame& game);
        ~StatsScreen() override;

        // "tabWindow", "statsContentWindowSharedDef", then the nine pages.
        void Read(Archive& archive) override;

        void OnParentAreaChanged() override;
        void OnTabWindowClosed() override;
        // The screen's outline over its pages while "Show Window Areas" is on.
        void PaintContents(const Point& cursorPosition) override;

        StatsContentWindow& GetPage(int category) { return *pages[category]; }

        TabWindow tabWindow;
        StatsContentWindowSharedDef sharedDef;
        PlayerThemeButtonDef playerButtonDef;
        FixedArray<std::optional<StatsContentWindow>, PAGE_COUNT> pages;

    private:
        StatsScreenGame& m_Game;
    };
}
