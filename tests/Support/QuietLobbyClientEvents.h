#pragma once
// A lobby client's owner that hears every event and does nothing with it:
// the lobby tests derive their clients' owners from it and override only
// the events they record or route.

#include "Game/Network/OrvixClientImpl.h"

namespace Kvar::Test
{
    class QuietLobbyClientEvents : public OrvixClientImpl
    {
    public:
        void OnConnecting(int, uint32_t) override {}
        void OnConnected() override {}
        void OnDisconnected(SocketError, const char16_t*) override {}
        void OnInvalidVersion() override {}
        void OnLoginSent(const char16_t*) override {}
        void OnLoginResponse(int) override {}
        void OnCharacterListChanged() override {}
        void OnAddCharacterResponse(int) override {}
        void OnSelectedCharacterChanged() override {}
        void OnFriendListChanged() override {}
        void OnAddFriendResponse(int) override {}
        void OnSetupMatchedGameServer(int) override {}
        void OnWaitForMatchedGameServer(int) override {}
        void OnMatchedGameResult(int) override {}
        void OnFindMatchedGameCancelled() override {}
        void OnChatChannelJoined(const char16_t*) override {}
        void OnChatChannelLeft(const char16_t*) override {}
        void OnChatChannelPlayerListChanged(const char16_t*, bool) override {}
        void OnChatMessage(const char16_t*, const char16_t*, int) override {}
        void OnCustomGameCancelled() override {}
        void OnCustomGameListChanged() override {}
        void OnCustomGameInfoChanged(int) override {}
        void OnCreateCustomGameResponse(int, bool) override {}
        void OnJoinCustomGameResponse(int, bool) override {}
        void OnConnectToGameHost(const char16_t*, bool, int, uint32_t, int, uint32_t) override {}
        // No test port: the host's address is the one the server names.
        int GetGameHostTestPort() override { return 0; }
        void OnPlayerInfo(const OrvixPlayerInfo&) override {}
        void OnPlayerStatus(const OrvixPlayerInfo&, const OrvixPlayerInfo&, bool) override {}
        void OnHostGameRequest(bool*, int, const char16_t*, bool, int, int, int) override {}
        void OnHostGameResult(int, const char16_t*, int) override {}
        void OnProxyData(const void*, int) override {}
        void OnProxyDisconnected() override {}
        void OnProxyPlayerDisconnected(int) override {}
    };
}
