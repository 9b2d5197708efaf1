#pragma once
// One pact of the pact panel: the look and press of an alliance window
// (PlayerAllianceWindow) for a type the panel assigns when it opens, hidden
// while it has none. The panel's first row holds the local player's own
// pacts (proposing allowed); the second row the pacts only the page's
// player has unlocked, which the local player may answer, withdraw from or
// break, but never propose: such a button is disabled while neither side
// holds the type, and then shows the type's bare name.

#include "Game/Window/Screens/PlayerAllianceWindow.h"

namespace Kvar
{
    class PlayerPactAllianceWindow final : public Window
    {
    public:
        class ChangePactAllianceButton final : public PlayerAllianceWindow::ChangeAllianceButton
        {
        public:
            ChangePactAllianceButton(PlayerTabContentWindow& page, PlayerAllianceWindow::SharedDef& shared,
                                     bool proposingAllowed);

            bool IsProposingAllowed() const { return m_IsProposingAllowed; }

            const char16_t* GetText() override;
            bool IsWindowEnabled(const Window* window) const override;
            bool OnCursorOver(const Point& position) override;

        private:
            bool m_IsProposingAllowed;
        };

        PlayerPactAllianceWindow(const char16_t* windowName, PlayerTabContentWindow& page,
                                 PlayerAllianceWindow::SharedDef& shared, const PlayerAllianceWindow::SpecificDef& specific,
                                 bool proposingAllowed);
        ~PlayerPactAllianceWindow() override;

        // -1 hides the window.
        void SetAllianceType(int allianceType);
        int GetAllianceType() const { return button.GetAllianceType(); }

        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        ChangePactAllianceButton button;

    private:
        PlayerTabContentWindow& m_Page;
        PlayerAllianceWindow::SharedDef& m_Shared;
        const PlayerAllianceWindow::SpecificDef& m_Specific;
    };
}
