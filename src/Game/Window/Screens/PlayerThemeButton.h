#pragma once
// A button showing a player emblem (a theme picture in a player colour)
// between an underlay and an overlay of its on or off state. Any cursor
// click, or the gamepad's accept, presses it.

#include "Engine/Window/Window.h"

namespace Kvar
{
    class PlayerThemeButtonCallback;
    class PlayerThemeButtonDef;

    class PlayerThemeButton : public Window
    {
    public:
        PlayerThemeButton(PlayerThemeButtonDef* buttonDef, PlayerThemeButtonCallback* buttonCallback);
        ~PlayerThemeButton() override = default;

        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnGamePadButton(const NavigationEvent& event) override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

        // Where the emblem is painted now.
        Rectangle GetEmblemArea(const Point& cursorPosition) const;

        // Not owned; many buttons share one.
        PlayerThemeButtonDef* def;
        PlayerThemeButtonCallback* callback;

    private:
        void Press();
    };
}
