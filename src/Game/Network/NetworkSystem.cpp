/*
 * Ties the game client, the game server and the lobby client to the rest of the game. Calls from
 * the game go down to the endpoints; their events come back through the nested callback classes,
 * which forward them to the game setup, the lobby screens, the migration or the command system.
 * Connection events reach the migration by a detour: the callback tells the game setup, which
 * calls back through SetupNetworkImpl. Hosting through the relay has no game server, so several
 * methods first tell the two kinds of host apart. The installed setup, screens and chat are not
 * owned and must outlive their use here.
 */
#include "Game/Network/NetworkSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameSetupEvents.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/NetworkGameServices.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/OrvixLobbyScreens.h"

namespace Kvar
{
    // The three pointers start at neutral objects and the setters put those back for NULL, so
    // callbacks use them without a null check. They are declared before the endpoints, so they are
    // set by the time the endpoints are built.
    NetworkSystem::NetworkSystem(NetworkGameServices& game)
        : m_Game(game)
        , m_pGameSetup(&GameSetupEvents::GetNeutral())
        , m_pLobbyScreens(&OrvixLobbyScreens::GetNeutral())
        , m_pHudChat(&HudChatLines::GetNeutral())
    {
    }

    // Members die in reverse order of declaration, so the endpoints go before the callback objects
    // they hold pointers to. Keep that order in the class.
    NetworkSystem::~NetworkSystem() = default;

    void NetworkSystem::SetGameSetup(GameSetupEvents* setup)
    {
        m_pGameSetup = setup != nullptr ? setup : &GameSetupEvents::GetNeutral();
    }

    void NetworkSystem::SetLobbyScreens(OrvixLobbyScreens* screens)
    {
        m_pLobbyScreens = screens != nullptr ? screens : &OrvixLobbyScreens::GetNeutral();
        // The lobby client keeps a pointer of its own. It gets the resolved one, not the argument,
        // so NULL gives it the neutral screens too and both always address the same object.
        m_OrvixClient.SetLobbyScreens(m_pLobbyScreens);
    }

    void NetworkSystem::SetHudChat(HudChatLines* chat)
    {
        m_pHudChat = chat != nullptr ? chat : &HudChatLines::GetNeutral();
        m_OrvixClient.SetHudChat(m_pHudChat);
    }

    // The server is set up first, because the client needs its real port. Asked for port 0, the
    // server may listen on 50123, and the client then connects to 50123. If setup fails there is
    // no listener to ask, so the client tries the requested port and the caller gets false.
    bool NetworkSystem::HostGame(int port, const char16_t* gameName, const char16_t* password)
    {
        const bool isListening = m_GameServer.Setup(port, gameName, password);
        // Port 0 lets the system choose: the client goes where the server listens.
        m_GameClient.ConnectToLocalHost(isListening ? m_GameServer.GetListenerSocket()->GetLocalEndPoint().port : port);
        return isListening;
    }

    void NetworkSystem::ConnectToHost(int port, uint32_t address) { m_GameClient.Connect(port, address); }

    void NetworkSystem::JoinGame(const char16_t* gameName, const char16_t* password, const char16_t* playerName,
                                 int hostPort, bool joinFlag, int themeIndex, int pictureIndex, int colorIndex)
    {
        m_GameClient.JoinGame(gameName, password, playerName, hostPort, joinFlag, themeIndex, pictureIndex,
                              colorIndex);
    }

    void NetworkSystem::LeaveGame() { m_GameClient.Disconnect(); }

    // The migration is reset last: a disconnect event raised by the first two calls can reach it
    // through the game setup, and the reset then clears what that left behind.
    void NetworkSystem::StopNetworkGame()
    {
        m_GameClient.Disconnect();
        m_GameServer.Shutdown();
        m_Migration.Reset();
    }

    void NetworkSystem::Update()
    {
        // The sockets are read once for every endpoint before any of them
        // acts, so each sees this frame's data.
        if (SocketSystem* sockets = g_Core.GetSocketSystem())
        {
            // Without a socket system only this pump is skipped; the endpoints below still update.
            sockets->Pump();
        }
        m_GameClient.Update();
        m_GameServer.Update();
        // Receiving needs a connected socket, while the Update below runs in every state, so a
        // connection still being made can move on.
        if (m_OrvixClient.HasSocket() && m_OrvixClient.GetConnectStatus() == ClientConnectStatus::Connected)
        {
            m_OrvixClient.Receive();
        }
        m_OrvixClient.Update();
        m_BroadcastServer.Update();
    }

