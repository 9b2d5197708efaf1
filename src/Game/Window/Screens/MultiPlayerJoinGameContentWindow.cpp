/*
 * Finds games on the network and connects to one by address and port. Activating the tab fills the
 * entries from the settings and starts discovery; each answer becomes a list line, and choosing a
 * line copies its address and port into the entries and the settings. Join reads the settings and
 * not the entries, so whatever changes an entry must store the value as well. When the host's game
 * information arrives, the page joins at once or opens the password dialog first.
 */
#include "Game/Window/Screens/MultiPlayerJoinGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/String/String.h"
#include "Game/Window/Screens/LanScreenSetup.h"
#include "Game/Window/TabWindow.h"

namespace Kvar
{
    namespace
    {
        constexpr int MAX_PORT = 65535;

        void SetEntryText(ScreenTextEntry& entry, const char16_t* text)
        {
            entry.textEntry.SetText(text);
            // The length is measured on the text the entry holds, not on the argument, so the
            // caret can't land past its end. Caret and anchor are equal: nothing is selected and
            // typing continues after the text.
            entry.textEntry.caret = entry.textEntry.anchor = String::GetLength(entry.textEntry.text.Get());
        }

        bool IsWithin(const Window* window, const Window& root)
        {
            // Climbs the parent chain. The root counts as within itself, and a null window gives
            // false.
            for (const Window* w = window; w != nullptr; w = w->parent)
            {
                if (w == &root)
                {
                    return true;
                }
            }
            return false;
        }
    }

    MultiPlayerJoinGameContentWindow::MultiPlayerJoinGameContentWindow(LanScreenSetup& setup, TabWindow& tabs,
                                                                       ScreenTextEntryDef* sharedTextEntryDef)
        : FixedIconAndTextTabContentWindow(u"MultiPlayerJoinGameContentWindow")
        , hostAddressTextEntry(u"hostAddressTextEntry", sharedTextEntryDef, MAX_ADDRESS_LENGTH)
        , hostPortTextEntry(u"hostPortTextEntry", sharedTextEntryDef, MAX_PORT_LENGTH)
        , passwordDialog(this, sharedTextEntryDef)
        , m_Setup(setup)
        , m_Tabs(tabs)
    {
        // As callback of both entries the page hears of every edit in OnTextChanged and filters
        // characters in IsCharacterAllowed.
        hostAddressTextEntry.textEntry.callback = this;
        hostPortTextEntry.textEntry.callback = this;
        hostPortTextEntry.textEntry.isDigitsOnly = true;
        AddChild(&hostAddressTextEntry);
        AddChild(&hostPortTextEntry);
        AddChild(&gameBroadcastResponseLabel);
        AddChild(&gameBroadcastResponseList);
        AddChild(&resetGameBroadcastButton);
        AddChild(&joinGameButton);
        AddChild(&passwordDialog);
    }

    MultiPlayerJoinGameContentWindow::~MultiPlayerJoinGameContentWindow()
    {
        // The client must not call back into a page that is gone.
        GameBroadcastClient& discovery = m_Setup.GetDiscoveryClient();
        // Cleared only while it is still this page, so that a callback set by someone else stays
        // in place.
        if (discovery.GetCallback() == this)
        {
            discovery.SetCallback(nullptr);
        }
        // The children are members and die before the base class does, so they are taken out of
        // its child list while they still exist.
        for (Window* child : {static_cast<Window*>(&passwordDialog), static_cast<Window*>(&joinGameButton),
                              static_cast<Window*>(&resetGameBroadcastButton),
                              static_cast<Window*>(&gameBroadcastResponseList),
                              static_cast<Window*>(&gameBroadcastResponseLabel),
                              static_cast<Window*>(&hostPortTextEntry), static_cast<Window*>(&hostAddressTextEntry)})
        {
            RemoveChild(child);
        }
    }

