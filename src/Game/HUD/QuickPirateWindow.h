#pragma once
// The quick market's pirate part, shown while pirate raids are active: the
// raid target as the wanted player (its picture, emblem and the bounty on
// it) and a bar that fills as the countdown to the next raid runs (full
// when a raid is imminent or the countdown has no length). Its one button
// raises the bounty on the enemy with the highest bounty, which may be
// another player than the wanted one; while raids are inactive the button
// is closed and the cursor falls through to what lies beneath.

#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Window/ScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class PirateRaidSystem;

    class QuickPirateWindow final : public Window, public Archivable
    {
    public:
        class IncreaseBountyButton final : public ScreenButton, public ScreenButtonCallback
        {
        public:
            IncreaseBountyButton();
            using ScreenButton::OnButtonPressed;

            int GetEnemyIndex() const { return m_EnemyIndex; }

            void Read(Archive& archive) override;
            void Paint(const Point& cursorPosition) override;
            const char16_t* GetText() override;
            Brush* GetIconBrush() override;
            Color GetIconColor() override;
            bool IsWindowEnabled(const Window* window) const override;
            void OnButtonPressed(ScreenButton* screenButton, int source) override;
            bool OnCursorOver(const Point& position) override;

            BrushRef icon;

        private:
            int m_EnemyIndex = -1;
            FixedString<32> m_Text;
        };

        QuickPirateWindow();
        ~QuickPirateWindow() override;

        // NULL without a running galaxy or its raids ("pirateRaidDef").
        static const PirateRaidSystem* GetRaids();
        static bool AreRaidsActive();
        // How far the countdown has run: 1 - remaining / duration while
        // counting down with a duration above 0, else 1.
        static float GetCountdownFraction(int state, float remaining, float duration);
        // The bar for the fraction: the definition's bar cut at its width x fraction.
        static Rectangle GetTimeBar(const Rectangle& bar, float fraction);

        IncreaseBountyButton& GetButton() { return m_Button; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

        Rectangle definitionArea;
        bool usesDefinitionArea = true;
        Rectangle wantedPictureArea;
        Rectangle wantedNameArea;
        Rectangle wantedAmountIconArea;
        Rectangle wantedAmountTextArea;
        Rectangle timeBarArea;
        int wantedAmountTextFont = 0;

    private:
        IncreaseBountyButton m_Button;
    };
}
