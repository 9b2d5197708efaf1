#pragma once
// The single-player setup's tutorial page: a title and one button per
// scripted tutorial. A press sets the tutorial up (the local player in slot
// 0 with the "PlayerTech" race against one AI) and starts it at once.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenButtonCallback.h"

namespace Kvar
{
    class LobbyScreenSetup;

    class SinglePlayerTutorialContentWindow final : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
    {
    public:
        static constexpr int BUTTON_COUNT = 4;

        explicit SinglePlayerTutorialContentWindow(LobbyScreenSetup& setup);
        ~SinglePlayerTutorialContentWindow() override;

        void Read(Archive& archive) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        FixedTextScreenLabel titleLabel{u"titleLabel"};
        // In definition order: basic gameplay, resourcing, advanced interface, advanced logistics.
        FixedIconAndTextScreenButton buttons[BUTTON_COUNT];

    private:
        LobbyScreenSetup& m_Setup;
    };
}
