#pragma once
// The game setup as the LAN screens see it (LanScreenSetup): its client and
// server through the setup's network, the chat through the command system,
// and the game object's discovery client.

#include "Game/Window/Screens/LanScreenSetup.h"

namespace Kvar
{
    class CommandSystem;
    class GameClient;
    class GameServer;
    class GameSetup;

    class GameLanScreenSetup final : public LanScreenSetup
    {
    public:
        GameLanScreenSetup(GameSetup& setup, CommandSystem& commands, GameBroadcastClient& discovery)
            : m_Setup(setup), m_Commands(commands), m_Discovery(discovery)
        {
        }

        bool IsBusy() const override;
        bool IsClientConnected() const override;
        void HostGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                      const char16_t* gameName, bool savedGame) override;
        void ConnectToHost(uint32_t address, int port) override;
        bool DoesHostAskPassword() const override;
        void JoinGameServer(const char16_t* password) override;
        void DisconnectClient() override;
        void EndConnections() override;
        void LeaveGame() override;
        void SendLobbyChatLine(const char16_t* text, int slotIndex) override;
        GameBroadcastClient& GetDiscoveryClient() override { return m_Discovery; }

    private:
        GameClient* Client() const;
        GameServer* Server() const;

        GameSetup& m_Setup;
        CommandSystem& m_Commands;
        GameBroadcastClient& m_Discovery;
    };
}
