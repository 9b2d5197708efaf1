#pragma once
// The machines of a LoopbackSetupNetwork talking through the real lobby setup
// commands instead of the loopback's direct calls: each machine gets a
// command system, a LobbySetup over its setup (with a galaxy setup of its
// own) and a NetworkPlayerSetupTransport, whose machine services (messages,
// leaving, saved games, identity, settings) stay the loopback endpoint's, so
// a test reads the same records over either transport.
//
// Machine 0 hosts: its game server sends to every connected machine, itself
// included (the host runs a game client of its own), and each machine's game
// client sends to the host, which learns the sender's network player (100 +
// machine) from the connection. Messages travel as the bit stream's bytes and
// are delivered in send order; the queue runs until empty at the end of the
// outermost send, as the loopback's does. A machine the loopback network has
// disconnected neither sends nor receives.
//
//     LoopbackSetupNetwork network(2);
//     CommandSetupNetwork commands(network);   // before the first send
//     network.Join(0, u"Hosty");
//
// While it lives the five lobby setup commands fill their rows of the command
// factory (the rows it found are put back after).

#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandOrigin.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/LobbySetup.h"
#include "Game/Network/NetworkPlayerSetupTransport.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class LoopbackSetupNetwork;
    class CommandSetupNetwork;

    class CommandSetupMachine final : public CommandNetwork, public LobbySetup
    {
    public:
        CommandSetupMachine(CommandSetupNetwork& network, int machine);
        ~CommandSetupMachine() override;

        // CommandNetwork.
        bool IsClientConnected() const override;
        bool IsServerSetUp() const override { return m_Machine == 0; }
        void SendToHost(const uint8_t* bytes, int size) override;
        void SendToAllClients(const uint8_t* bytes, int size) override;
        int GetLocalNetworkPlayerID() const override;
        int GetSlotOfNetworkPlayer(int networkPlayerID) const override;

        // LobbySetup.
        PlayerSetup& GetPlayerSetup() override;
        GalaxySetup& GetGalaxySetup() override { return galaxySetup; }
        void DisconnectFromHost() override { ++disconnects; }
        void OnGalaxySetupChanged() override { ++galaxySetupsShown; }
        void AddLobbyChatLine(const char16_t* line) override;

        CommandSystem commands;
        GalaxySetup galaxySetup;
        int disconnects = 0;
        int galaxySetupsShown = 0;
        // Whether the front end holds the LAN game lobby screen, and its chat list.
        bool hasLobbyScreen = true;
        std::vector<std::u16string> chatLines;

    private:
        CommandSetupNetwork& m_Network;
        int m_Machine;
        std::unique_ptr<NetworkPlayerSetupTransport> m_pTransport;
    };

    class CommandSetupNetwork
    {
    public:
        explicit CommandSetupNetwork(LoopbackSetupNetwork& setups);
        ~CommandSetupNetwork();
        CommandSetupNetwork(const CommandSetupNetwork&) = delete;
        CommandSetupNetwork& operator=(const CommandSetupNetwork&) = delete;

        LoopbackSetupNetwork& GetSetups() { return m_Setups; }
        CommandSetupMachine& Machine(int machine) { return *m_Machines[size_t(machine)]; }

        // Bytes arriving at the machine on the connection the origin names,
        // delivered in turn.
        void Send(int toMachine, const uint8_t* bytes, int size, CommandOrigin origin);

    private:
        struct Message
        {
            int to;
            std::vector<uint8_t> bytes;
            CommandOrigin origin;
        };

        LoopbackSetupNetwork& m_Setups;
        CommandID::Creator m_PreviousRows[CommandID::COUNT] = {};
        std::vector<std::unique_ptr<CommandSetupMachine>> m_Machines;
        std::deque<Message> m_Queue;
        bool m_IsDelivering = false;
    };
}
