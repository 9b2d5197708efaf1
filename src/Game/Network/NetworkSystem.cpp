#include "Game/Network/NetworkSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Network/SocketSystem.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameSetupEvents.h"
#include "Game/Network/NetworkGameServices.h"
#include "Game/Player/PlayerSetup.h"

namespace Kvar
{
    NetworkSystem::NetworkSystem(NetworkGameServices& game)
        : m_Game(game)
        , m_pGameSetup(&GameSetupEvents::GetNeutral())
    {
    }

    NetworkSystem::~NetworkSystem() = default;

    void NetworkSystem::SetGameSetup(GameSetupEvents* setup)
    {
        m_pGameSetup = setup != nullptr ? setup : &GameSetupEvents::GetNeutral();
    }

    bool NetworkSystem::HostGame(int port, const char16_t* gameName, const char16_t* password)
    {
        const bool isListening = m_GameServer.Setup(port, gameName, password);
        m_GameClient.ConnectToLocalHost(port);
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

    void NetworkSystem::StopNetworkGame()
    {
        m_GameClient.Disconnect();
        m_GameServer.Shutdown();
        m_Migration.Reset();
    }

    void NetworkSystem::Update() {}

    void NetworkSystem::ShutDown() {}

    bool NetworkSystem::IsGameClientConnected() const
    {
        return m_GameClient.GetConnectStatus() == ClientConnectStatus::Connected;
    }

    bool NetworkSystem::IsGameClientDisconnected() const
    {
        return m_GameClient.GetConnectStatus() == ClientConnectStatus::Disconnected;
    }

    void NetworkSystem::CloseBroadcastSockets() { m_pGameSetup->CloseBroadcastSockets(); }
    void NetworkSystem::CloseLanResponder() { m_pGameSetup->CloseLanResponder(); }
    void NetworkSystem::LeaveChatChannelForGame() { m_pGameSetup->LeaveChatChannelForGame(); }
    void NetworkSystem::StopGame() { m_pGameSetup->StopGame(); }

    void NetworkSystem::UpdateMigrationChecks() {}

    float NetworkSystem::GetPlayerLatency(int /*playerIndex*/) const { return 0.0f; }

    bool NetworkSystem::IsPlayerMigrating(int /*playerIndex*/) const { return false; }

    bool NetworkSystem::IsProxyConnected() const { return m_GameClient.GetOrvixClientIfConnected() != nullptr; }
    bool NetworkSystem::IsClientConnected() const { return IsGameClientConnected(); }
    bool NetworkSystem::IsServerSetUp() const { return m_GameServer.IsSetup(); }
    void NetworkSystem::SendToProxy(const uint8_t* /*bytes*/, int /*size*/) {}
    void NetworkSystem::SendToHost(const uint8_t* bytes, int size) { m_GameClient.SendCommandData(bytes, size); }
    void NetworkSystem::SendToAllClients(const uint8_t* bytes, int size) { m_GameServer.SendCommandData(bytes, size); }
    bool NetworkSystem::IsMigrating() const { return m_Migration.IsMigrating(); }
    int NetworkSystem::GetLocalNetworkPlayerID() const { return m_GameClient.GetPlayerId(); }
    int NetworkSystem::GetSlotOfNetworkPlayer(int /*networkPlayerID*/) const { return -1; }

    // Skeleton: the routings follow.
    void NetworkSystem::CustomGameClientImpl::OnConnected() {}
    void NetworkSystem::CustomGameClientImpl::OnDisconnected(SocketError) {}
    void NetworkSystem::CustomGameClientImpl::OnQueryGameInfoReceived() {}
    void NetworkSystem::CustomGameClientImpl::OnJoinGameResult(JoinGameResult) {}
    void NetworkSystem::CustomGameClientImpl::OnReceiveCommandData(const void*, int) {}

    void NetworkSystem::CustomGameServerImpl::OnShutdown() {}
    void NetworkSystem::CustomGameServerImpl::OnJoinRequest(Socket*, const char16_t*, bool, bool*) {}
    void NetworkSystem::CustomGameServerImpl::CanPlayerRejoin(Socket*, int, const JoinSecret&, bool*) {}
    void NetworkSystem::CustomGameServerImpl::OnReceiveCommandData(int, const void*, int) {}
    void NetworkSystem::CustomGameServerImpl::OnPlayerJoined(int, const char16_t*, bool, int, int, int) {}
    void NetworkSystem::CustomGameServerImpl::OnPlayerDisconnected(int) {}

    void NetworkSystem::CustomOrvixClientImpl::OnConnecting(int, uint32_t) {}
    void NetworkSystem::CustomOrvixClientImpl::OnConnected() {}
    void NetworkSystem::CustomOrvixClientImpl::OnDisconnected(SocketError, const char16_t*) {}
    void NetworkSystem::CustomOrvixClientImpl::OnInvalidVersion() {}
    void NetworkSystem::CustomOrvixClientImpl::OnLoginSent(const char16_t*) {}
    void NetworkSystem::CustomOrvixClientImpl::OnLoginResponse(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnCharacterListChanged() {}
    void NetworkSystem::CustomOrvixClientImpl::OnAddCharacterResponse(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnSelectedCharacterChanged() {}
    void NetworkSystem::CustomOrvixClientImpl::OnFriendListChanged() {}
    void NetworkSystem::CustomOrvixClientImpl::OnAddFriendResponse(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnSetupMatchedGameServer(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnWaitForMatchedGameServer(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnMatchedGameResult(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnFindMatchedGameCancelled() {}
    void NetworkSystem::CustomOrvixClientImpl::OnChatChannelJoined(const char16_t*) {}
    void NetworkSystem::CustomOrvixClientImpl::OnChatChannelLeft(const char16_t*) {}
    void NetworkSystem::CustomOrvixClientImpl::OnChatChannelPlayerListChanged(const char16_t*, bool) {}
    void NetworkSystem::CustomOrvixClientImpl::OnChatMessage(const char16_t*, const char16_t*, int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnCustomGameCancelled() {}
    void NetworkSystem::CustomOrvixClientImpl::OnCustomGameListChanged() {}
    void NetworkSystem::CustomOrvixClientImpl::OnCustomGameInfoChanged(int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnCreateCustomGameResponse(int, bool) {}
    void NetworkSystem::CustomOrvixClientImpl::OnJoinCustomGameResponse(int, bool) {}
    void NetworkSystem::CustomOrvixClientImpl::OnConnectToGameHost(const char16_t*, bool, int, uint32_t, int, uint32_t)
    {
    }
    int NetworkSystem::CustomOrvixClientImpl::GetGameHostTestPort() { return 0; }
    void NetworkSystem::CustomOrvixClientImpl::OnPlayerInfo(const OrvixPlayerInfo&) {}
    void NetworkSystem::CustomOrvixClientImpl::OnPlayerStatus(const OrvixPlayerInfo&, const OrvixPlayerInfo&, bool) {}
    void NetworkSystem::CustomOrvixClientImpl::OnHostGameRequest(bool*, int, const char16_t*, bool, int, int, int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnHostGameResult(int, const char16_t*, int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnProxyData(const void*, int) {}
    void NetworkSystem::CustomOrvixClientImpl::OnProxyDisconnected() {}
    void NetworkSystem::CustomOrvixClientImpl::OnProxyPlayerDisconnected(int) {}
}
