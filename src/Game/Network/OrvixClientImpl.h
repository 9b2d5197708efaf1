#pragma once
// What the lobby client tells its owner (the network system), which forwards
// it to the game setup and the lobby screens. The owner passes its
// implementation at construction; the client never deletes it.
//
// OnLoginSent hears the account name only: the password is never handed on,
// logged or stored.

#include "Engine/Network/SocketError.h"

#include <cstdint>

namespace Kvar
{
    struct OrvixPlayerInfo;

    // The network system implements it for the program's one lobby client;
    // the tests implement their own.
    class OrvixClientImpl
    {
    public:
        virtual ~OrvixClientImpl() = default;

        virtual void OnConnecting(int port, uint32_t address) = 0;
        virtual void OnConnected() = 0;
        virtual void OnDisconnected(SocketError error, const char16_t* text) = 0;
        virtual void OnInvalidVersion() = 0;
        virtual void OnLoginSent(const char16_t* accountName) = 0;
        virtual void OnLoginResponse(int result) = 0;
        virtual void OnCharacterListChanged() = 0;
        virtual void OnAddCharacterResponse(int result) = 0;
        virtual void OnSelectedCharacterChanged() = 0;
        virtual void OnFriendListChanged() = 0;
        virtual void OnAddFriendResponse(int result) = 0;
        virtual void OnSetupMatchedGameServer(int value) = 0;
        virtual void OnWaitForMatchedGameServer(int value) = 0;
        virtual void OnMatchedGameResult(int value) = 0;
        virtual void OnFindMatchedGameCancelled() = 0;
        virtual void OnChatChannelJoined(const char16_t* channel) = 0;
        virtual void OnChatChannelLeft(const char16_t* channel) = 0;
        // playerName NULL: the whole list was emptied.
        virtual void OnChatChannelPlayerListChanged(const char16_t* playerName, bool added) = 0;
        virtual void OnChatMessage(const char16_t* sender, const char16_t* text, int kind) = 0;
        virtual void OnCustomGameCancelled() = 0;
        virtual void OnCustomGameListChanged() = 0;
        virtual void OnCustomGameInfoChanged(int index) = 0;
        virtual void OnCreateCustomGameResponse(int result, bool flag) = 0;
        virtual void OnJoinCustomGameResponse(int result, bool flag) = 0;
        virtual void OnConnectToGameHost(const char16_t* text, bool viaLobbyServer, int publicPort,
                                         uint32_t publicAddress, int privatePort, uint32_t privateAddress) = 0;
        virtual int GetGameHostTestPort() = 0;
        virtual void OnPlayerInfo(const OrvixPlayerInfo& info) = 0;
        virtual void OnPlayerStatus(const OrvixPlayerInfo& previous, const OrvixPlayerInfo& current, bool flag) = 0;
        // accept starts false.
        virtual void OnHostGameRequest(bool* accept, int requestId, const char16_t* text, bool flag, int value1,
                                       int value2, int value3) = 0;
        virtual void OnHostGameResult(int value1, const char16_t* text, int value2) = 0;
        virtual void OnProxyData(const void* data, int size) = 0;
        virtual void OnProxyDisconnected() = 0;
        virtual void OnProxyPlayerDisconnected(int playerId) = 0;
    };
}
