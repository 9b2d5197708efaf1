#pragma once
// The war button of another player's page: ends every alliance with the
// page's player by one RequestAllianceChangeCommand (action DeclareWar, no
// alliance type) with the local player as requester. It is enabled only
// while the two are at peace (a cease fire or a peace treaty holds) and
// never while teams are locked. Beside it, while a broken peace treaty's
// grace period runs, the time left as minutes and seconds.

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

    class PlayerGoToWarWindow final : public Window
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
            Rectangle cooldownTimeBackdropArea;
            Rectangle cooldownTimeArea;
            BrushRef cooldownTimeFrame;
            BrushRef cooldownTimeUnderlay;
            BrushRef cooldownTimeOverlay;
            int cooldownTimeFontId = -1;
        };

        class GoToWarButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            GoToWarButton(PlayerTabContentWindow& page, Def& def);

            using ScreenButton::OnButtonPressed;

            const char16_t* GetText() override;
            Brush* GetIconBrush() override { return m_Def.buttonIcon.GetBrush(); }
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

        private:
            PlayerTabContentWindow& m_Page;
            Def& m_Def;
        };

        PlayerGoToWarWindow(PlayerTabContentWindow& page, Def& def);
        ~PlayerGoToWarWindow() override;

        // Whether the grace-period countdown shows now, and its text.
        bool GetCooldownText(char16_t (&text)[16]) const;

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        GoToWarButton button;

    private:
        PlayerTabContentWindow& m_Page;
        Def& m_Def;
    };
}
