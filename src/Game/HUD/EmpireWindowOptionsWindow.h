#pragma once
// The strip of three buttons above the empire window's rows: the selection
// menu's opener, the pin button (left click pins or unpins the selection,
// right click selects every pinned entity) and the stacking switch (saved
// to the user's settings at once). Its definition, read as the empire
// window definition's "optionsWindowDef", holds the three buttons
// themselves, each reading its own part.

#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/EmpireWindowButton.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class HUDServices;

    class EmpireWindowOptionsWindow final : public Window
    {
    public:
        class ToggleSelectionMenuButton final : public EmpireWindowButton
        {
        public:
            ToggleSelectionMenuButton() : EmpireWindowButton(u"ToggleSelectionMenuButton") {}
            void Read(Archive& archive) override;
            const char16_t* GetText() override { return nullptr; }
            Brush* GetIconBrush() override;
            using ScreenButton::OnButtonPressed;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

            BrushRef openIcon;
            BrushRef closedIcon;
            BrushRef infoCardIcon;
        };

        class ToggleIsPinnedButton final : public EmpireWindowButton
        {
        public:
            ToggleIsPinnedButton() : EmpireWindowButton(u"ToggleIsPinnedButton") {}
            void Read(Archive& archive) override;
            const char16_t* GetText() override { return nullptr; }
            Brush* GetIconBrush() override { return icon.GetBrush(); }
            using ScreenButton::OnButtonPressed;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

            BrushRef icon;
        };

        class ToggleIsStackedButton final : public EmpireWindowButton
        {
        public:
            ToggleIsStackedButton() : EmpireWindowButton(u"ToggleIsStackedButton") {}
            void Read(Archive& archive) override;
            const char16_t* GetText() override { return nullptr; }
            Brush* GetIconBrush() override;
            using ScreenButton::OnButtonPressed;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

            BrushRef isStackedIcon;
            BrushRef isNotStackedIcon;
        };

        class Def final : public WindowDef
        {
        public:
            void Read(Archive& archive) override;

            BrushRef backdrop;
            BrushRef highResBackdrop;
            ToggleSelectionMenuButton toggleSelectionMenuButton;
            ToggleIsPinnedButton toggleIsPinnedButton;
            ToggleIsStackedButton toggleIsStackedButton;
        };

        EmpireWindowOptionsWindow(Def& def, EmpireWindow& empireWindow);
        ~EmpireWindowOptionsWindow() override;

        void Paint(const Point& cursorPosition) override;

        Rectangle GetToggleSelectionMenuButtonArea() const { return m_Def.toggleSelectionMenuButton.area; }
        Rectangle GetToggleIsPinnedButtonArea() const { return m_Def.toggleIsPinnedButton.area; }

        // The HUD's services for the debug outline; NULL: none.
        HUDServices* services = nullptr;

    private:
        Def& m_Def;
    };
}
