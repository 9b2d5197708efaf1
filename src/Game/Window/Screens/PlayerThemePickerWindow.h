#pragma once
// The dialog in which a player picks an emblem (a theme of the default theme
// group) and one of the ten player colours. Its buttons are rebuilt at every
// opening and every change of its area, from the owner's current choice (an
// unaccepted choice is dropped); theme buttons show the selected colour,
// colour buttons the selected theme, and a colour the owner reports
// unavailable is drawn in "subValue" and disabled. Accepting reports the
// choice to the owner; cancelling reports nothing.
//
// Both grids start at the content area's top left plus their offset and
// wrap after "...MaxRowCount" buttons (0 or 1: one column). A theme or
// colour index outside its table (the settings start at -1) draws no emblem.

#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/Screens/PlayerThemeButton.h"
#include "Game/Window/Screens/PlayerThemeButtonCallback.h"
#include "Game/Window/Screens/PlayerThemeButtonDef.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class Brush;
    class PlayerThemePickerWindowCallback;

    class PlayerThemePickerWindow : public FixedTitleDialogWindow
    {
    public:
        static constexpr int COLOR_COUNT = 10;
        // The emblem picture of a theme.
        static constexpr int THEME_PICTURE_KIND = 3;

        class CustomPlayerThemeButton : public PlayerThemeButton, public PlayerThemeButtonCallback
        {
        public:
            CustomPlayerThemeButton(PlayerThemePickerWindow& picker, int themeIndex);
            Brush* GetTheme() override;
            Color GetColor() override;
            bool IsOn() override;
            void OnPressed() override;

            const int index;

        private:
            PlayerThemePickerWindow& m_Picker;
        };

        class CustomPlayerColorButton : public PlayerThemeButton, public PlayerThemeButtonCallback
        {
        public:
            CustomPlayerColorButton(PlayerThemePickerWindow& picker, int colorIndex);
            Brush* GetTheme() override;
            Color GetColor() override;
            bool IsOn() override;
            void OnPressed() override;
            bool IsWindowEnabled(const Window* window) const override;

            const int index;

        private:
            PlayerThemePickerWindow& m_Picker;
        };

        explicit PlayerThemePickerWindow(PlayerThemePickerWindowCallback* owner);
        ~PlayerThemePickerWindow() override;

        void Read(Archive& archive) override;

        bool GetIsAcceptButtonEnabled() override { return true; }
        bool OnAccept() override;
        void OnDialogOpened() override;
        void OnParentAreaChanged() override;

        void Rebuild();
        // The emblem of the theme in the default theme group; none outside it.
        static Brush* GetThemeBrush(int themeIndex);
        // The player colour times alpha; none (transparent) outside the table.
        static Color GetPlayerColor(int colorIndex, float alpha);

        int GetThemeButtonCount() const { return int(m_ThemeButtons.size()); }
        CustomPlayerThemeButton& GetThemeButton(int i) { return *m_ThemeButtons[size_t(i)]; }
        CustomPlayerColorButton& GetColorButton(int i) { return *m_ColorButtons[size_t(i)]; }

        PlayerThemePickerWindowCallback* callback;
        PlayerThemeButtonDef buttonDef;
        Point themeButtonSize;
        Point themeButtonStride;
        Point themeButtonTopLeftOffset;
        unsigned int themeButtonMaxRowCount = 0;
        Point colorButtonSize;
        Point colorButtonStride;
        Point colorButtonTopLeftOffset;
        unsigned int colorButtonMaxRowCount = 0;
        int selectedThemeIndex = 0;
        int selectedColorIndex = 0;

    private:
        void RemoveButtons();
        // Lays the windows out by the grid rule.
        void LayOut(const std::vector<Window*>& buttons, const Point& size, const Point& stride, const Point& offset,
                    unsigned int maxRowCount);

        std::vector<std::unique_ptr<CustomPlayerThemeButton>> m_ThemeButtons;
        std::vector<std::unique_ptr<CustomPlayerColorButton>> m_ColorButtons;
    };
}
