#pragma once
// The game setup as the LAN screens reach it beyond LobbyScreenSetup: hosting
// on this machine, joining a host by address, the join request, leaving, the
// lobby chat, and the LAN discovery client the game object owns. The game
// setup answers through its adapter (Game/Program).

#include <cstdint>

namespace Kvar
{
    class GalaxySetup;
    class GameBroadcastClient;
    class PlayerSetup;

    class LanScreenSetup
    {
    public:
        virtual ~LanScreenSetup() = default;

        // The game client connects or is connected, or a game server runs.
        virtual bool IsBusy() const = 0;
        virtual bool IsClientConnected() const = 0;
        // Hosts a new game (savedGame false) or a saved one on this machine
        // and answers LAN discovery for it.
        virtual void HostGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                              const char16_t* gameName, bool savedGame) = 0;
        // Resets the player setup, takes part as a LAN client and connects.
        virtual void ConnectToHost(uint32_t address, int port) = 0;
        // The host's game information has arrived and asks for a password.
        virtual bool DoesHostAskPassword() const = 0;
        virtual void JoinGameServer(const char16_t* password) = 0;
        virtual void DisconnectClient() = 0;
        // Disconnects the client and shuts a game server of this machine down.
        virtual void EndConnections() = 0;
        // Leaves the game being set up (back to the LAN setup screen).
        virtual void LeaveGame() = 0;
        // A lobby chat line, sent as a command with the local player as actor.
        virtual void SendLobbyChatLine(const char16_t* text, int slotIndex) = 0;
        virtual GameBroadcastClient& GetDiscoveryClient() = 0;
    };
}