    // Ending the endpoints can call back into the game setup, so the installed one must still be
    // alive. A server shutdown can also stop the broadcast server through OnShutdown, so Stop may
    // run more than once. The checks at the end expect each endpoint to be down as soon as its
    // call returns, not some frames later.
    void NetworkSystem::ShutDown()
    {
        m_GameClient.Disconnect();
        m_GameServer.Shutdown();
        m_OrvixClient.Disconnect(SocketError::None, u"");
        m_BroadcastServer.Stop();
        VerifyText(m_GameClient.GetConnectStatus() == ClientConnectStatus::Disconnected,
                   u"gameClient.GetConnectStatus() == ClientConnectStatus::Disconnected");
        VerifyText(!m_GameServer.IsSetup(), u"!gameServer.IsSetup()");
        VerifyText(m_OrvixClient.GetConnectStatus() == ClientConnectStatus::Disconnected,
                   u"orvixClient.GetConnectStatus() == ClientConnectStatus::Disconnected");
    }

    bool NetworkSystem::IsGameClientConnected() const
    {
        return m_GameClient.GetConnectStatus() == ClientConnectStatus::Connected;
    }

    // Not the opposite of IsGameClientConnected: a client in some other status answers false to
    // both.
    bool NetworkSystem::IsGameClientDisconnected() const
    {
        return m_GameClient.GetConnectStatus() == ClientConnectStatus::Disconnected;
    }

    // Stops the same broadcast server as CloseLanResponder; the two differ only in which call the
    // game setup receives.
    void NetworkSystem::CloseBroadcastSockets()
    {
        m_BroadcastServer.Stop();
        m_pGameSetup->CloseBroadcastSockets();
    }
    // A running game answers no LAN queries.
    void NetworkSystem::CloseLanResponder()
    {
        m_BroadcastServer.Stop();
        m_pGameSetup->CloseLanResponder();
    }
    void NetworkSystem::LeaveChatChannelForGame() { m_pGameSetup->LeaveChatChannelForGame(); }
    void NetworkSystem::StopGame() { m_pGameSetup->StopGame(); }

    // The host is watched first, so a host given up on in this step has already been reported to
    // the migration when its two updates run.
    void NetworkSystem::UpdateMigrationChecks()
    {
        WatchHost();
        m_Migration.UpdateNewServer();
        m_Migration.Update();
    }

    namespace
    {
        // Turns a player index into the running game's slot. The result is NULL without a game or
        // a player system and for an index outside 0 to SLOT_COUNT - 1, so callers must check it
        // before reading the network player ID.
        const PlayerSetupSlot* RunningSlotOf(NetworkGameServices& game, int playerIndex)
        {
            Galaxy* galaxy = game.GetRunningGalaxy();
            PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            if (players == nullptr || playerIndex < 0 || playerIndex >= PlayerSetup::SLOT_COUNT)
            {
                return nullptr;
            }
            return players->GetCurrentSlot(playerIndex);
        }
    }

    // The server knows players by network ID, not by index, hence the way through the slot. 0 is
    // also the answer for a player that cannot be found, so it does not prove a fast connection.
    float NetworkSystem::GetPlayerLatency(int playerIndex) const
    {
        const PlayerSetupSlot* slot = RunningSlotOf(m_Game, playerIndex);
        return slot != nullptr ? m_GameServer.GetPlayerLatency(slot->networkPlayerID) : 0.0f;
    }

    void NetworkSystem::DropStalledPlayer(int playerIndex)
    {
        const PlayerSetupSlot* slot = RunningSlotOf(m_Game, playerIndex);
        // Admitted players have IDs from 1, so a slot with 0 or less has no connection to close.
        if (slot != nullptr && slot->networkPlayerID > 0)
        {
            DisconnectClient(slot->networkPlayerID);
        }
    }

