#pragma once
// The LAN setup's new-game page: the game's name and password, the galaxy
// setup panel and the play button. Play hosts the selected scenario on this
// machine as a LAN host skirmish with every slot the scenario opens
// available; the game setup connects this machine's client to its own
// server and opens the LAN lobby once it is accepted. While the machine is
// busy the page's tab is the only one of the three game tabs enabled, and
// play is disabled.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/Screens/GalaxySetupWindow.h"
#include "Game/Window/Screens/GameNameAndPasswordEntryWindow.h"

namespace Kvar
{
    class LanScreenSetup;
    class LobbyScreenSetup;
    class TabWindow;

    class MultiPlayerNewGameContentWindow final : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
    {
    public:
        MultiPlayerNewGameContentWindow(LobbyScreenSetup& setup, LanScreenSetup& lan, TabWindow& tabs,
                                        ScreenTextEntryDef* sharedTextEntryDef);
        ~MultiPlayerNewGameContentWindow() override;

        void Read(Archive& archive) override;
        void OnTabActivated() override;
        bool IsTabEnabled() override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        bool IsWindowEnabled(const Window* window) const override;

        GameNameAndPasswordEntryWindow gameNameAndPasswordEntryWindow;
        GalaxySetupWindow galaxySetupWindow;
        FixedIconAndTextScreenButton playNewGameButton{u"playNewGameButton", this};

    private:
        LanScreenSetup& m_Lan;
        TabWindow& m_Tabs;
    };
}
