#pragma once
// A button of a player page that flips one of the page's flags: the
// manage-pacts toggle opens the pact panel, and the panel's close button
// (always enabled, no status icon) closes it again. The toggle is enabled
// only while the page's player has not lost; its hover opens the page's
// manage-pacts card.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonInternals.h"

namespace Kvar
{
    class PlayerTabContentWindow;

    class PlayerToggleBoolWindow final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            ScreenButtonInternals buttonInternals;
            BrushRef buttonIcon;
            FixedString<257> buttonTextId;
            Rectangle statusArea;
            BrushRef statusIcon;
        };

        class ToggleBoolButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            ToggleBoolButton(PlayerTabContentWindow& page, Def& def, bool& flag, bool isAlwaysEnabled);

            using ScreenButton::OnButtonPressed;

            const char16_t* GetText() override;
            Brush* GetIconBrush() override { return m_Def.buttonIcon.GetBrush(); }
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

        private:
            PlayerTabContentWindow& m_Page;
            Def& m_Def;
            bool& m_Flag;
            bool m_IsAlwaysEnabled;
        };

        PlayerToggleBoolWindow(const char16_t* windowName, PlayerTabContentWindow& page, Def& def, bool& flag,
                               bool showsStatus, bool isAlwaysEnabled);
        ~PlayerToggleBoolWindow() override;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        ToggleBoolButton button;

    private:
        Def& m_Def;
        bool m_ShowsStatus;
    };
}