    // Takes one of two routes: the game server closes the connection itself, or a relay host asks
    // the relay. On a machine that hosts neither way the call does nothing.
    void NetworkSystem::DisconnectClient(int networkPlayerID)
    {
        if (m_GameServer.IsSetup())
        {
            m_GameServer.DisconnectPlayer(networkPlayerID);
            return;
        }
        // The relay drops the player; it need not tell the host that asked,
        // so the host loses it here as a game server's lost client (a word
        // from the relay afterwards finds the slot already let go).
        OrvixClient* lobby = m_GameClient.GetOrvixClientIfConnected();
        if (IsRelayHost() && lobby != nullptr)
        {
            lobby->SendProxyDisconnectPlayer(networkPlayerID);
            m_pGameSetup->GameServer_OnPlayerDisconnected(networkPlayerID);
        }
    }

    void NetworkSystem::WatchHost()
    {
        const float now = g_TimeSystem.GetRealTime();
        // Only a connected client that is neither hosting nor migrating has a host to watch. Any
        // other state disarms the watch, so the next host starts with a full allowance.
        if (IsServerSetUp() || m_Migration.IsMigrating() || !IsGameClientConnected())
        {
            m_IsWatchingHost = false;
            return;
        }
        if (!m_IsWatchingHost)
        {
            m_IsWatchingHost = true;
            // The clock starts at the first watched step, because the stored time may belong to an
            // earlier host. If that one was last heard at 40 s and the watch starts at 100 s, the
            // old time would mean 60 s of silence and an immediate drop.
            m_HostHeardTime = now;
            return;
        }
        // Exactly 30 s of silence is still allowed: a host last heard at 100 s is kept at 130 s
        // and dropped at the first step after that.
        if (now - m_HostHeardTime <= SILENT_HOST_SECONDS)
        {
            return;
        }
        KVAR_DEBUG_PRINT(u"The host sent nothing for %.0f s: it is lost.\n", double(now - m_HostHeardTime));
        // Disarmed before the disconnect, which can call back into this object, so nothing started
        // from there meets a watch that is still running.
        m_IsWatchingHost = false;
        m_GameClient.Disconnect();
    }

    // Both ways in from a host must call this, OnReceiveCommandData for a direct one and
    // OnProxyData for a relayed one. A route that did not would lose a live host after
    // SILENT_HOST_SECONDS.
    void NetworkSystem::NoteHostHeard() { m_HostHeardTime = g_TimeSystem.GetRealTime(); }

    // The migration tracks missing players by network ID, so an index without a running slot is
    // never reported as migrating.
    bool NetworkSystem::IsPlayerMigrating(int playerIndex) const
    {
        const PlayerSetupSlot* slot = RunningSlotOf(m_Game, playerIndex);
        return slot != nullptr && m_Migration.IsPlayerMissing(slot->networkPlayerID);
    }

    bool NetworkSystem::IsProxyConnected() const { return m_GameClient.GetOrvixClientIfConnected() != nullptr; }
    bool NetworkSystem::IsClientConnected() const { return IsGameClientConnected(); }
    // True for a relay host as well, which has no GameServer to talk to. Code that needs the
    // server object itself must ask m_GameServer.IsSetup(), as DisconnectClient does.
    bool NetworkSystem::IsServerSetUp() const { return m_GameServer.IsSetup() || IsRelayHost(); }

    // Both conditions are needed. Type 3 without the game client on the lobby connection is not a
    // relay host yet, and a client on that connection with another type is a player in someone
    // else's game.
    bool NetworkSystem::IsRelayHost() const
    {
        constexpr int LOBBY_HOST_NEW_GAME = 3;
        constexpr int LOBBY_HOST_SAVED_GAME = 4;
        const int type = m_pGameSetup->GetConnectionType();
        return IsProxyConnected() && (type == LOBBY_HOST_NEW_GAME || type == LOBBY_HOST_SAVED_GAME);
    }

    void NetworkSystem::SendToProxy(const uint8_t* bytes, int size)
    {
        // A relayed game's data goes by the lobby connection, never the game
        // client's own sockets.
        if (OrvixClient* lobby = m_GameClient.GetOrvixClientIfConnected())
        {
            // Without that connection the bytes are dropped and the caller is not told.
            lobby->SendProxyData(bytes, size);
        }
    }

