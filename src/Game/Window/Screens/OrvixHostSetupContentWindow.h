#pragma once
// The lobby screen's host setup page: whether hosted games go through the
// lobby's proxy ("OrvixHostGameOnProxyServer"), and the lobby service's test
// of whether other machines can reach a game hosted here, with its status
// (testing in HUD "highlight", unknown in "subValue", can join "positive",
// cannot join "negative").

#include "Engine/String/FixedString.h"
#include "Game/Window/BoolSettingCheckBox.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"

namespace Kvar
{
    class OrvixScreenServices;
    class ScreenCheckBoxDef;

    class OrvixHostSetupContentWindow final : public FixedIconAndTextTabContentWindow,
                                              public ScreenButtonCallback,
                                              public ScreenLabelCallback
    {
    public:
        OrvixHostSetupContentWindow(OrvixScreenServices& services, ScreenCheckBoxDef* checkBoxDef);
        ~OrvixHostSetupContentWindow() override;

        void Read(Archive& archive) override;

        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        Color GetLabelTextColor(ScreenLabel* label) override;

        BoolSettingCheckBox hostGameOnProxyServerCheckBox;
        FixedIconAndTextScreenButton testHostCapabilityButton;
        FixedTextScreenLabel hostCapabilityLabel;
        ScreenLabel hostCapabilityStatus;
        FixedString<256> hostCapabilityStatusStringTesting;
        FixedString<256> hostCapabilityStatusStringUnknown;
        FixedString<256> hostCapabilityStatusStringOutsideClientsCanJoin;
        FixedString<256> hostCapabilityStatusStringOutsideClientsCannotJoin;

    private:
        bool IsTestRunning() const;
        // The lobby server's last test result: -1 unknown, 0 can join, 1 cannot.
        int GetTestResult() const;

        OrvixScreenServices& m_Services;
    };
}
