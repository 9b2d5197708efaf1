#pragma once
// What the network system asks of the game setup: the events of the three
// network endpoints that the setup decides on (connections, join answers,
// join requests, players coming and going, the lobby service's answers), the
// lobby state it keeps, and the game-wide stops the game object asks for.
// The game setup installs its own (NetworkSystem::SetGameSetup).
//
// The host migration is fed by the setup, as the setup's rules say: a lost
// connection, a connection made, a join answer while a game runs and the
// planned successor leaving each reach NetworkSystem::GetMigration from here.

#include "Engine/Network/SocketError.h"
#include "Game/Network/GamePackets.h"

#include <cstdint>

namespace Kvar
{
    class PlayerSetup;

    // Without a game setup (a test's network system alone): no game is set
    // up, every join request is refused, and no event changes anything.
    class GameSetupEvents
    {
    public:
        virtual ~GameSetupEvents() = default;

        // The game client's connection to the host.
        virtual void OnGameClientConnected(const char16_t* /*text*/) {}
        virtual void OnGameClientDisconnected(SocketError /*error*/) {}
        virtual void OnJoinGameResult(JoinGameResult /*result*/, const char16_t* /*gameName*/) {}
        // The game client received the host's game description.
        virtual void OnQueryGameInfoReceived() {}

        // The host's side: accept starts false.
        virtual void AcceptJoinRequest(const char16_t* /*name*/, bool /*joinFlag*/, bool* /*accept*/) {}
        virtual void OnPlayerJoined(int /*playerId*/, const char16_t* /*name*/, bool /*joinFlag*/,
                                    int /*themeIndex*/, int /*pictureIndex*/, int /*colorIndex*/)
        {
        }
        virtual void GameServer_OnPlayerDisconnected(int /*playerId*/) {}

        // The lobby service's answers.
        virtual void OnOrvixDisconnected() {}
        virtual void OnOrvixInvalidVersion() {}
        virtual void OnOrvixLoginResponse(int /*result*/) {}
        virtual void OnOrvixAddCharacterResponse(int /*result*/) {}
        virtual void OnOrvixAddFriendResult(int /*result*/) {}
        virtual void OnOrvixCreateCustomGameResponse(int /*result*/, bool /*viaLobbyServer*/) {}
        virtual void SetJoinFlag(bool /*joinFlag*/) {}
        virtual void OnOrvixJoinCustomGameFailed(int /*result*/) {}
        virtual void ConnectToGameHost(const char16_t* /*text*/, bool /*viaLobbyServer*/, int /*publicPort*/,
                                       uint32_t /*publicAddress*/, int /*privatePort*/, uint32_t /*privateAddress*/)
        {
        }

        // The game being set up (hosted or joined); NULL while none is.
        virtual PlayerSetup* GetLobbyPlayerSetup() { return nullptr; }
        // How this machine takes part in the game being set up (the
        // connection type); -1 while none is.
        virtual int GetConnectionType() const { return -1; }

        // The game-wide stops the game object asks for (GameNetwork).
        virtual void StopGame() {}
        virtual void CloseLanResponder() {}
        virtual void CloseBroadcastSockets() {}
        virtual void LeaveChatChannelForGame() {}

        static GameSetupEvents& GetNeutral();
    };
}