    void NetworkSystem::SendToHost(const uint8_t* bytes, int size) { m_GameClient.SendCommandData(bytes, size); }
    void NetworkSystem::SendToAllClients(const uint8_t* bytes, int size) { m_GameServer.SendCommandData(bytes, size); }
    bool NetworkSystem::IsMigrating() const { return m_Migration.IsMigrating(); }
    // Holds for relayed games too, because OnHostGameResult stores the ID given through the lobby
    // in the game client.
    int NetworkSystem::GetLocalNetworkPlayerID() const { return m_GameClient.GetPlayerId(); }

    int NetworkSystem::GetSlotOfNetworkPlayer(int networkPlayerID) const
    {
        // Admitted players are numbered from 1.
        if (networkPlayerID <= 0)
        {
            return -1;
        }
        // Before the start the game being set up holds the slots; once it
        // runs, the running game's setup.
        Galaxy* galaxy = m_Game.GetRunningGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (players != nullptr)
        {
            // Once the running game has a player system its answer is final, found or not; the
            // lobby's setup is not tried after it.
            return players->GetPlayerSetup().GetSlotIndexOfNetworkPlayer(networkPlayerID);
        }
        const PlayerSetup* lobby = m_pGameSetup->GetLobbyPlayerSetup();
        return lobby != nullptr ? lobby->GetSlotIndexOfNetworkPlayer(networkPlayerID) : -1;
    }

    int NetworkSystem::GetRelayedPlayerOfSlot(int slotIndex) const
    {
        // Every player of a relayed game but its host reaches the host through
        // the relay, so a human slot held by another network player is one.
        if (!IsRelayHost() || slotIndex < 0 || slotIndex >= PlayerSetup::SLOT_COUNT)
        {
            return -1;
        }
        Galaxy* galaxy = m_Game.GetRunningGalaxy();
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // The same choice of setup as in GetSlotOfNetworkPlayer, so both directions of the lookup
        // read the same slots.
        const PlayerSetup* setup = players != nullptr ? &players->GetPlayerSetup() : m_pGameSetup->GetLobbyPlayerSetup();
        if (setup == nullptr)
        {
            return -1;
        }
        const PlayerSetupSlot& slot = setup->GetSlot(slotIndex);
        const int localID = GetLocalNetworkPlayerID();
        // With local ID 1, a human slot holding ID 3 gives 3, while the host's own slot (ID 1), a
        // slot that is not human and a slot without an ID all give -1.
        const bool isRelayed = slot.status == PlayerSetupSlotStatus::Human && slot.networkPlayerID > 0 &&
                               slot.networkPlayerID != localID;
        return isRelayed ? slot.networkPlayerID : -1;
    }

    // The migration is not told here. The game setup decides that and calls
    // SetupNetworkImpl::OnGameClientConnected.
    void NetworkSystem::CustomGameClientImpl::OnConnected() { m_Owner.m_pGameSetup->OnGameClientConnected(u""); }

    void NetworkSystem::CustomGameClientImpl::OnDisconnected(SocketError error)
    {
        m_Owner.m_pGameSetup->OnGameClientDisconnected(error);
    }

    void NetworkSystem::CustomGameClientImpl::OnQueryGameInfoReceived()
    {
        // Only the join page of a game found on the LAN or by address shows it.
        constexpr int JOIN_BY_ADDRESS = 2;
        if (!m_Owner.m_Game.IsSimulationRunning() && m_Owner.m_pGameSetup->GetConnectionType() == JOIN_BY_ADDRESS)
        {
            m_Owner.m_pGameSetup->OnQueryGameInfoReceived();
        }
    }

    void NetworkSystem::CustomGameClientImpl::OnJoinGameResult(JoinGameResult result)
    {
        const GameClient& client = m_Owner.m_GameClient;
        // The game name passed on comes from the queried game info, so that info must have arrived
        // before any join result.
        VerifyText(client.HasQueryGameInfo(), u"hasQueryGameInfo");
        m_Owner.m_pGameSetup->OnJoinGameResult(result, client.GetQueryGameInfo().gameName.Get());
    }

    void NetworkSystem::CustomGameClientImpl::OnReceiveCommandData(const void* data, int size)
    {
        // Noted before the command runs, so whatever the command sets off already sees the host as
        // alive.
        m_Owner.NoteHostHeard();
        m_Owner.m_Game.GetCommandSystem().OnReceiveCommandData(data, size, CommandOrigin::FromHost());
    }

