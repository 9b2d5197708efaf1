#pragma once
// A game being set up on several machines in one process: machine 0 hosts,
// machines 1 to N are clients, each with its own setup and a transport
// endpoint. Every send is queued and delivered in send order, to every
// machine in machine order (a request to the host only); the queue runs
// until empty at the end of the outermost send, so what a delivery sends
// arrives after what was already queued. A request's sender is the
// endpoint's network player ID (100 + machine), never the request's.
//
//     LoopbackSetupNetwork network(2);
//     network.Host().Reset(PlayerSetupSlotStatus::Available);
//     network.Host().SetType(PlayerSetupType::MultiPlayerLANHostSkirmish);
//     network.Join(0, u"Hosty");                        // the host's own player
//     network.Join(1, u"Clienta");
//
// Every endpoint counts as a connected game client (the host runs one for
// itself), so a machine's local slot is the one with its network ID.

#include "Game/Player/PlayerSetup.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class LoopbackSetupNetwork;

    class LoopbackEndpoint final : public PlayerSetupTransport
    {
    public:
        LoopbackEndpoint(LoopbackSetupNetwork& network, int machine);

        void SendSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override;
        void RequestSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override;
        void SendGalaxyCreationInfo(PlayerSetup& sender, int scenarioValue) override;
        void SendHostSetupType(PlayerSetup& sender, int hostType, const HostExeInfo& info) override;
        void UpdateLobbyStatus(const PlayerSetupGameInfo&) override { ++lobbyUpdates; }
        void ShowMessage(const char16_t* titleKey, const char16_t* textKey, const char16_t* argument0,
                         const char16_t* argument1) override;
        void LeaveGame() override { hasLeft = true; }
        bool DoesSavedGameExist(const char16_t* name) const override { return savedGames.count(name) != 0; }
        int GetMatchPlayerCount(int gameType) const override { return gameType == 1 ? 4 : -1; }

        int GetLocalNetworkPlayerID() const override { return 100 + m_Machine; }
        bool IsClientConnected() const override { return true; }
        bool IsNetworked() const override { return true; }
        bool IsLobbyClientConnected() const override { return false; }
        ExeStats GetLocalExeStats() const override { return exeStats; }
        HostSettings GetLocalHostSettings() const override { return settings; }
        void ApplyHostSettings(const HostSettings& hostSettings) override { settings = hostSettings; }

        ExeStats exeStats;
        HostSettings settings;
        // "title text argument0 argument1", per message shown.
        std::vector<std::u16string> messages;
        std::set<std::u16string> savedGames;
        int lobbyUpdates = 0;
        int galaxyCreationInfos = 0;
        bool hasLeft = false;

    private:
        LoopbackSetupNetwork& m_Network;
        int m_Machine;
    };

    class LoopbackSetupNetwork
    {
    public:
        explicit LoopbackSetupNetwork(int clientCount);

        int GetMachineCount() const { return int(m_Setups.size()); }
        PlayerSetup& Host() { return *m_Setups[0]; }
        PlayerSetup& Machine(int machine) { return *m_Setups[size_t(machine)]; }
        LoopbackEndpoint& Endpoint(int machine) { return *m_Endpoints[size_t(machine)]; }
        static int NetworkID(int machine) { return 100 + machine; }

        // The host places the machine's player (PlaceJoiningPlayer, friends
        // not allowed, theme, picture and colour 0).
        void Join(int machine, const char16_t* name);
        // The host opens a LAN skirmish and places every machine's player in
        // machine order: "Hosty", then "Clienta", "Clientb", ...
        void HostSkirmishWithEveryMachine();
        // The machine stops receiving; the host frees its slot.
        void Disconnect(int machine);

        // Queues a delivery and runs the queue unless it is running.
        void Deliver(std::function<void()> delivery);
        // A connection of no machine here (a stranger's ID) is not connected.
        bool IsConnected(int machine) const
        {
            return machine >= 0 && size_t(machine) < m_IsConnected.size() && m_IsConnected[size_t(machine)];
        }

    private:
        std::vector<std::unique_ptr<PlayerSetup>> m_Setups;
        std::vector<std::unique_ptr<LoopbackEndpoint>> m_Endpoints;
        std::vector<bool> m_IsConnected;
        std::deque<std::function<void()>> m_Queue;
        bool m_IsDelivering = false;
    };
}
