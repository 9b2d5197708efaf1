/*
 * Holds the name and password entries for hosting a game, supplies a default name and decides when
 * the entries may be edited. Read brings in the string id of the default name, so
 * FillDefaultGameName has no effect before it. The lock is worked out from the network's client
 * and server at each question, and no copy of their state is kept here.
 */
#include "Game/Window/Screens/GameNameAndPasswordEntryWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Network/Packet.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Window/Screens/SetupPanelServices.h"

namespace Kvar
{
    // The services are kept by reference and must outlive this window. Both entries are given the
    // same definition pointer.
    GameNameAndPasswordEntryWindow::GameNameAndPasswordEntryWindow(ScreenTextEntryDef* sharedTextEntryDef,
                                                                   const SetupPanelServices& services)
        : Window(u"GameNameAndPasswordEntryWindow"),
          gameNameTextEntry(u"gameNameTextEntry", sharedTextEntryDef, MAX_TEXT_LENGTH),
          gamePasswordTextEntry(u"gamePasswordTextEntry", sharedTextEntryDef, MAX_TEXT_LENGTH), m_Services(services)
    {
        gamePasswordTextEntry.textEntry.isPassword = true;
        AddChild(&gameNameTextEntry);
        AddChild(&gamePasswordTextEntry);
    }

    GameNameAndPasswordEntryWindow::~GameNameAndPasswordEntryWindow()
    {
        RemoveChild(&gamePasswordTextEntry);
        RemoveChild(&gameNameTextEntry);
    }

    void GameNameAndPasswordEntryWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"gameNameTextEntry", gameNameTextEntry);
        io.Object(u"gamePasswordTextEntry", gamePasswordTextEntry);
        io.String(u"gameNameFormat", gameNameFormat);
    }

    bool GameNameAndPasswordEntryWindow::IsGameNameValid() const
    {
        // An empty name ends the loop at once. Only the space counts as blank: three spaces are
        // refused, while a space followed by "a" is accepted.
        for (const char16_t* c = GetGameName(); *c != u'\0'; ++c)
        {
            if (*c != u' ')
            {
                return true;
            }
        }
        return false;
    }

    void GameNameAndPasswordEntryWindow::FillDefaultGameName()
    {
        // The name stays pending while no format id has been read, so a call made too early
        // doesn't use up the one chance to fill it.
        if (!m_IsDefaultNamePending || gameNameFormat.IsEmpty())
        {
            return;
        }
        m_IsDefaultNamePending = false;
        // The player's name is an argument, never a format.
        FixedString<512> name;
        String::Format(name, g_StringSystem.GetString(gameNameFormat.Get()), m_Services.GetLocalPlayerName());
        // The extra place is for the terminator, so 20 characters remain: a formatted name of 26
        // loses its last 6.
        FixedString<MAX_TEXT_LENGTH + 1> cut;
        cut.SetTruncated(name.Get());
        gameNameTextEntry.textEntry.SetText(cut.Get());
    }

    bool GameNameAndPasswordEntryWindow::IsWindowEnabled(const Window* window) const
    {
        if (window != &gameNameTextEntry && window != &gamePasswordTextEntry)
        {
            return Window::IsWindowEnabled(window);
        }
        GameSetupNetwork& network = m_Services.GetNetwork();
        const GameClient* client = network.GetGameClient();
        const GameServer* server = network.GetGameServer();
        // Every status other than Disconnected locks the entries, so a connection attempt still
        // under way counts as busy. A missing client or server locks nothing.
        const bool isClientBusy = client != nullptr && client->GetConnectStatus() != ClientConnectStatus::Disconnected;
        const bool isServing = server != nullptr && server->IsSetup();
        return !isClientBusy && !isServing;
    }

    void GameNameAndPasswordEntryWindow::OnParentAreaChanged()
    {
        // The entries are placed by their definitions within the owner's area.
        if (parent != nullptr)
        {
            SetArea(parent->area);
        }
    }
}