    // Once the server is gone there is no game left to announce, so the LAN responder stops with
    // it.
    void NetworkSystem::CustomGameServerImpl::OnShutdown() { m_Owner.CloseLanResponder(); }

    void NetworkSystem::CustomGameServerImpl::OnJoinRequest(Socket* /*socket*/, const char16_t* playerName,
                                                            bool joinFlag, bool* accept)
    {
        m_Owner.m_pGameSetup->AcceptJoinRequest(playerName, joinFlag, accept);
    }

    void NetworkSystem::CustomGameServerImpl::CanPlayerRejoin(Socket* /*socket*/, int playerId,
                                                              const JoinSecret& secret, bool* accept)
    {
        // New players are judged by the game setup, returning ones by the migration, which holds
        // the plan their secret is checked against.
        m_Owner.m_Migration.CanPlayerRejoin(playerId, secret, accept);
    }

    void NetworkSystem::CustomGameServerImpl::OnReceiveCommandData(int playerId, const void* data, int size)
    {
        // The origin carries the ID the server reports for the connection, not one read from the
        // data, so the command system can hold a sender named in the data against it.
        m_Owner.m_Game.GetCommandSystem().OnReceiveCommandData(data, size, CommandOrigin::FromClient(playerId));
    }

    // The setup's OnPlayerJoined sends the new migration plan, then places the
    // player while no game runs: one path for a direct join and a lobby one.
    void NetworkSystem::CustomGameServerImpl::OnPlayerJoined(int playerId, const char16_t* playerName, bool joinFlag,
                                                             int themeIndex, int pictureIndex, int colorIndex)
    {
        m_Owner.m_pGameSetup->OnPlayerJoined(playerId, playerName, joinFlag, themeIndex, pictureIndex, colorIndex);
    }

    void NetworkSystem::CustomGameServerImpl::OnPlayerDisconnected(int playerId)
    {
        // DisconnectClient and OnProxyPlayerDisconnected end in the same setup call, so a lost
        // player is handled alike in direct and relayed games.
        m_Owner.m_pGameSetup->GameServer_OnPlayerDisconnected(playerId);
    }

