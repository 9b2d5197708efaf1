/*
 * Runs the page where a player chooses proxy hosting and asks the lobby whether outside players
 * can reach a game hosted here. The window stores no test state: the button's enabled state, the
 * status text and its colour are worked out from the lobby client whenever they are asked for.
 * Pressing the button sends a request, and the outcome is later read from the client's server
 * settings. A pending or running test takes precedence over the last result.
 */
#include "Game/Window/Screens/OrvixHostSetupContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    // The check box is tied to its setting by index. The button and the status label get this
    // window as their callback, so presses, text and colour queries arrive here.
    OrvixHostSetupContentWindow::OrvixHostSetupContentWindow(OrvixScreenServices& services,
                                                             ScreenCheckBoxDef* checkBoxDef)
        : FixedIconAndTextTabContentWindow(u"OrvixHostSetupContentWindow"),
          hostGameOnProxyServerCheckBox(u"hostGameOnProxyServerCheckBox", checkBoxDef,
                                        int(Settings::Index::OrvixHostGameOnProxyServer)),
          testHostCapabilityButton(u"testHostCapabilityButton", this), hostCapabilityLabel(u"hostCapabilityLabel"),
          hostCapabilityStatus(u"hostCapabilityStatus", this), m_Services(services)
    {
        AddChild(&hostGameOnProxyServerCheckBox);
        AddChild(&testHostCapabilityButton);
        AddChild(&hostCapabilityLabel);
        AddChild(&hostCapabilityStatus);
    }

    // The children are members, so they are detached, last added first, before their own
    // destructors run.
    OrvixHostSetupContentWindow::~OrvixHostSetupContentWindow()
    {
        RemoveChild(&hostCapabilityStatus);
        RemoveChild(&hostCapabilityLabel);
        RemoveChild(&testHostCapabilityButton);
        RemoveChild(&hostGameOnProxyServerCheckBox);
    }

    void OrvixHostSetupContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"hostGameOnProxyServerCheckBox", hostGameOnProxyServerCheckBox);
        io.Object(u"testHostCapabilityButton", testHostCapabilityButton);
        io.Object(u"hostCapabilityLabel", hostCapabilityLabel);
        io.Object(u"hostCapabilityStatus", hostCapabilityStatus);
        // These four are keys for the string table, not display text; GetLabelText looks them up
        // on each call.
        io.String(u"hostCapabilityStatusStringTesting", hostCapabilityStatusStringTesting);
        io.String(u"hostCapabilityStatusStringUnknown", hostCapabilityStatusStringUnknown);
        io.String(u"hostCapabilityStatusStringOutsideClientsCanJoin", hostCapabilityStatusStringOutsideClientsCanJoin);
        io.String(u"hostCapabilityStatusStringOutsideClientsCannotJoin",
                  hostCapabilityStatusStringOutsideClientsCannotJoin);
    }

    // A request that has not started yet counts as running, so the button is already disabled in
    // between.
    bool OrvixHostSetupContentWindow::IsTestRunning() const
    {
        const OrvixClient* client = m_Services.GetLobbyClient();
        return client != nullptr && (client->IsGameHostTestRunning() || client->IsGameHostTestRequested());
    }

    int OrvixHostSetupContentWindow::GetTestResult() const
    {
        // Without a lobby client the result is -1, so it reads as unknown and not as 0, which
        // means players can join.
        const OrvixClient* client = m_Services.GetLobbyClient();
        return client != nullptr ? client->GetServerSettings().values[0] : -1;
    }

    bool OrvixHostSetupContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &testHostCapabilityButton)
        {
            // Disabled while a test is pending, which stops a second request from this page.
            return m_Services.GetLobbyClient() != nullptr && !IsTestRunning();
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void OrvixHostSetupContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (!VerifyText(screenButton == &testHostCapabilityButton, u"false"))
        {
            return;
        }
        if (OrvixClient* client = m_Services.GetLobbyClient())
        {
            client->RequestGameHostTest();
        }
    }

    // The label argument is ignored because hostCapabilityStatus is the one label that calls back
    // here.
    const char16_t* OrvixHostSetupContentWindow::GetLabelText(ScreenLabel*)
    {
        if (IsTestRunning())
        {
            return g_StringSystem.GetString(hostCapabilityStatusStringTesting.Get());
        }
        switch (GetTestResult())
        {
        case -1: return g_StringSystem.GetString(hostCapabilityStatusStringUnknown.Get());
        case 0: return g_StringSystem.GetString(hostCapabilityStatusStringOutsideClientsCanJoin.Get());
        case 1: return g_StringSystem.GetString(hostCapabilityStatusStringOutsideClientsCannotJoin.Get());
        default: VerifyText(false, u"false"); return u"";
        }
    }

    Color OrvixHostSetupContentWindow::GetLabelTextColor(ScreenLabel*)
    {
        // The window's own alpha is passed on, so the status follows the page's opacity.
        const float alpha = GetColor().a;
        if (IsTestRunning())
        {
            return g_HUDColor.GetHighlight(alpha);
        }
        // Keep these cases in step with GetLabelText: result 1, for example, must give both the
        // cannot-join text and the negative colour.
        switch (GetTestResult())
        {
        case -1: return g_HUDColor.GetSubValue(alpha);
        case 0: return g_HUDColor.GetPositive(alpha);
        case 1: return g_HUDColor.GetNegative(alpha);
        default: return Color();
        }
    }
}
