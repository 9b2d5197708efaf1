/*
 * Carries the lobby setup commands between simulated machines in one process. Each machine puts a
 * command transport into its player setup, and what it sends goes as bytes through the network's
 * single queue to the command system of the receiver. The network saves the factory rows before it
 * installs its own commands, and must be destroyed before the loopback network it refers to.
 */
#include "Support/CommandSetupNetwork.h"

#include "Game/Network/LobbySetupCommands.h"
#include "Support/LoopbackSetupNetwork.h"

namespace Kvar::Test
{
    CommandSetupMachine::CommandSetupMachine(CommandSetupNetwork& network, int machine)
        : m_Network(network)
        , m_Machine(machine)
    {
        commands.SetNetwork(this);
        commands.SetLobbySetup(this);
        m_pTransport = std::make_unique<NetworkPlayerSetupTransport>(commands, *this,
                                                                     network.GetSetups().Endpoint(machine));
        GetPlayerSetup().SetTransport(*m_pTransport);
    }

    CommandSetupMachine::~CommandSetupMachine()
    {
        // The setup lives in the loopback network and outlasts this machine, so it gets its
        // endpoint back before the command transport is destroyed with the members.
        GetPlayerSetup().SetTransport(m_Network.GetSetups().Endpoint(m_Machine));
        commands.SetLobbySetup(nullptr);
        commands.SetNetwork(nullptr);
    }

    bool CommandSetupMachine::IsClientConnected() const { return m_Network.GetSetups().IsConnected(m_Machine); }

    void CommandSetupMachine::SendToHost(const uint8_t* bytes, int size)
    {
        m_Network.Send(0, bytes, size, CommandOrigin::FromClient(GetLocalNetworkPlayerID()));
    }

    void CommandSetupMachine::SendToAllClients(const uint8_t* bytes, int size)
    {
        // Outside a delivery, the send to machine 0 is delivered, with all it sets off, before the
        // one to machine 1 is queued.
        for (int machine = 0; machine < m_Network.GetSetups().GetMachineCount(); ++machine)
        {
            m_Network.Send(machine, bytes, size, CommandOrigin::FromHost());
        }
    }

    int CommandSetupMachine::GetLocalNetworkPlayerID() const { return LoopbackSetupNetwork::NetworkID(m_Machine); }

    int CommandSetupMachine::GetSlotOfNetworkPlayer(int networkPlayerID) const
    {
        return m_Network.GetSetups().Machine(m_Machine).GetSlotIndexOfNetworkPlayer(networkPlayerID);
    }

    PlayerSetup& CommandSetupMachine::GetPlayerSetup() { return m_Network.GetSetups().Machine(m_Machine); }

    void CommandSetupMachine::AddLobbyChatLine(const char16_t* line)
    {
        // Without a lobby screen the line is dropped, not kept for later.
        if (hasLobbyScreen)
        {
            chatLines.push_back(line);
        }
    }

    CommandSetupNetwork::CommandSetupNetwork(LoopbackSetupNetwork& setups)
        : m_Setups(setups)
    {
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            // SetCreator returns the row it replaces, so a row is read by setting null and putting
            // the found value straight back.
            m_PreviousRows[id] = CommandID::SetCreator(id, nullptr);
            CommandID::SetCreator(id, m_PreviousRows[id]);
        }
        // Must follow the loop above, or the saved rows would already be these commands.
        InstallLobbySetupCommands();
        for (int machine = 0; machine < setups.GetMachineCount(); ++machine)
        {
            m_Machines.push_back(std::make_unique<CommandSetupMachine>(*this, machine));
        }
    }

    CommandSetupNetwork::~CommandSetupNetwork()
    {
        // The machines go first, while the network and its setups can still be reached from their
        // destructors.
        m_Machines.clear();
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            CommandID::SetCreator(id, m_PreviousRows[id]);
        }
    }

    void CommandSetupNetwork::Send(int toMachine, const uint8_t* bytes, int size, CommandOrigin origin)
    {
        // Turns the network player back into a machine: 102 less the 100 of machine 0 is machine
        // 2. A host origin is machine 0.
        const int from = origin.kind == CommandOrigin::Client ? origin.networkPlayerID - LoopbackSetupNetwork::NetworkID(0)
                                                              : 0;
        // A connection of none of the machines (a stranger's) still reaches
        // the host: what it sends is for the host to judge.
        const bool isStranger = from < 0 || from >= m_Setups.GetMachineCount();
        if ((!isStranger && !m_Setups.IsConnected(from)) || !m_Setups.IsConnected(toMachine))
        {
            return;
        }
        // The bytes are copied, so the caller's buffer need not last until delivery.
        m_Queue.push_back({toMachine, std::vector<uint8_t>(bytes, bytes + size), origin});
        // A send made by a command being delivered only joins the queue; the outermost call's loop
        // below reaches it after the messages already waiting.
        if (m_IsDelivering)
        {
            return;
        }
        m_IsDelivering = true;
        while (!m_Queue.empty())
        {
            // Taken off the queue before delivery, since the receiver may add messages while it
            // handles this one.
            Message next = std::move(m_Queue.front());
            m_Queue.pop_front();
            // A machine disconnected meanwhile takes nothing more.
            if (m_Setups.IsConnected(next.to))
            {
                Machine(next.to).commands.OnReceiveCommandData(next.bytes.data(), int(next.bytes.size()),
                                                               next.origin);
            }
        }
        m_IsDelivering = false;
    }
}