    // The lobby screens' own events go to the installed front end as they are.
    void NetworkSystem::CustomOrvixClientImpl::OnConnecting(int port, uint32_t address)
    {
        m_Owner.m_pLobbyScreens->OnLobbyConnecting(port, address);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnConnected() { m_Owner.m_pLobbyScreens->OnLobbyConnected(); }

    void NetworkSystem::CustomOrvixClientImpl::OnDisconnected(SocketError, const char16_t*)
    {
        // The loss goes to the game setup, not to the screens that heard of the connecting, and
        // neither the error nor the text is passed on.
        m_Owner.m_pGameSetup->OnOrvixDisconnected();
    }

    void NetworkSystem::CustomOrvixClientImpl::OnInvalidVersion() { m_Owner.m_pGameSetup->OnOrvixInvalidVersion(); }
    void NetworkSystem::CustomOrvixClientImpl::OnLoginSent(const char16_t* accountName)
    {
        m_Owner.m_pLobbyScreens->OnLoginSent(accountName);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnLoginResponse(int result)
    {
        m_Owner.m_pGameSetup->OnOrvixLoginResponse(result);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnCharacterListChanged()
    {
        m_Owner.m_pLobbyScreens->OnCharacterListChanged();
    }

    void NetworkSystem::CustomOrvixClientImpl::OnAddCharacterResponse(int result)
    {
        m_Owner.m_pGameSetup->OnOrvixAddCharacterResponse(result);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnSelectedCharacterChanged()
    {
        m_Owner.m_pLobbyScreens->OnSelectedCharacterChanged();
    }

    void NetworkSystem::CustomOrvixClientImpl::OnFriendListChanged() { m_Owner.m_pLobbyScreens->OnFriendListChanged(); }

    void NetworkSystem::CustomOrvixClientImpl::OnAddFriendResponse(int result)
    {
        m_Owner.m_pGameSetup->OnOrvixAddFriendResult(result);
    }

    // Matched games are not supported.
    void NetworkSystem::CustomOrvixClientImpl::OnSetupMatchedGameServer(int) { VerifyText(false, u"false"); }
    void NetworkSystem::CustomOrvixClientImpl::OnWaitForMatchedGameServer(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnMatchedGameResult(int) { VerifyText(false, u"false"); }
    void NetworkSystem::CustomOrvixClientImpl::OnFindMatchedGameCancelled() { VerifyText(false, u"false"); }

    void NetworkSystem::CustomOrvixClientImpl::OnChatChannelJoined(const char16_t* channel)
    {
        m_Owner.m_pLobbyScreens->OnChatChannelJoined(channel);
    }
    void NetworkSystem::CustomOrvixClientImpl::OnChatChannelLeft(const char16_t* channel)
    {
        m_Owner.m_pLobbyScreens->OnChatChannelLeft(channel);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnChatChannelPlayerListChanged(const char16_t* name, bool added)
    {
        m_Owner.m_pLobbyScreens->OnChatChannelPlayerListChanged(name, added);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnChatMessage(const char16_t* sender, const char16_t* text, int kind)
    {
        // Checked before either display, so an ignored sender shows up neither in the lobby nor in
        // the running game.
        if (m_Owner.m_Game.GetIgnoreSystem().IsIgnored(sender))
        {
            return;
        }
        m_Owner.m_pLobbyScreens->AddChatLine(sender, text, kind);
        // The arguments run the other way round from AddChatLine's. Sender and text have the same
        // type, so a swap would compile unnoticed.
        m_Owner.m_pHudChat->AddLobbyMessage(kind, text, sender);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnCustomGameCancelled() { m_Owner.m_pLobbyScreens->OnCustomGameCancelled(); }

    void NetworkSystem::CustomOrvixClientImpl::OnCustomGameListChanged()
    {
        m_Owner.m_pLobbyScreens->OnCustomGameListChanged();
    }

    void NetworkSystem::CustomOrvixClientImpl::OnCustomGameInfoChanged(int index)
    {
        m_Owner.m_pLobbyScreens->OnCustomGameInfoChanged(index);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnCreateCustomGameResponse(int result, bool flag)
    {
        m_Owner.m_pGameSetup->OnOrvixCreateCustomGameResponse(result, flag);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnJoinCustomGameResponse(int result, bool flag)
    {
        // Stored whatever the result is. Only a nonzero result is a failure to report; on 0
        // nothing more happens here, and the host's ports and addresses come with
        // OnConnectToGameHost.
        m_Owner.m_pGameSetup->SetJoinFlag(flag);
        if (result != 0)
        {
            m_Owner.m_pGameSetup->OnOrvixJoinCustomGameFailed(result);
        }
    }

    void NetworkSystem::CustomOrvixClientImpl::OnConnectToGameHost(const char16_t* text, bool viaLobbyServer,
                                                                   int publicPort, uint32_t publicAddress,
                                                                   int privatePort, uint32_t privateAddress)
    {
        m_Owner.m_pGameSetup->ConnectToGameHost(text, viaLobbyServer, publicPort, publicAddress, privatePort,
                                                privateAddress);
    }

    int NetworkSystem::CustomOrvixClientImpl::GetGameHostTestPort()
    {
        return g_Settings.GetInt(Settings::Index::GameHostPort);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnPlayerInfo(const OrvixPlayerInfo& info)
    {
        m_Owner.m_pLobbyScreens->OnPlayerInfo(info);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnPlayerStatus(const OrvixPlayerInfo& previous,
                                                              const OrvixPlayerInfo& current, bool isNewEntry)
    {
        // The screens hear of every status change; the setting below governs only the chat notice.
        m_Owner.m_pLobbyScreens->OnPlayerStatusChanged(current);
        if (!g_Settings.GetBool(Settings::Index::OrvixShowFriendChanges))
        {
            return;
        }
        const ChatFormatter::FormattedText line =
            ChatFormatter::FormatOrvixFriendStatusChange(previous, current, isNewEntry);
        // An empty line means the formatter has nothing to say about this change, so neither
        // display gets a blank entry.
        if (line.text.IsEmpty())
        {
            return;
        }
        m_Owner.m_pHudChat->AddMessage(line.text.Get(), line.context);
        m_Owner.m_pLobbyScreens->AddNoticeLine(line.text.Get(), line.color);
    }

    // Does in one call what a game server raises as two events: the setup judges the request, and
    // an accepted player is then joined at once. The request ID becomes the player's network ID,
    // and the three values land as theme, picture and colour index.
    void NetworkSystem::CustomOrvixClientImpl::OnHostGameRequest(bool* accept, int requestId, const char16_t* text,
                                                                 bool flag, int value1, int value2, int value3)
    {
        m_Owner.m_pGameSetup->AcceptJoinRequest(text, flag, accept);
        if (*accept)
        {
            m_Owner.m_pGameSetup->OnPlayerJoined(requestId, text, flag, value1, value2, value3);
        }
    }

    void NetworkSystem::CustomOrvixClientImpl::OnHostGameResult(int value1, const char16_t* text, int value2)
    {
        // The ID is this machine's before the setup acts on the answer, so
        // nothing it sends goes out under another.
        if (value2 == 0)
        {
            // value2 is the join result and 0 means accepted. With value1 = 3 and value2 = 0 this
            // machine becomes player 3; a refusal leaves the old ID in place.
            m_Owner.m_GameClient.SetPlayerId(value1);
        }
        m_Owner.m_pGameSetup->OnJoinGameResult(JoinGameResult(value2), text);
    }

    void NetworkSystem::CustomOrvixClientImpl::OnProxyData(const void* data, int size)
    {
        // The relay names no sender: on its host the data is some player's,
        // and the command system believes only a relayed player's own slot.
        const bool isHost = m_Owner.IsRelayHost();
        if (!isHost)
        {
            // A host this machine gave up on (silent too long) is no host of
            // its game any more, though the relay may still carry its data.
            if (m_Owner.m_GameClient.GetOrvixClientIfConnected() == nullptr)
            {
                return;
            }
            m_Owner.NoteHostHeard();
        }
        // This machine's role when the data arrives decides the origin: a relay host hears its
        // players, anyone else hears the host.
        const CommandOrigin origin = isHost ? CommandOrigin::FromRelayedClient() : CommandOrigin::FromHost();
        m_Owner.m_Game.GetCommandSystem().OnReceiveCommandData(data, size, origin);
    }

    // Losing the relay ends the game client's connection, so a relayed game is lost by the same
    // path as a direct one.
    void NetworkSystem::CustomOrvixClientImpl::OnProxyDisconnected() { m_Owner.m_GameClient.Disconnect(); }

    void NetworkSystem::CustomOrvixClientImpl::OnProxyPlayerDisconnected(int playerId)
    {
        m_Owner.m_pGameSetup->GameServer_OnPlayerDisconnected(playerId);
    }
}

namespace Kvar
{
    // The migration's part in the game setup's rules.
    void NetworkSystem::SetupNetworkImpl::OnGameClientConnected()
    {
        GameServerMigration& migration = m_Owner.m_Migration;
        // A new connection ends any earlier decision to quit. If a migration is under way, this
        // connection is the way back into the running game, so the client rejoins it instead of
        // waiting for a fresh join.
        migration.SetClientQuit(false);
        if (migration.IsMigrating())
        {
            migration.JoinGameInProgress();
        }
    }

    void NetworkSystem::SetupNetworkImpl::OnGameClientDisconnected(SocketError error)
    {
        // The last stop of a lost connection: game client, callback, game setup, then here.
        // WatchHost's disconnect can come this way too.
        m_Owner.m_Migration.GameClient_OnDisconnected(error);
    }

    void NetworkSystem::SetupNetworkImpl::OnMigrationConnectFailed(JoinGameResult result)
    {
        m_Owner.m_Migration.OnConnectFailed(int(result));
    }

    void NetworkSystem::SetupNetworkImpl::UpdateAndBroadcastMigration() { m_Owner.m_Migration.UpdateAndBroadcast(); }

    int NetworkSystem::SetupNetworkImpl::GetMigrationSuccessor() const
    {
        // A network player ID from the current plan, not a slot index; GetSlotOfNetworkPlayer
        // converts it.
        return m_Owner.m_Migration.GetPlan().newServerPlayerNetworkId;
    }

    void NetworkSystem::SetupNetworkImpl::ResetMigration() { m_Owner.m_Migration.Reset(); }
}
