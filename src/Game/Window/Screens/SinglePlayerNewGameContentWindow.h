#pragma once
// The single-player setup's new-game page: the galaxy setup panel and the
// play button, enabled while a scenario is selected. Play builds a
// single-player setup for the scenario (the local player in the first open
// slot, AI players in the other open ones) and opens the lobby with it.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/Screens/GalaxySetupWindow.h"

namespace Kvar
{
    class LobbyScreenSetup;

    class SinglePlayerNewGameContentWindow final : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
    {
    public:
        explicit SinglePlayerNewGameContentWindow(LobbyScreenSetup& setup);
        ~SinglePlayerNewGameContentWindow() override;

        void Read(Archive& archive) override;
        void OnTabActivated() override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        bool IsWindowEnabled(const Window* window) const override;

        GalaxySetupWindow galaxySetupWindow;
        FixedIconAndTextScreenButton playNewGameButton{u"playNewGameButton", this};

    private:
        LobbyScreenSetup& m_Setup;
    };
}