    void MultiPlayerJoinGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"hostAddressTextEntry", hostAddressTextEntry);
        io.Object(u"hostPortTextEntry", hostPortTextEntry);
        io.Object(u"gameBroadcastResponseLabel", gameBroadcastResponseLabel);
        io.Object(u"gameBroadcastResponseList", gameBroadcastResponseList);
        io.Object(u"resetGameBroadcastButton", resetGameBroadcastButton);
        io.Object(u"joinGameButton", joinGameButton);
    }

    // Returns 0 for whatever is no usable port: null, empty, a character other than a digit, zero
    // itself or a value above 65535. Callers can therefore test for 0 alone. Leading zeros are
    // harmless: "0080" goes through 0, 0 and 8 to 80.
    int MultiPlayerJoinGameContentWindow::ParsePort(const char16_t* text)
    {
        if (text == nullptr || *text == 0)
        {
            return 0;
        }
        int port = 0;
        for (const char16_t* c = text; *c != 0; ++c)
        {
            if (*c < u'0' || *c > u'9')
            {
                return 0;
            }
            // Stops before the value can grow past what an int holds.
            port = port * 10 + int(*c - u'0');
            // Checked after each digit. Port is at most 65535 before a step, so it can reach no
            // more than 655359. "65536" grows to 6553, then to 65536, and is refused.
            if (port > MAX_PORT)
            {
                return 0;
            }
        }
        return port;
    }

    void MultiPlayerJoinGameContentWindow::OnTabActivated()
    {
        // The settings hold the values last typed or chosen, so the page opens with those and Join
        // can use them without an edit.
        SetEntryText(hostAddressTextEntry, g_Settings.GetString(Settings::Index::LastGameAddressConnectedTo));
        FixedString<16> port;
        String::Format(port, u"%d", g_Settings.GetInt(Settings::Index::LastGameHostPortConnectedTo));
        SetEntryText(hostPortTextEntry, port.Get());
        RestartDiscovery();
    }

    void MultiPlayerJoinGameContentWindow::StopDiscovery()
    {
        GameBroadcastClient& discovery = m_Setup.GetDiscoveryClient();
        // Detached first, so no answer can add a line while the client stops and the list is being
        // emptied.
        discovery.SetCallback(nullptr);
        discovery.Stop();
        // The responses and the list are cleared together, because each line stores an index into
        // the responses; a line left over would point at nothing or at another game.
        discovery.ClearResponses();
        gameBroadcastResponseList.Clear();
        // An empty list has no line to scroll to: its top is position 0.
        gameBroadcastResponseList.scrollBar.position = 0;
    }

    void MultiPlayerJoinGameContentWindow::RestartDiscovery()
    {
        StopDiscovery();
        GameBroadcastClient& discovery = m_Setup.GetDiscoveryClient();
        // Set before Start, so that even the first answer finds the page listening.
        discovery.SetCallback(this);
        discovery.Start();
    }

    bool MultiPlayerJoinGameContentWindow::IsTabEnabled()
    {
        // While the setup is busy, this tab stays enabled only if it is the one showing.
        return !m_Setup.IsBusy() || m_Tabs.GetActiveContent() == this;
    }

    bool MultiPlayerJoinGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        // The page itself and everything inside the password dialog are exempt, so a password can
        // still be typed or cancelled while the setup is busy. The other controls are locked until
        // it is done.
        if (window != this && !IsWithin(window, passwordDialog) && m_Setup.IsBusy())
        {
            return false;
        }
        // The join button follows the text in the entry: empty or "70000" disables it, "80" leaves
        // the decision to the base class.
        if (window == &joinGameButton && ParsePort(hostPortTextEntry.textEntry.text.Get()) == 0)
        {
            return false;
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void MultiPlayerJoinGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &resetGameBroadcastButton)
        {
            RestartDiscovery();
        }
        else if (screenButton == &joinGameButton)
        {
            Join();
        }
    }

    void MultiPlayerJoinGameContentWindow::Join()
    {
        const int port = g_Settings.GetInt(Settings::Index::LastGameHostPortConnectedTo);
        // Repeats the conditions of the join button, because activating a line in the list calls
        // Join without going through that button.
        if (port < 1 || port > MAX_PORT || m_Setup.IsBusy())
        {
            return;
        }
        const uint32_t address =
            SocketSystem::ResolveAddress(g_Settings.GetString(Settings::Index::LastGameAddressConnectedTo));
        m_Setup.ConnectToHost(address, port);
    }

    bool MultiPlayerJoinGameContentWindow::IsCharacterAllowed(TextEntry* entry, char16_t character)
    {
        // Only the port entry is restricted to digits; the address entry takes names as well as
        // numbers.
        return entry != &hostPortTextEntry.textEntry || (character >= u'0' && character <= u'9');
    }

    void MultiPlayerJoinGameContentWindow::OnTextChanged(TextEntry* entry)
    {
        if (entry == &hostPortTextEntry.textEntry)
        {
            const int port = ParsePort(entry->text.Get());
            // An unusable port is not stored, so the settings keep the last good one. Deleting
            // "80" from the end stores 8 after the first step and still holds 8 when the entry is
            // empty.
            if (port == 0)
            {
                return;
            }
            g_Settings.SetInt(Settings::Index::LastGameHostPortConnectedTo, port);
        }
        else if (entry == &hostAddressTextEntry.textEntry)
        {
            g_Settings.SetString(Settings::Index::LastGameAddressConnectedTo, entry->text.Get());
        }
        else
        {
            // An entry that is neither of the two changes no setting, so the save below is
            // skipped.
            return;
        }
        g_Settings.Save();
    }

    void MultiPlayerJoinGameContentWindow::OnGameBroadcastResponse(const GameBroadcastResponse& response, int index)
    {
        // The index into the client's responses travels with the line and is read back as value1
        // in TakeSelectedResponse.
        gameBroadcastResponseList.AddItem(TextListItem(response.gameName.Get(), index));
    }

    bool MultiPlayerJoinGameContentWindow::TakeSelectedResponse()
    {
        const int line = gameBroadcastResponseList.GetFirstSelected();
        // Without a valid selection nothing is copied, and the caller learns from false that there
        // is no game to join.
        if (line < 0 || line >= gameBroadcastResponseList.GetItemCount())
        {
            return false;
        }
        const int index = gameBroadcastResponseList.GetItem(line).value1;
        const auto& responses = m_Setup.GetDiscoveryClient().GetResponses();
        // The line's position and the response's index are separate numbers, so the index is
        // checked against the responses present now before it is used.
        if (index < 0 || index >= responses.Size())
        {
            return false;
        }
        const GameBroadcastResponse& response = responses[index];
        const FixedString<16> address = IpAddressToString(response.hostAddress);
        FixedString<16> port;
        String::Format(port, u"%d", response.hostPort);
        SetEntryText(hostAddressTextEntry, address.Get());
        SetEntryText(hostPortTextEntry, port.Get());
        g_Settings.SetString(Settings::Index::LastGameAddressConnectedTo, address.Get());
        g_Settings.Save();
        // The port is stored under the same rule as a typed one: a port of 0 appears in the entry
        // but does not replace the stored one.
        if (ParsePort(port.Get()) != 0)
        {
            g_Settings.SetInt(Settings::Index::LastGameHostPortConnectedTo, response.hostPort);
            g_Settings.Save();
        }
        return true;
    }

    void MultiPlayerJoinGameContentWindow::OnChildChanged(Window* child)
    {
        if (child == &gameBroadcastResponseList)
        {
            // Selecting a line only fills in its address and port. Connecting takes an activation
            // or the join button.
            TakeSelectedResponse();
        }
    }

    void MultiPlayerJoinGameContentWindow::OnChildActivated(Window* child)
    {
        // The copy has to succeed first, since Join would otherwise connect to the address already
        // in the settings and not to the activated line.
        if (child == &gameBroadcastResponseList && TakeSelectedResponse())
        {
            Join();
        }
    }

    void MultiPlayerJoinGameContentWindow::OnGameInfoReceived()
    {
        if (!m_Setup.DoesHostAskPassword())
        {
            m_Setup.JoinGameServer(u"");
            return;
        }
        // When the dialog is already open it is left alone, so game information arriving again
        // doesn't wipe a half-typed password.
        if (!passwordDialog.IsOpen())
        {
            passwordDialog.passwordTextEntry.textEntry.SetText(u"");
            passwordDialog.Open();
        }
    }

    // The connection may drop while the dialog is open; a password is acceptable only as long as
    // there is a host to send it to.
    bool MultiPlayerJoinGameContentWindow::IsPasswordAcceptable() { return m_Setup.IsClientConnected(); }

    void MultiPlayerJoinGameContentWindow::OnPasswordAccepted(const char16_t* password)
    {
        // Sent before the entry is cleared, because the pointer may lead into that entry's own
        // text.
        m_Setup.JoinGameServer(password);
        // Once sent, the password stays nowhere on the page.
        passwordDialog.passwordTextEntry.textEntry.SetText(u"");
    }

    void MultiPlayerJoinGameContentWindow::OnPasswordCanceled()
    {
        passwordDialog.passwordTextEntry.textEntry.SetText(u"");
        // The connection was made before the password was asked for, so giving up on the password
        // has to close it too.
        m_Setup.DisconnectClient();
    }
}
