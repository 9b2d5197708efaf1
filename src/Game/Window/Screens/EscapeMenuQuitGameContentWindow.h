#pragma once
// The escape menu's first page: quit the game, or surrender. Surrender is
// disabled while a record plays back, without a local player, once the
// local player has won or lost, and in a tutorial. Over the network it goes
// out as the local player's disconnect command marked as a surrender; in a
// single-player game the local player loses here. Either way the full-screen
// windows close and the game-over dialog opens.
//
// Definition (the menu's "quitGame"): "tabButtonIcon", "tabButtonText",
// "quitGameButton", "surrenderButton".

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class InGameScreen;

    class EscapeMenuQuitGameContentWindow final : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
    {
    public:
        explicit EscapeMenuQuitGameContentWindow(const InGameScreen& screen);
        ~EscapeMenuQuitGameContentWindow() override;

        void Read(Archive& archive) override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        bool IsSurrenderEnabled() const;

        FixedIconAndTextScreenButton quitGameButton;
        FixedIconAndTextScreenButton surrenderButton;

    private:
        const InGameScreen& m_Screen;
    };
}
